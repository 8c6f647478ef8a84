/*
 * Types keys into a numeric field in a shown window and checks the resulting text, the change
 * notices, the Enter callback, text set from outside and focus reports. NumberDialog connects the
 * controller's callbacks to counters, builds the field on that controller, then clicks it and
 * waits for focus, because keys typed earlier could miss it. After that the tests compare the
 * controller's text with what the field shows.
 */
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include "ControlsTestUtil.h"
#include "support/TestUtil.h"

#include <QTest>

#include <gtest/gtest.h>

using controlstest::typeKeys;

namespace {

struct NumberDialog {
    // Declared before controller because members are built in declaration order and the
    // controller's constructor takes window.widget.
    controlstest::Window window;
    RawKeyboardTextFieldController* controller;
    CommonRawKeyboardTextField* field = nullptr;
    int notified = 0;
    int enters = 0;
    QList<bool> focusReports;

    NumberDialog(int maxDecimal, int maxInteger)
        : controller(
            new RawKeyboardTextFieldController(maxDecimal, maxInteger, QStringLiteral("price"), window.widget.get()))
    {
        // The callbacks are set before the click below, so the first focus gain is already in
        // focusReports when a test starts.
        controller->textChangedCallback = [this] { ++notified; };
        controller->focusChangedCallback = [this](bool f) { focusReports << f; };
        controller->initFocus();
        CommonRawKeyboardTextFieldOptions options;
        options.hintText = QStringLiteral("0.00");
        options.enterKeyCallback = [this] { ++enters; };
        field = window.add(new CommonRawKeyboardTextField(controller, options));
        EXPECT_TRUE(window.showActive());
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        EXPECT_TRUE(testutil::waitUntil([this] { return controller->hasFocus(); }));
    }
};

} // namespace

TEST(NumericRawField, DigitLimitsBeforeAndAfterThePoint)
{
    struct Case {
        int maxDecimal;
        int maxInteger;
        QString keys;
        QString text;
    };
    // With limits 2 and 7, "12345678.999" loses the 8 as an eighth integer digit and the last 9 as
    // a third decimal, leaving "1234567.99". With no decimals the point itself is refused, so
    // "1.5" becomes "15". An integer limit of 0 still lets one digit in.
    const Case cases[] = {
        {2, 7, "12345678", "1234567"},
        {2, 7, "12345678.999", "1234567.99"},
        {2, 5, "05", "0"},
        {2, 5, "0.5", "0.5"},
        // A leading point starts a fraction.
        {2, 5, ".", "0."},
        {2, 5, ".3", "0.3"},
        {3, 5, ".850", "0.850"},
        {0, 4, ".5", "5"},
        {2, 5, "1.2.", "1.2"},
        {2, 5, "1.2.3", "1.23"},
        {0, 4, "1.5", "15"},
        {0, 4, "12345", "1234"},
        {2, 0, "78", "7"},
        {3, 5, "0.1234", "0.123"},
        {2, 5, "1a2b", "12"},
        {2, 5, "0.\b", "0"},
        {2, 5, "12\b\b\b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1/%2 '%3'").arg(c.maxDecimal).arg(c.maxInteger).arg(c.keys)));
        NumberDialog dialog(c.maxDecimal, c.maxInteger);
        typeKeys(dialog.field, c.keys);
        EXPECT_EQ(dialog.controller->text(), c.text);
        EXPECT_EQ(dialog.field->showsHint(), c.text.isEmpty());
    }
}

TEST(NumericRawField, NotifiesOnlyForAcceptedChanges)
{
    NumberDialog dialog(2, 5);
    typeKeys(dialog.field, "0");
    EXPECT_EQ(dialog.notified, 1);
    typeKeys(dialog.field, "5"); // refused after a lone zero
    EXPECT_EQ(dialog.notified, 1);
    typeKeys(dialog.field, ".");
    EXPECT_EQ(dialog.notified, 2);
    typeKeys(dialog.field, "\b"); // back to the zero, notified
    EXPECT_EQ(dialog.controller->text(), "0");
    EXPECT_EQ(dialog.notified, 3);
    // The first Backspace removes the 0 and raises the count from 3 to 4; the second changes
    // nothing and so adds no notice.
    typeKeys(dialog.field, "\b\b"); // the second Backspace finds nothing
    EXPECT_EQ(dialog.notified, 4);
}

TEST(NumericRawField, EnterKeysCallTheCallbackAndKeepTheText)
{
    NumberDialog dialog(2, 5);
    // The newline is the first Enter and the keypad key below the second, which makes two
    // callbacks.
    typeKeys(dialog.field, "12\n");
    QTest::keyClick(controlstest::focusTarget(dialog.field), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialog.enters, 2);
    EXPECT_EQ(dialog.controller->text(), "12");
}

TEST(NumericRawField, TextSetFromOutsideIsShownAtOnce)
{
    NumberDialog dialog(2, 5);
    dialog.controller->setText(QStringLiteral("9.5"));
    EXPECT_EQ(dialog.field->shownText(), "9.5");
    // The typed 0 is added to the text set from outside, giving "9.50", which just fits the two
    // decimals.
    typeKeys(dialog.field, "0");
    EXPECT_EQ(dialog.controller->text(), "9.50");
}

TEST(NumericRawField, FocusChangesAreReported)
{
    NumberDialog dialog(2, 5);
    EXPECT_EQ(dialog.focusReports, QList<bool>{true});
    EXPECT_TRUE(dialog.controller->textFocusNode()->hasFocus());
    auto* other = dialog.window.add(new QWidget);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    other->setFocus();
    ASSERT_TRUE(testutil::waitUntil([&] { return dialog.focusReports.size() == 2; }));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(dialog.focusReports, (QList<bool>{true, false}));
    EXPECT_FALSE(dialog.controller->hasFocus());
}
