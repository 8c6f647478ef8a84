/*
 * Sends key events to a field the way a scanner or a keypad does and checks which codes reach the
 * page. ScanPage puts the field and its controller in a window and waits for focus. The field
 * gathers digits in the controller and calls the submit callback on Enter; the callback reads the
 * text, clears it and keeps a code that is not empty. The field leaves the clearing to the page,
 * so what one scan leaves behind depends on that callback.
 */
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"

#include "ControlsTestUtil.h"
#include "support/TestUtil.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using controlstest::typeKeys;

namespace {

// A page that takes the code the way the checkout pages do: read, clear, act if non-empty.
struct ScanPage {
    controlstest::Window window;
    // The controller gets the window's widget in its constructor, so window has to be declared
    // first.
    TextFieldController* controller = new TextFieldController(window.widget.get());
    QStringList codes;
    QList<std::optional<QString>> seenAtSubmit;
    int submits = 0;
    int textChanged = 0;
    RawKeyboardTextField* field = nullptr;

    ScanPage()
    {
        controller->initFocus();
        controller->textChangedCallback = [this] { ++textChanged; };
        RawKeyboardTextFieldOptions options;
        options.hintText = QStringLiteral("scan here");
        field = window.add(new RawKeyboardTextField(
            controller,
            [this] {
                ++submits;
                const std::optional<QString> code = controller->text();
                // Stored before the clear below, so a test can see exactly what the controller
                // held when Enter arrived.
                seenAtSubmit << code;
                // Without this clear, "123\n456\n" would give "123456" as its second code.
                controller->setText(std::nullopt);
                // Both checks are needed: cleared text has no value, while text deleted with
                // Backspace is an empty string.
                if (code && !code->isEmpty())
                    codes << *code;
            },
            options));
        EXPECT_TRUE(window.showActive());
        EXPECT_TRUE(testutil::waitUntil([this] { return controller->hasFocus(); }));
    }
};

} // namespace

TEST(ScannerKeyField, KeySequencesSubmitOncePerEnter)
{
    struct Case {
        const char* name;
        QString keys;
        QStringList codes;
        int submits;
    };
    // In "129\b3\n" the Backspace turns 129 into 12 and the 3 makes it 123. Enter alone counts as
    // a submit but adds no code. "77" without Enter stays in the field and submits nothing.
    const Case cases[] = {
        {"digits then Enter", "6901\n", {"6901"}, 1},
        {"letters are dropped", "AB12\n", {"12"}, 1},
        {"punctuation dropped", "69-01.5\n", {"69015"}, 1},
        {"Enter alone still submits", "\n", {}, 1},
        {"two scans in a row", "123\n456\n", {"123", "456"}, 2},
        {"backspace removes the last digit", "129\b3\n", {"123"}, 1},
        {"digits without Enter are kept", "77", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScanPage page;
        typeKeys(page.field, c.keys);
        EXPECT_EQ(page.submits, c.submits);
        EXPECT_EQ(page.codes, c.codes);
    }
}

TEST(ScannerKeyField, FieldKeepsTextUntilThePageTakesIt)
{
    ScanPage page;
    // The field never empties the text itself: the page sees all digits at Enter.
    typeKeys(page.field, "6901\n");
    ASSERT_EQ(page.seenAtSubmit.size(), 1);
    EXPECT_EQ(page.seenAtSubmit.first(), std::optional<QString>("6901"));
    // The callback has cleared the controller by now, so the field shows its hint again and
    // shownText() returns the hint.
    EXPECT_TRUE(page.field->showsHint());
    EXPECT_EQ(page.field->shownText(), "scan here");

    typeKeys(page.field, "42");
    EXPECT_EQ(page.controller->text(), std::optional<QString>("42"));
    EXPECT_EQ(page.field->shownText(), "42");
}

TEST(ScannerKeyField, KeypadDigitsAndKeypadEnterEndAScan)
{
    ScanPage page;
    QWidget* target = controlstest::focusTarget(page.field);
    for (Qt::Key k : {Qt::Key_6, Qt::Key_9, Qt::Key_0, Qt::Key_1})
        QTest::keyClick(target, k, Qt::KeypadModifier);
    QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(page.submits, 1);
    EXPECT_EQ(page.codes, QStringList{"6901"});
}

TEST(ScannerKeyField, DisabledFieldIgnoresEveryKey)
{
    ScanPage page;
    page.controller->enabled = false;
    typeKeys(page.field, "6901\n");
    EXPECT_EQ(page.submits, 0);
    EXPECT_EQ(page.textChanged, 0);
    // Keys typed while disabled are not kept for later: after enabling, "5\n" gives the code 5 and
    // not 69015.
    EXPECT_EQ(page.controller->text(), std::nullopt);

    page.controller->enabled = true;
    typeKeys(page.field, "5\n");
    EXPECT_EQ(page.codes, QStringList{"5"});
}

TEST(ScannerKeyField, BackspaceOnEmptyTextStillNotifies)
{
    ScanPage page;
    typeKeys(page.field, "\b");
    EXPECT_EQ(page.controller->text(), std::nullopt);
    EXPECT_EQ(page.textChanged, 1);
    // The 1 brings the count to 2, the first Backspace to 3 and the second, which finds nothing to
    // delete, to 4. The text is now an empty string, not the missing value it was at the start.
    typeKeys(page.field, "1\b\b");
    EXPECT_EQ(page.controller->text(), std::optional<QString>(""));
    EXPECT_EQ(page.textChanged, 4);
}

TEST(ScannerKeyField, KeyUpsAndAutoRepeatFollowKeyDownsOnly)
{
    ScanPage page;
    QWidget* target = controlstest::focusTarget(page.field);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, "7");
    QApplication::sendEvent(target, &release);
    EXPECT_EQ(page.controller->text(), std::nullopt);
    // The last argument marks the event as auto-repeat. Two repeats without a first press still
    // type two digits.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7", true);
    QApplication::sendEvent(target, &repeat);
    QApplication::sendEvent(target, &repeat);
    EXPECT_EQ(page.controller->text(), std::optional<QString>("77"));
}

TEST(ScannerKeyField, BurstOfTwentyKeysInOneLoopTurnArrivesWhole)
{
    ScanPage page;
    QWidget* target = controlstest::focusTarget(page.field);
    // These 19 digits and the Return posted below make the twenty keys.
    const QString code = QStringLiteral("6901234567890123456");
    ASSERT_EQ(code.size(), 19);
    // A scanner types faster than any person: every key is queued before the loop runs.
    for (const QChar ch : code)
        QCoreApplication::postEvent(
            target, new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + ch.digitValue(), Qt::NoModifier, QString(ch)));
    // Posted events wait in the queue, which owns them, hence the heap objects. No submit can have
    // happened until spin() runs the loop.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    EXPECT_EQ(page.submits, 0);
    testutil::spin();
    EXPECT_EQ(page.submits, 1);
    EXPECT_EQ(page.codes, QStringList{code});
}

TEST(ScannerKeyField, TapTakesFocusAndBorderFollowsIt)
{
    ScanPage page;
    auto* other = page.window.add(new QWidget);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    // The constructor already gave the field focus, so it has to lose it first for the click to
    // prove anything.
    other->setFocus();
    ASSERT_TRUE(testutil::waitUntil([&] { return !page.controller->hasFocus(); }));
    QTest::mouseClick(page.field, Qt::LeftButton, {}, page.field->rect().center());
    EXPECT_TRUE(page.controller->focusNode()->hasFocus());
    // The focus node is checked directly after the click, while the controller's own flag is given
    // time to follow.
    EXPECT_TRUE(testutil::waitUntil([&] { return page.controller->hasFocus(); }));
    typeKeys(page.field, "8\n");
    EXPECT_EQ(page.codes, QStringList{"8"});
}
