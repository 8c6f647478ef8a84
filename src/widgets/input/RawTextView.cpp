#include "widgets/input/RawTextView.h"

#include "widgets/SizeAdapter.h"

#include <QFontMetricsF>
#include <QPainter>

RawTextView::RawTextView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    SizeAdapter::bind(this, [this] {
        updateGeometry();
        refreshHintTip();
        update();
    });
}

void RawTextView::setText(const QString& text)
{
    if (_text == text)
        return;
    _text = text;
    refreshHintTip();
    update();
}

void RawTextView::setHint(const QString& hint, const std::optional<TextStyle>& hintStyle)
{
    _hint = hint;
    _hintStyle = hintStyle;
    refreshHintTip();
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
    refreshHintTip();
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

QRectF RawTextView::hintArea() const
{
    return textArea().adjusted(kCaretRoom, 0, 0, 0);
}

RawTextView::HintFit RawTextView::hintFit() const
{
    QFont font = _hintStyle ? _hintStyle->font() : _style.font();
    const double room = hintArea().width();
    const auto fits = [&](const QFont& f) { return QFontMetricsF(f).horizontalAdvance(_hint) <= room; };
    if (fits(font) || font.pixelSize() <= 0)
        return {font, false};
    // The hint stays on one line: drawn smaller down to a size still easy to read, then cut
    // at its end with its whole text on hover (two tiny lines read worse than one cut line).
    const int full = font.pixelSize();
    const int smallest = std::max(full * 5 / 6, std::min(full, kReadableHintPx));
    for (int size = full; size >= smallest; --size) {
        font.setPixelSize(size);
        if (fits(font))
            return {font, false};
    }
    return {font, true};
}

void RawTextView::refreshHintTip()
{
    const QString tip = showsHint() && !_hint.isEmpty() && hintFit().cut ? _hint : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

void RawTextView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshHintTip();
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

QRectF RawTextView::paintHint(QPainter& p) const
{
    const HintFit fit = hintFit();
    const QRectF area = hintArea();
    const QFontMetricsF fm(fit.font);
    const QString shown = fit.cut ? fm.elidedText(_hint, Qt::ElideRight, area.width()) : _hint;
    p.setFont(fit.font);
    p.setPen(_hintStyle ? _hintStyle->color : QColor(0, 0, 0, 0x8A));
    p.drawText(area, int((_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), shown);
    const double width = fm.horizontalAdvance(shown);
    double left = area.left();
    if (_alignment & Qt::AlignHCenter)
        left = area.center().x() - width / 2;
    else if (_alignment & Qt::AlignRight)
        left = area.right() - width;
    return QRectF(left, area.center().y() - fm.height() / 2, width, fm.height());
}

void RawTextView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor caret = _cursorColor.value_or(palette().color(QPalette::Text));
    const bool caretShown = _showCaret && caret.alpha() > 0;
    if (_text.isEmpty()) {
        // The caret stands just before the hint's first letter, beside its first line.
        const QRectF first = paintHint(p);
        if (caretShown)
            p.fillRect(QRectF(first.left() - kCaretRoom, first.top(), kCaretWidth, first.height()), caret);
        return;
    }
    const QRectF area = textArea();
    p.setFont(_style.font());
    p.setPen(_style.color);
    const QFontMetricsF fm(_style.font());
    // Typed text keeps its latest characters in view.
    const QString elided = fm.elidedText(_text, Qt::ElideLeft, area.width());
    p.drawText(area, int((_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), elided);
    if (!caretShown)
        return;
    // Caret after the last character.
    const double textWidth = fm.horizontalAdvance(elided);
    double x = area.left() + textWidth;
    if (_alignment & Qt::AlignHCenter)
        x = area.center().x() + textWidth / 2;
    else if (_alignment & Qt::AlignRight)
        x = area.right();
    const double h = fm.height();
    p.fillRect(QRectF(x, area.center().y() - h / 2, kCaretWidth, h), caret);
}

#include "moc_RawTextView.cpp"
