/*
 * Types and clicks in a CommonEditTextWidget inside a real window and checks the clear button, the
 * password eye, input formatting and the link to its controller. Form builds the field with a
 * second input beside it and records what the callbacks report. Focus matters to the clear button,
 * so the tests move it between the two inputs and wait until the field has noticed.
 */
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/FocusNode.h"
#include "widgets/input/InputIconButton.h"
#include "widgets/input/TextEditingController.h"

#include "ControlsTestUtil.h"
#include "support/TestUtil.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Form {
    // Declared before text, because the controller is created with this window's widget as its
    // parent and members are initialised in order of declaration.
    controlstest::Window window;
    TextEditingController* text;
    CommonEditTextWidget* field = nullptr;
    QWidget* other = nullptr;
    QStringList changed;
    QStringList submitted;
    int cleaned = 0;

    explicit Form(CommonEditTextWidgetOptions options, const QString& preset = {})
        : text(new TextEditingController(preset, window.widget.get()))
    {
        // Replaces these three callbacks in the caller's options. It has to happen before the
        // field is built from them.
        options.onChanged = [this](const QString& t) { changed << t; };
        options.onSubmitted = [this](const QString& t) { submitted << t; };
        options.cleanButtonClicked = [this] { ++cleaned; };
        field
            = window.add(new CommonEditTextWidget(QColor(0xFFDDDDDD), CommonPadding::leftRight(10), text, 72, options));
        other = window.add(new QLineEdit);
        // EXPECT rather than ASSERT, since a constructor cannot use googletest's fatal assertions.
        EXPECT_TRUE(window.showActive());
    }

    void focusField()
    {
        QTest::mouseClick(field->editor(), Qt::LeftButton, {}, field->editor()->rect().center());
        EXPECT_TRUE(testutil::waitUntil([this] { return field->hasFocusState(); }));
    }
    void focusElsewhere()
    {
        // Focus needs somewhere to go, which is what the second input is for.
        other->setFocus();
        EXPECT_TRUE(testutil::waitUntil([this] { return !field->hasFocusState(); }));
    }
};

CommonEditTextWidgetOptions removable()
{
    CommonEditTextWidgetOptions o;
    o.showRemoveIcon = true;
    return o;
}

} // namespace

TEST(CommonEditText, ClearButtonFollowsTypingAndFocus)
{
    Form form(removable(), QStringLiteral("preset"));
    form.focusField();
    EXPECT_FALSE(form.field->isClearButtonShown()) << "a preset text alone does not show it";

    QTest::keyClicks(form.field->editor(), "ab");
    // One report per key, each with the full text: "preset" grows to "preseta" and then
    // "presetab".
    EXPECT_EQ(form.changed, (QStringList{"preseta", "presetab"}));
    EXPECT_TRUE(form.field->isClearButtonShown());
    EXPECT_TRUE(form.field->clearButton()->isVisible());

    form.focusElsewhere();
    EXPECT_FALSE(form.field->isClearButtonShown());
    form.focusField();
    // The earlier typing still counts after the focus has been away, so no new key is needed to
    // bring the button back.
    EXPECT_TRUE(form.field->isClearButtonShown());

    QTest::mouseClick(form.field->clearButton(), Qt::LeftButton, {}, form.field->clearButton()->rect().center());
    // Clearing has to reach the controller, the editor and onChanged alike, besides the clean
    // callback, which runs once.
    EXPECT_EQ(form.text->text(), "");
    EXPECT_EQ(form.field->editor()->text(), "");
    EXPECT_EQ(form.changed.last(), "");
    EXPECT_EQ(form.cleaned, 1);
    EXPECT_FALSE(form.field->isClearButtonShown());
}

TEST(CommonEditText, PasswordStartsHiddenAndTheEyeFlipsIt)
{
    CommonEditTextWidgetOptions options;
    options.isPassword = true;
    Form form(options);
    QTest::keyClicks(form.field->editor(), "s3cret");
    EXPECT_TRUE(form.field->isPasswordHidden());
    EXPECT_EQ(form.field->editor()->echoMode(), QLineEdit::Password);
    // The icon tells the present state: Eye while the text is hidden, EyeOff while it is readable.
    EXPECT_EQ(form.field->passwordButton()->icon(), InputIconButton::Icon::Eye);

    QWidget* eye = form.field->passwordButton();
    QTest::mouseClick(eye, Qt::LeftButton, {}, eye->rect().center());
    EXPECT_FALSE(form.field->isPasswordHidden());
    EXPECT_EQ(form.field->editor()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(form.field->passwordButton()->icon(), InputIconButton::Icon::EyeOff);
    QTest::mouseClick(eye, Qt::LeftButton, {}, eye->rect().center());
    EXPECT_TRUE(form.field->isPasswordHidden());
    EXPECT_EQ(form.text->text(), "s3cret");

    CommonEditTextWidgetOptions noButton;
    noButton.isPassword = true;
    noButton.showPasswordViewButton = false;
    Form hidden(noButton);
    // The button object exists even when it is switched off, so it can be asked; the text stays
    // masked without it.
    EXPECT_FALSE(hidden.field->passwordButton()->isVisible());
    EXPECT_EQ(hidden.field->editor()->echoMode(), QLineEdit::Password);
}

TEST(CommonEditText, FormattersEnterAndTheController)
{
    CommonEditTextWidgetOptions options;
    const XNumberTextInputFormatter number(5, 2, true);
    // Wraps the formatter as a function that gets the old and the new value and returns the one to
    // keep. The formatter is captured by copy.
    options.inputFormatters <<
        [number](const TextEditingValue& o, const TextEditingValue& n) { return number.formatEditUpdate(o, n); };
    Form form(options);
    form.focusField();
    QTest::keyClicks(form.field->editor(), "12.345");
    // The last key would make a third decimal, so the field stays at "12.34", and the controller
    // and onChanged agree with it.
    EXPECT_EQ(form.field->editor()->text(), "12.34");
    EXPECT_EQ(form.text->text(), "12.34");
    EXPECT_EQ(form.changed.last(), "12.34");
    QTest::keyClick(form.field->editor(), Qt::Key_Return);
    EXPECT_EQ(form.submitted, QStringList{"12.34"});

    // Text set by code is shown but is not an edit.
    const int edits = form.changed.size();
    // The controller passes the text on to the editor, but onChanged stays quiet, so the number of
    // edits is unchanged.
    form.text->setText("7");
    EXPECT_EQ(form.field->editor()->text(), "7");
    EXPECT_EQ(form.changed.size(), edits);
}
