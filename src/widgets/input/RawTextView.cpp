#include "widgets/input/RawTextView.h"

#include "widgets/SizeAdapter.h"

#include <QFontMetricsF>
#include <QPainter>

RawTextView::RawTextView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    SizeAdapter::bind(this, [this] {
        updateGeometry();
        update();
    });
}

void RawTextView::setText(const QString& text)
{
    if (_text == text)
        return;
    _text = text;
    update();
}

void RawTextView::setHint(const QString& hint, const std::optional<TextStyle>& hintStyle)
{
    _hint = hint;
    _hintStyle = hintStyle;
    update();
}

void RawTextView::setTextStyle(const TextStyle& style)
{
    _style = style;
    updateGeometry();
    update();
}

void RawTextView::setAlignment(Qt::Alignment alignment)
{
    _alignment = alignment;
    update();
}

void RawTextView::setContentPadding(const DesignInsets& padding)
{
    _padding = padding;
    updateGeometry();
    update();
}

void RawTextView::setCursorColor(const std::optional<QColor>& color)
{
    _cursorColor = color;
    update();
}

void RawTextView::setShowCaret(bool show)
{
    if (_showCaret == show)
        return;
    _showCaret = show;
    update();
}

QRectF RawTextView::textArea() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(_padding.margins()));
}

RawTextView::HintFit RawTextView::hintFit() const
{
    QFont font = _hintStyle ? _hintStyle->font() : _style.font();
    const QRectF area = textArea();
    const auto fits = [&](const QFont& f, bool wrap) {
        const QFontMetricsF fm(f);
        if (!wrap)
            return fm.horizontalAdvance(_hint) <= area.width();
        const QRectF need = fm.boundingRect(QRectF(0, 0, area.width(), 100000), Qt::TextWordWrap, _hint);
        return need.width() <= area.width() + 0.5 && need.height() <= area.height() + 0.5;
    };
    if (fits(font, false) || font.pixelSize() <= 0)
        return {font, false};
    // The largest size, down to two thirds, at which the hint shows whole on one line or on
    // the lines the field's height holds.
    const int smallest = std::max(1, font.pixelSize() * 2 / 3);
    for (int size = font.pixelSize(); size >= smallest; --size) {
        font.setPixelSize(size);
        if (fits(font, false))
            return {font, false};
        if (fits(font, true))
            return {font, true};
    }
    return {font, false}; // cut at its end
}

QFont RawTextView::shownFont() const
{
    return _text.isEmpty() ? hintFit().font : _style.font();
}

QSize RawTextView::sizeHint() const
{
    const QMargins m = _padding.margins();
    const QFontMetricsF fm(_style.font());
    return QSize(int(fm.horizontalAdvance(_text.isEmpty() ? _hint : _text)) + m.left() + m.right() + 2,
                 int(fm.height()) + m.top() + m.bottom());
}

void RawTextView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = textArea();
    const bool empty = _text.isEmpty();
    const QColor colour = !empty ? _style.color : _hintStyle ? _hintStyle->color : QColor(0, 0, 0, 0x8A);
    const QFont font = shownFont();
    p.setFont(font);
    p.setPen(colour);
    const QString shown = empty ? _hint : _text;
    QFontMetricsF fm(font);
    const int align = int((_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    if (empty && hintFit().wraps) {
        p.drawText(area, align | Qt::TextWordWrap, shown);
    } else {
        // Typed text keeps its latest characters in view; a hint keeps its beginning.
        const QString elided = fm.elidedText(shown, empty ? Qt::ElideRight : Qt::ElideLeft, area.width());
        p.drawText(area, align, elided);
    }

    if (!_showCaret)
        return;
    const QColor caret = _cursorColor.value_or(palette().color(QPalette::Text));
    if (caret.alpha() == 0)
        return;
    // Caret after the last character (at the start of the text area while empty).
    const QFontMetricsF textMetrics(_style.font());
    const double textWidth
        = empty ? 0.0 : textMetrics.horizontalAdvance(fm.elidedText(_text, Qt::ElideLeft, area.width()));
    double x = area.left();
    if (_alignment & Qt::AlignHCenter)
        x = area.center().x() + textWidth / 2;
    else if (_alignment & Qt::AlignRight)
        x = area.right();
    else
        x = area.left() + textWidth;
    const double h = textMetrics.height();
    const double top = area.center().y() - h / 2;
    p.fillRect(QRectF(x, top, 2, h), caret);
}

#include "moc_RawTextView.cpp"
