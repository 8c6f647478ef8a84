/*
 * Turns key presses into edits of the controller's text and shows the result. The controller
 * decides which characters pass; the field reports accepted edits, runs the Enter callback and
 * copies text and caret state to its inner view in refresh(). The text lives in the controller, so
 * a change made from outside arrives through its signals and ends in the same refresh().
 */
#include "widgets/input/CommonRawKeyboardTextField.h"

#include "widgets/SizeAdapter.h"
#include "widgets/input/FieldBox.h"
#include "widgets/input/HintHeight.h"
#include "widgets/input/RawKeyboardTextFieldController.h"
#include "widgets/input/RawTextView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

CommonRawKeyboardTextField::CommonRawKeyboardTextField(RawKeyboardTextFieldController* controller,
                                                       const CommonRawKeyboardTextFieldOptions& options,
                                                       QWidget* parent)
    : QWidget(parent)
    , _controller(controller)
    , _options(options)
    , _view(new RawTextView(this))
{
    Q_ASSERT(_controller);
    holdFieldView(this, _view);
    // The text view takes the focus on a tap; its keys travel up to this field.
    _view->setFocusPolicy(Qt::ClickFocus);
    _view->setTextStyle(_options.textStyle);
    _view->setHint(_options.hintText, _options.hintStyle);
    _view->setContentPadding(_options.contentPadding);
    _view->setAlignment(_options.textAlign);

    if (_options.heightHoldsHint)
        keepHintHeight(this, _view, _options.height);
    else
        SizeAdapter::bind(this, [this] { setFixedHeight(SizeAdapter::w(_options.height)); });

    // Attaching can apply a focus request made earlier and emit focusChanged before the
    // connections below exist; the closing refresh() picks up that state.
    _controller->focusNode()->attach(this);
    _controller->textFocusNode()->attach(_view);
    connect(_controller, &RawKeyboardTextFieldController::textChanged, this, &CommonRawKeyboardTextField::refresh);
    connect(_controller, &RawKeyboardTextFieldController::hasFocusChanged, this, &CommonRawKeyboardTextField::refresh);
    connect(_controller->focusNode(), &FocusNode::focusChanged, this, &CommonRawKeyboardTextField::refresh);
    refresh();
}

QString CommonRawKeyboardTextField::shownText() const
{
    return showsHint() ? _options.hintText : _controller->text();
}

bool CommonRawKeyboardTextField::showsHint() const
{
    return !_controller || _controller->text().isEmpty();
}

void CommonRawKeyboardTextField::onChanged()
{
    if (_controller && _controller->textChangedCallback)
        _controller->textChangedCallback();
}

void CommonRawKeyboardTextField::keyPressEvent(QKeyEvent* event)
{
    if (!_controller) {
        event->ignore();
        return;
    }
    // A callback may delete this field. self is tested before the _controller member is read, so
    // the members of a deleted field are not touched.
    const QPointer<CommonRawKeyboardTextField> self(this);
    const QString c = event->text();
    const int key = event->key();
    // A refused letter still counts as handled and does not travel on to the parent, while Escape,
    // whose text is a control character below 0x20, does.
    bool handled = !c.isEmpty() && c.at(0) >= QChar(0x20);

    if (_controller->applyCharacter(c))
        onChanged();
    if (!self || !_controller)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        handled = true;
        if (_options.enterKeyCallback)
            _options.enterKeyCallback();
        if (!self || !_controller)
            return;
    }
    if (key == Qt::Key_Backspace) {
        handled = true;
        if (_controller->applyBackspace())
            onChanged();
        if (!self || !_controller)
            return;
    }
    refresh();
    event->setAccepted(handled);
}

void CommonRawKeyboardTextField::mousePressEvent(QMouseEvent* event)
{
    if (_controller) {
        // The second request moves the focus to the inner view. The first node still reports
        // focus, because it counts widgets inside its target.
        _controller->focusNode()->requestFocus();
        _controller->textFocusNode()->requestFocus();
    }
    event->accept();
}

void CommonRawKeyboardTextField::refresh()
{
    if (!_controller)
        return;
    _view->setText(_controller->text());
    _view->setShowCaret(_controller->focusNode()->hasFocus());
    update();
}

void CommonRawKeyboardTextField::paintEvent(QPaintEvent*)
{
    // The border follows the flag mirrored by initFocus(), while the caret asks the focus node
    // directly.
    const bool focused = _controller && _controller->hasFocus();
    paintFieldBox(this, 4, _options.backgroundColor,
                  focused ? _options.focusedBorderColor : _options.unfocusedBorderColor);
}

CommonRawKeyboardTextField::~CommonRawKeyboardTextField()
{
    // A node forgets its target only if that is still the given widget, so a newer field attached
    // to the same controller keeps its focus handle.
    if (_controller) {
        _controller->focusNode()->detachSilently(this);
        _controller->textFocusNode()->detachSilently(_view);
    }
}

#include "moc_CommonRawKeyboardTextField.cpp"
