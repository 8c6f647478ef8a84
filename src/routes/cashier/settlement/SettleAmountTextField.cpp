/*
 * Shows a controller's text as a framed row and turns hardware keys into edits of that controller.
 * The text lives in the controller alone: shownText() derives what is drawn from it, and redraw()
 * puts that in the label. Key presses take one of two routes, through the controller's
 * typeOnKeypad callback when the page has set one, or straight into the controller.
 */
#include "routes/cashier/settlement/SettleAmountTextField.h"

#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "utils/NumberUtil.h"
#include "widgets/CommonText.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

SettleAmountTextField::SettleAmountTextField(const QString& title, SettleTextFieldController* controller, bool editable,
                                             const QString& defaultText, QWidget* trailing, QWidget* parent)
    : SettleKeyField(controller, parent)
    , _editable(editable)
    , _defaultText(defaultText)
{
    setAttribute(Qt::WA_StyledBackground, false);
    SizeAdapter::bindFixedHeight(this, 88);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(SizeAdapter::w(24));
    // A long title takes a second line beside its amount rather than losing its words.
    CommonTextLabel* caption = CommonText::of(title, 24, QColor(0xFF333333), {}, this);
    caption->setObjectName(QStringLiteral("settleFieldTitle"));
    caption->setSmallestFontSize(16); // and is drawn smaller before it would elide
    row->addWidget(caption);
    CommonTextOptions valueOptions;
    valueOptions.maxLines = 1;
    valueOptions.textAlign = Qt::AlignRight | Qt::AlignVCenter;
    _value = CommonText::of(QString(), 32, QColor(0xFF222222), valueOptions, this);
    _value->setObjectName(QStringLiteral("settleFieldValue"));
    // The figure keeps its whole width: a long caption gives way and elides instead.
    _value->setSizePolicy(QSizePolicy::Minimum, _value->sizePolicy().verticalPolicy());
    row->addWidget(_value, 1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing);
    } else {
        row->addSpacing(SizeAdapter::w(48));
    }
    // Taps on the caption, figure or trailing element must reach the field itself. This runs after
    // all children are in place; one added later would keep its own clicks.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    follow();
}

// With money display on, "12.5" reads "12.50" when idle but stays "12.5" under the focus, so the
// text doesn't change shape while typing. Text that is no number is shown as it is.
QString SettleAmountTextField::shownText() const
{
    const QString text = _controller ? _controller->text() : QString();
    if (text.isEmpty())
        return _defaultText;
    bool number = false;
    const double value = text.toDouble(&number);
    // The controller can't be null here: without one the text was empty and the default was
    // returned above.
    return _moneyWhenIdle && number && !_controller->hasFocus() ? NumberUtil::money(value) : text;
}

void SettleAmountTextField::redraw()
{
    _value->setText(shownText());
    update();
}

void SettleAmountTextField::keyPressEvent(QKeyEvent* event)
{
    if (!_controller) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Backspace is put into the keypad's own terms first, so that one test covers digits, point
    // and delete.
    const QString keypadKey = event->key() == Qt::Key_Backspace ? NumberKeyBoardWidget::kDelete : event->text();
    const bool onKeypad = keypadKey == NumberKeyBoardWidget::kDelete || keypadKey == NumberKeyBoardWidget::kPoint
        || (keypadKey.size() == 1 && keypadKey.front() >= u'0' && keypadKey.front() <= u'9');
    if (_controller->typeOnKeypad && onKeypad) {
        // As the keypad's key: the first one after the field took the focus replaces the amount.
        _controller->typeOnKeypad(keypadKey);
        redraw();
        event->accept();
        return;
    }
    // The direct route. The controller reports whether the key calls for onChanged; Return and
    // Enter type nothing, yet are accepted below and go no further.
    bool notify = false;
    if (event->key() == Qt::Key_Backspace)
        notify = _controller->typeBackspace();
    else if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        notify = _controller->typeAmountCharacter(event->text());
    if (notify && _controller->onChanged)
        _controller->onChanged();
    redraw();
    event->accept();
}

void SettleAmountTextField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = _controller && _controller->hasFocus();
    const QColor fill = _editable ? QColor(0xFFF5F6F8) : QColor(Qt::white);
    const QColor border = _editable && focused ? QColor(Theme::primary) : QColor(0xFFDCDFE6);
    const qreal radius = SizeAdapter::w(8);
    p.setPen(QPen(border, focused ? 2 : 1));
    p.setBrush(fill);
    // Inset by one pixel because a pen is centred on its line: the 2 pixel focus border would
    // otherwise be cut at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
}

#include "moc_SettleAmountTextField.cpp"
