/*
 * Draws one centred line of digits in a white pill and edits a shared controller instead of
 * keeping the text itself. A key goes to the controller, whose signals come back to redraw; redraw
 * shows the text, or the hint while there is none. fitHint sizes the field by the hint alone and
 * leaves _hintWraps for redraw, so it runs first when the scale changes.
 */
#include "routes/cashier/settlement/SettleMemberLoginTextField.h"

#include "languagepack/Messages.h"
#include "utils/StringUtil.h"
#include "widgets/CommonText.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

SettleMemberLoginTextField::SettleMemberLoginTextField(SettleTextFieldController* controller,
                                                       std::function<void()> onSubmit, QWidget* parent)
    : SettleKeyField(controller, parent)
    , _onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("settleMemberLoginField"));
    auto* row = new QHBoxLayout(this);
    CommonTextOptions options;
    options.maxLines = 1;
    options.textAlign = Qt::AlignCenter;
    _value = CommonText::of(QString(), kTextSize, QColor(0xFF222222), options, this);
    _value->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_value);
    // Comes after _value is built, since follow ends in a redraw that writes to the label.
    follow();
    // The hint's room changes with the window's scale.
    SizeAdapter::bind(this, [this, row] {
        const int inset = SizeAdapter::w(kInset);
        row->setContentsMargins(inset, 0, inset, 0);
        fitHint();
        redraw();
    });
}

void SettleMemberLoginTextField::fitHint()
{
    // A hint too long for the field's one line widens the field within the member column and
    // takes two lines at its own size: it is never written smaller.
    const QFontMetricsF metrics(TextStyle(kTextSize, {}).font());
    const QString hint = Messages::text(QStringLiteral("str_srhysjh"));
    const int inset = SizeAdapter::w(kInset);
    // At a scale of 1 the hint has 225 - 2 * 8 = 209 pixels on one line, and 290 - 16 = 274 a line
    // once the field is widened.
    _hintWraps = metrics.horizontalAdvance(hint) > SizeAdapter::w(225) - 2 * inset;
    if (!_hintWraps) {
        setFixedSize(SizeAdapter::w(225), SizeAdapter::w(48));
        return;
    }
    const int width = SizeAdapter::w(kWideWidth);
    const QRectF lines = metrics.boundingRect(QRectF(0, 0, width - 2 * inset, 100000), Qt::TextWordWrap, hint);
    // Rounded up so that no part of a pixel is cut from the second line: a height of 61.2 gives 62
    // + 16 = 78.
    setFixedSize(width, std::max(SizeAdapter::w(48), int(std::ceil(lines.height())) + 2 * inset));
}

void SettleMemberLoginTextField::redraw()
{
    // A controller that is already gone reads as empty text, so the hint shows.
    const QString text = _controller ? _controller->text() : QString();
    _value->setText(text.isEmpty() ? Messages::text(QStringLiteral("str_srhysjh")) : text);
    _value->setMaxLines(text.isEmpty() && _hintWraps ? 2 : 1);
    _value->setStyle(TextStyle(kTextSize, QColor(text.isEmpty() ? 0xFFB0B3BA : 0xFF222222)));
    update();
}

void SettleMemberLoginTextField::keyPressEvent(QKeyEvent* event)
{
    // Accepted even when the key does nothing here, which keeps it from travelling on to the
    // parent widget.
    event->accept();
    if (!_controller)
        return;
    const QString label = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (_onSubmit)
            _onSubmit();
        return;
    }
    bool notify = false;
    if (event->key() == Qt::Key_Backspace) {
        notify = _controller->typeBackspace();
    } else if (StringUtil::matcherOnlyDigital(label)) {
        // Appended as it is, without the amount rules: "0" followed by 5 stays "05", as a number
        // with leading zeros needs.
        _controller->setText(_controller->text() + label);
        notify = true;
    }
    if (notify && _controller->onChanged)
        _controller->onChanged();
    redraw();
}

void SettleMemberLoginTextField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = _controller && _controller->hasFocus();
    p.setPen(QPen(focused ? QColor(Theme::primary) : QColor(0xFFDCDFE6), focused ? 2 : 1));
    p.setBrush(Qt::white);
    // The focused pen is 2 wide and centred on the edge, so 1 pixel of inset keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A pill on one line; a field of two keeps the pill's corners.
    const double radius = std::min(box.height() / 2, double(SizeAdapter::w(24)));
    p.drawRoundedRect(box, radius, radius);
}

#include "moc_SettleMemberLoginTextField.cpp"
