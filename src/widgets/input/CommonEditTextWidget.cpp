/*
 * Puts a line edit, an optional left widget, a clear button and a password button into a painted
 * rounded box, and keeps the edit in step with a text controller. Typed text passes through
 * onUserEdit(): the formatters, then the edit, the controller and onChanged. Text set on the
 * controller by code goes only to the edit. _previous holds the last accepted text and selection
 * that formatters compare with, and refresh() derives the echo mode and the buttons from the
 * current state.
 */
#include "widgets/input/CommonEditTextWidget.h"

#include "widgets/FittedFont.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/FocusNode.h"
#include "widgets/input/InputIconButton.h"
#include "widgets/input/TextEditingController.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

CommonEditTextWidget::CommonEditTextWidget(const QColor& borderColor, const DesignInsets& contentPadding,
                                           TextEditingController* controller, double height,
                                           const CommonEditTextWidgetOptions& options, QWidget* parent)
    : QWidget(parent)
    , _borderColor(borderColor)
    , _contentPadding(contentPadding)
    , _controller(controller)
    , _height(height)
    , _options(options)
    , _passwordHidden(options.isPassword)
{
    Q_ASSERT(_controller);
    // Without a node from the options the widget makes its own, as its child.
    _focusNode = _options.focusNode ? _options.focusNode : new FocusNode(this);

    _row = new QHBoxLayout(this);
    _row->setSpacing(0);
    QWidget* left = _options.leftWidget ? _options.leftWidget : new QWidget(this);
    if (!_options.leftWidget)
        left->setFixedSize(0, 0);
    _row->addWidget(left, 0, _options.crossAxisAlignment);

    _edit = new QLineEdit(this);
    _edit->setFrame(false);
    _edit->setReadOnly(_options.readOnly);
    // Only the horizontal part of the option counts; the text is centred vertically in any case.
    _edit->setAlignment((_options.textAlign & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    _edit->setPlaceholderText(_options.hintText);
    _edit->setText(_controller->text());
    _edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // These are hints for input methods; what a hardware keyboard types is limited by the
    // formatters.
    if (_options.keyboardType != TextInputKind::Text)
        _edit->setInputMethodHints(_options.keyboardType == TextInputKind::Phone ? Qt::ImhDialableCharactersOnly
                                                                                 : Qt::ImhFormattedNumbersOnly);
    _row->addWidget(_edit, 1, _options.crossAxisAlignment);

    _clearButton = new InputIconButton(
        InputIconButton::Icon::Clear, 26,
        [this] {
            // The text is emptied, and onChanged called, before the caller's own callback runs.
            onCleanText();
            if (_options.cleanButtonClicked)
                _options.cleanButtonClicked();
        },
        this);
    // The gap is a widget of its own so that it can be hidden together with the button.
    _clearGap = new QWidget(this);
    _row->addWidget(_clearButton, 0, _options.crossAxisAlignment);
    _row->addWidget(_clearGap);

    _passwordButton = new InputIconButton(
        InputIconButton::Icon::Eye, 30, [this] { onChangePasswordStatus(); }, this);
    _passwordGap = new QWidget(this);
    _row->addWidget(_passwordButton, 0, _options.crossAxisAlignment);
    _row->addWidget(_passwordGap);

    _focusNode->attach(_edit);
    _hasFocus = _focusNode->hasFocus();
    connect(_focusNode, &FocusNode::focusChanged, this, [this](bool focused) {
        _hasFocus = focused;
        refresh();
    });
    // textEdited comes from user edits only, so setText() elsewhere does not run the formatters
    // again.
    connect(_edit, &QLineEdit::textEdited, this, &CommonEditTextWidget::onUserEdit);
    connect(_edit, &QLineEdit::textChanged, this, [this] { fitHintFont(); });
    connect(_edit, &QLineEdit::returnPressed, this, [this] {
        if (_options.onSubmitted)
            _options.onSubmitted(_edit->text());
    });
    // Keeps the selection before the next edit for the formatters; without a selection both ends
    // are the cursor.
    connect(_edit, &QLineEdit::cursorPositionChanged, this, [this] {
        _previous.selectionStart = _edit->hasSelectedText() ? _edit->selectionStart() : _edit->cursorPosition();
        _previous.selectionEnd = _edit->hasSelectedText() ? _edit->selectionEnd() : _edit->cursorPosition();
    });
    // A text set by code is shown but is not an edit: no onChanged, no last text.
    connect(_controller, &TextEditingController::textChanged, this, [this](const QString& text) {
        // Setting an equal text would still move the cursor to the end.
        if (_edit->text() != text)
            _edit->setText(text);
        _previous = TextEditingValue{text, int(text.size()), int(text.size())};
    });
    _previous = TextEditingValue{_edit->text(), int(_edit->text().size()), int(_edit->text().size())};

    SizeAdapter::bind(this, [this] { applySizes(); });
    refresh();
}

void CommonEditTextWidget::applySizes()
{
    setFixedHeight(SizeAdapter::w(_height));
    if (_options.width)
        setFixedWidth(SizeAdapter::w(*_options.width));
    // Rounded up, so the children do not cover the painted border: 1.5 pixels reserve 2.
    const int bw = int(std::ceil(SizeAdapter::width(_options.borderWidth)));
    _row->setContentsMargins(bw, bw, bw, bw);
    _edit->setTextMargins(_contentPadding.margins());
    fitHintFont();
    QPalette pal = _edit->palette();
    pal.setColor(QPalette::Text, _options.textStyle.color);
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Highlight, QColor(Theme::primary).lighter(150));
    if (_options.hintStyle)
        pal.setColor(QPalette::PlaceholderText, _options.hintStyle->color);
    _edit->setPalette(pal);
    _edit->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;"
                                        "lineedit-password-character:8226;}"));
    // Two thirds of the scaled height: 60 gives buttons of 40.
    const int side = int(std::lround(SizeAdapter::w(_height) * 2.0 / 3.0));
    _clearButton->setSide(side);
    _passwordButton->setSide(side);
    _clearGap->setFixedWidth(SizeAdapter::w(20));
    _passwordGap->setFixedWidth(SizeAdapter::w(20));
}

void CommonEditTextWidget::onUserEdit(const QString& newText)
{
    TextEditingValue next{newText, _edit->cursorPosition(), _edit->cursorPosition()};
    // The formatters form a chain: each gets the same old value and the result of the one before
    // it, so their order matters.
    for (const auto& formatter : _options.inputFormatters) {
        if (formatter)
            next = formatter(_previous, next);
    }
    if (next.text != newText) {
        // Blocked so that the cursor handler does not write into _previous, which is still needed
        // for the comparison below.
        const QSignalBlocker block(_edit);
        _edit->setText(next.text);
        // A formatter may give a position outside its shortened text, hence the clamp.
        _edit->setCursorPosition(std::clamp(next.selectionEnd, 0, int(next.text.size())));
    }
    // Compared before _previous is replaced. If "12" becomes "12a" and a formatter returns "12",
    // the edit is put back and onChanged is not called.
    const bool changed = next.text != _previous.text;
    _previous = next;
    if (_controller && _controller->text() != next.text) {
        // Blocked so that the text does not come back as one set by code, which would put the
        // stored cursor at the end. Other listeners of the controller hear nothing of typed text;
        // onChanged reports it.
        const QSignalBlocker block(_controller);
        _controller->setText(next.text);
    }
    if (changed)
        onTextChanged(next.text);
}

void CommonEditTextWidget::onTextChanged(const QString& text)
{
    _lastText = text;
    if (_options.onChanged)
        _options.onChanged(text);
    refresh();
}

void CommonEditTextWidget::onCleanText()
{
    if (_controller)
        _controller->clear();
    _edit->clear();
    _previous = TextEditingValue{};
    // Clearing by code sends no textEdited, so the change is reported by hand.
    onTextChanged(QString());
}

void CommonEditTextWidget::onChangePasswordStatus()
{
    _passwordHidden = !_passwordHidden;
    refresh();
}

bool CommonEditTextWidget::isClearButtonShown() const
{
    // Goes by the last edit, not by the text shown: a text set by code does not bring the button
    // up by itself.
    return _options.showRemoveIcon && _hasFocus && !_lastText.isEmpty();
}

bool CommonEditTextWidget::isPasswordButtonShown() const
{
    return _options.isPassword && _options.showPasswordViewButton;
}

void CommonEditTextWidget::refresh()
{
    _edit->setEchoMode(_options.isPassword && _passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    const bool clear = isClearButtonShown();
    _clearButton->setVisible(clear);
    _clearGap->setVisible(clear);
    const bool pwd = isPasswordButtonShown();
    _passwordButton->setVisible(pwd);
    _passwordGap->setVisible(pwd);
    _passwordButton->setIcon(_passwordHidden ? InputIconButton::Icon::Eye : InputIconButton::Icon::EyeOff);
    update();
}

void CommonEditTextWidget::fitHintFont()
{
    // Starts from the full size each time, so the font grows back when there is room again or text
    // is entered.
    QFont font = _options.textStyle.font();
    const QString hint = _edit->placeholderText();
    if (_edit->text().isEmpty() && !hint.isEmpty() && font.pixelSize() > 0) {
        const double room = lineEditTextRoom(_edit);
        const double natural = QFontMetricsF(font).horizontalAdvance(hint);
        if (natural > room && room > 0) {
            const int smallest = std::max(1, font.pixelSize() / 2);
            // A 30 pixel font with a hint 200 wide in a room of 150 starts at 22 and never goes
            // below 15. Text width does not shrink exactly with the font size, so the loop below
            // takes off single pixels until the hint fits.
            int size = std::max(smallest, int(font.pixelSize() * room / natural));
            font.setPixelSize(size);
            while (size > smallest && QFontMetricsF(font).horizontalAdvance(hint) > room)
                font.setPixelSize(--size);
        }
    }
    // This runs on every text change; an equal font is not set again, which spares a new layout.
    if (_edit->font() != font)
        _edit->setFont(font);
}

void CommonEditTextWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHintFont();
}

void CommonEditTextWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show takes the focus; showing the widget again leaves it where it is.
    if (_options.autofocus && !_autofocusDone) {
        _autofocusDone = true;
        _focusNode->requestFocus();
    }
}

void CommonEditTextWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double bw = SizeAdapter::width(_options.borderWidth);
    const double radius = SizeAdapter::width(_options.borderRadius);
    // The pen is centred on the path, so the box is inset by half its width: a border of 2 pixels
    // needs 1 to stay inside the widget.
    const QRectF box = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, _options.backgroundColor);
    // A pen of width 0 would still draw a thin line in Qt.
    if (bw > 0) {
        p.setPen(QPen(_borderColor, bw));
        p.drawPath(path);
    }
}

CommonEditTextWidget::~CommonEditTextWidget()
{
    // _edit still exists here, since QWidget deletes its children only after this body has run.
    if (_focusNode)
        _focusNode->detachSilently(_edit);
}

#include "moc_CommonEditTextWidget.cpp"
