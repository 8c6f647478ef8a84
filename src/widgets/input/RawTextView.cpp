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

QFont RawTextView::shownFont() const
{
    if (!_text.isEmpty())
        return _style.font();
    QFont font = _hintStyle ? _hintStyle->font() : _style.font();
    const double width = textArea().width();
    const double natural = QFontMetricsF(font).horizontalAdvance(_hint);
    if (natural > width && natural > 0 && font.pixelSize() > 0) {
        const int smallest = std::max(1, font.pixelSize() * 2 / 3);
        int size = std::max(smallest, int(font.pixelSize() * width / natural));
        font.setPixelSize(size);
        while (size > smallest && QFontMetricsF(font).horizontalAdvance(_hint) > width)
            font.setPixelSize(--size);
    }
    return font;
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
    // Typed text keeps its latest characters in view; a hint keeps its beginning.
    const QString elided = fm.elidedText(shown, empty ? Qt::ElideRight : Qt::ElideLeft, area.width());
    p.drawText(area, int((_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), elided);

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
