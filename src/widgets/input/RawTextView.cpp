/*
 * Paints one line of text, or the hint while the text is empty, with an optional caret beside it.
 * The setters store a value and schedule a repaint, and nothing derived is cached: fonts, areas
 * and the hint's fit are worked out again from the fields on each call. hintFit settles the hint's
 * size and wrapping for both paintHint and shownFont, so the font reported is the font drawn.
 * paintHint hands the first line's box back to paintEvent, which places the caret from it.
 */
#include "widgets/input/RawTextView.h"

#include "widgets/SizeAdapter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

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
    // When absent, the hint borrows the font of _style but is painted in translucent black, not in
    // the text colour.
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

QRectF RawTextView::hintArea() const
{
    return textArea().adjusted(kCaretRoom, 0, 0, 0);
}

RawTextView::HintFit RawTextView::hintFit() const
{
    QFont font = _hintStyle ? _hintStyle->font() : _style.font();
    const QRectF area = hintArea();
    const auto fits = [&](const QFont& f, bool wrap) {
        const QFontMetricsF fm(f);
        if (!wrap)
            return fm.horizontalAdvance(_hint) <= area.width();
        // The tall rectangle leaves the height open, so the result tells how much the wrapped hint
        // needs. Width is checked too, since a single word longer than the line cannot be broken.
        // The half pixel absorbs rounding.
        const QRectF need = fm.boundingRect(QRectF(0, 0, area.width(), 100000), Qt::TextWordWrap, _hint);
        return need.width() <= area.width() + 0.5 && need.height() <= area.height() + 0.5;
    };
    // A font sized in points reports a pixel size of -1, which leaves nothing to step down from,
    // so it is used as it is.
    if (fits(font, false) || font.pixelSize() <= 0)
        return {font, false};
    // The largest size, down to two thirds, at which the hint shows whole on one line or on
    // the lines the field's height holds.
    const int smallest = std::max(1, font.pixelSize() * 2 / 3);
    // At each size one line is tried before wrapping, so wrapping at a larger size wins over one
    // line at a smaller size. A 20 pixel font is tried from 20 down to 13, as 20 * 2 / 3 is 13 in
    // whole numbers.
    for (int size = font.pixelSize(); size >= smallest; --size) {
        font.setPixelSize(size);
        if (fits(font, false))
            return {font, false};
        if (fits(font, true))
            return {font, true};
    }
    return {font, false}; // cut at its end
}

double RawTextView::hintHeightAt(int viewWidth) const
{
    const QMargins m = _padding.margins();
    // A view 200 wide with side margins of 10 leaves 200 - 10 - 10 - 4 = 176 for the hint, the
    // same width hintArea gives when painting.
    const double width = viewWidth - m.left() - m.right() - kCaretRoom;
    const QFontMetricsF fm(_hintStyle ? _hintStyle->font() : _style.font());
    if (_hint.isEmpty() || width <= 0)
        return fm.height();
    return fm.boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap, _hint).height();
}

QFont RawTextView::shownFont() const
{
    return _text.isEmpty() ? hintFit().font : _style.font();
}

QSize RawTextView::sizeHint() const
{
    const QMargins m = _padding.margins();
    const QFontMetricsF fm(_style.font());
    // The cast drops the fraction of the advance and the 2 extra pixels cover it: text 100.7 wide
    // with side margins of 10 gives 100 + 20 + 2 = 122.
    return QSize(int(fm.horizontalAdvance(_text.isEmpty() ? _hint : _text)) + m.left() + m.right() + 2,
                 int(fm.height()) + m.top() + m.bottom());
}

QRectF RawTextView::paintHint(QPainter& p) const
{
    const HintFit fit = hintFit();
    const QRectF area = hintArea();
    // A hint that does not fit even smaller keeps its beginning.
    const QString shown = fit.wraps ? _hint : QFontMetricsF(fit.font).elidedText(_hint, Qt::ElideRight, area.width());
    QTextLayout layout(shown, fit.font);
    QTextOption option(_alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(fit.wraps ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    // Lines can be created only between beginLayout and endLayout. Each one needs its width before
    // its height is known, and the running height places the next line below it.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    const QPointF origin(area.left(), area.center().y() - height / 2);
    p.setFont(fit.font);
    p.setPen(_hintStyle ? _hintStyle->color : QColor(0, 0, 0, 0x8A));
    layout.draw(&p, origin);
    // naturalTextRect covers the letters and not the whole line width, so the caret follows the
    // hint's alignment. It is in layout coordinates and has to be moved by the origin.
    return layout.lineCount() > 0 ? layout.lineAt(0).naturalTextRect().translated(origin) : QRectF(origin, QSizeF());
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
        // Going back 4 from the first letter and filling 2 leaves a gap of 2. hintArea has
        // reserved this room, so even a left-aligned hint keeps the caret inside the text area.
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
