/*
 * Collects digits from key presses into the controller's text and calls the submit callback on
 * Enter. Other changes, such as the page clearing the text, come back through the controller's
 * signals to refresh(), which copies text and caret state to the inner view. The field itself
 * holds the focus and the view only displays.
 */
#include "widgets/input/RawKeyboardTextField.h"

#include "utils/StringUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/input/FieldBox.h"
#include "widgets/input/HintHeight.h"
#include "widgets/input/RawTextView.h"
#include "widgets/input/TextFieldController.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

RawKeyboardTextField::RawKeyboardTextField(TextFieldController* controller, std::function<void()> onSubmit,
                                           const RawKeyboardTextFieldOptions& options, QWidget* parent)
    : QWidget(parent)
    , _controller(controller)
    , _onSubmit(std::move(onSubmit))
    , _options(options)
    , _view(new RawTextView(this))
{
    Q_ASSERT(_controller);
    holdFieldView(this, _view);
    _view->setFocusPolicy(Qt::NoFocus);
    // Presses pass through the view to this field, which needs the focus itself for keys to reach
    // keyPressEvent().
    _view->setAttribute(Qt::WA_TransparentForMouseEvents);
    _view->setTextStyle(_options.textStyle);
    _view->setHint(_options.hintText, _options.hintStyle);
    _view->setContentPadding(_options.contentPadding);
    _view->setAlignment(Qt::AlignCenter);
    _view->setCursorColor(_options.cursorColor);

    SizeAdapter::bind(this, [this] {
        if (_options.width)
            setFixedWidth(SizeAdapter::w(*_options.width));
        // In the other case the hint keeper sets the height, and setting it here too could undo
        // its result.
        if (!_options.heightHoldsHint)
            setFixedHeight(SizeAdapter::w(_options.height));
    });
    if (_options.heightHoldsHint)
        keepHintHeight(this, _view, _options.height);

    // Attaching may carry out a focus request made before the field existed. The connections come
    // after it, so the refresh() at the end reads the state reached by then.
    _controller->focusNode()->attach(this);
    connect(_controller, &TextFieldController::textChanged, this, &RawKeyboardTextField::refresh);
    connect(_controller, &TextFieldController::hasFocusChanged, this, &RawKeyboardTextField::refresh);
    connect(_controller->focusNode(), &FocusNode::focusChanged, this, &RawKeyboardTextField::refresh);
    refresh();
}

QString RawKeyboardTextField::shownText() const
{
    return showsHint() ? _options.hintText : _controller->text().value_or(QString());
}

bool RawKeyboardTextField::showsHint() const
{
    return !_controller || _controller->text().value_or(QString()).isEmpty();
}

void RawKeyboardTextField::keyPressEvent(QKeyEvent* event)
{
    // Every key-down counts, auto-repeated ones included; key-ups never reach here.
    if (!_controller || !_controller->enabled) {
        // Offers the key to the parent widget, since a disabled field takes none.
        event->ignore();
        return;
    }
    const QPointer<RawKeyboardTextField> self(this);
    // A local copy of the pointer can still be tested after the field, with its members, has been
    // deleted.
    const QPointer<TextFieldController> controller(_controller);
    const QString character = event->text();
    const int key = event->key();
    // Printable keys are taken even when dropped, so a scanned letter never reaches a
    // shortcut of the page; control keys other than Enter and Backspace pass on.
    bool handled = !character.isEmpty() && character.at(0) >= QChar(0x20);

    // Letters and punctuation are dropped, so a code is collected as its digits alone.
    if (!character.isEmpty() && StringUtil::matcherOnlyDigital(character))
        controller->setText(controller->text().value_or(QString()) + character);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        handled = true;
        // The digits typed so far are in the controller by now. Text left in place would join the
        // next code: 401 kept after Enter and followed by 55 becomes 40155.
        if (_onSubmit)
            _onSubmit();
        // The page may close itself in its submit callback.
        if (!self || !controller)
            return;
    }
    if (key == Qt::Key_Backspace) {
        handled = true;
        const QString text = controller->text().value_or(QString());
        if (!text.isEmpty())
            controller->setText(text.left(text.size() - 1));
    }
    // Runs after every key that gets this far, dropped letters included, so a call does not mean
    // that the text changed.
    if (controller->textChangedCallback)
        controller->textChangedCallback();
    if (!self)
        return;
    refresh();
    event->setAccepted(handled);
}

void RawKeyboardTextField::mousePressEvent(QMouseEvent* event)
{
    if (_controller)
        _controller->focusNode()->requestFocus();
    event->accept();
}

void RawKeyboardTextField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show takes the focus; showing the field again later leaves it where it is.
    if (!_autofocusDone && _controller) {
        _autofocusDone = true;
        _controller->focusNode()->requestFocus();
    }
}

void RawKeyboardTextField::refresh()
{
    if (!_controller)
        return;
    _view->setText(_controller->text().value_or(QString()));
    _view->setShowCaret(_controller->focusNode()->hasFocus());
    update();
}

void RawKeyboardTextField::paintEvent(QPaintEvent*)
{
    const bool focused = _controller && _controller->hasFocus();
    paintFieldBox(this, _options.radius, _options.backgroundColor,
                  focused ? _options.focusedBorderColor : _options.unfocusedBorderColor);
}

RawKeyboardTextField::~RawKeyboardTextField()
{
    // Done before QWidget's own destructor runs, so the node reports no focus change for a field
    // that is going away.
    if (_controller) {
        _controller->focusNode()->detachSilently(this);
    }
}

#include "moc_RawKeyboardTextField.cpp"
