/*
 * Wraps, shrinks, cuts and paints a text by hand, with QTextLayout finding the line breaks.
 * Setters that affect layout end in changed(), which drops the cached fitted size before asking
 * for new geometry and a repaint. Painting and heightForWidth() both take their font size from
 * shownStyle(), and visibleLines() breaks the text at that same size, so the measured height
 * matches what is drawn. The size hints use the full style size instead and ignore shrinking.
 */
#include "widgets/CommonTextLabel.h"

#include "widgets/SizeAdapter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// QTextLayout breaks at a line separator but not at '\n'. The swap is one character for one, so
// positions in the result match those in the original text.
QString prepared(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

QString trimmedEnd(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    return line.left(end);
}

} // namespace

CommonTextLabel::CommonTextLabel(const QString& text, const TextStyle& style, QWidget* parent)
    : QWidget(parent)
    , _text(text)
    , _style(style)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A new scale changes the pixel font, so the fitted size and the geometry must be worked out
    // again.
    connect(SizeAdapter::instance(), &SizeAdapter::factorsChanged, this, &CommonTextLabel::changed);
}

void CommonTextLabel::setText(const QString& text)
{
    if (text == _text)
        return;
    _text = text;
    changed();
}

void CommonTextLabel::setStyle(const TextStyle& style)
{
    _style = style;
    changed();
}

void CommonTextLabel::setMaxLines(std::optional<int> maxLines)
{
    _maxLines = maxLines;
    changed();
}

void CommonTextLabel::setElide(bool elide)
{
    _elide = elide;
    changed();
}

void CommonTextLabel::setStrutStyle(const std::optional<StrutStyle>& strut)
{
    _strut = strut;
    changed();
}

void CommonTextLabel::setSmallestFontSize(std::optional<double> designSize)
{
    _smallest = designSize;
    changed();
}

double CommonTextLabel::lineHeightOf(const TextStyle& style) const
{
    return _strut ? _strut->applyTo(style) : style.lineHeight();
}

double CommonTextLabel::lineHeight() const
{
    return lineHeightOf(shownStyle());
}

// Lays the text out at a trial size and stops at the first line that breaks a rule. Wrapping may
// split a word when nothing else is possible, which is why the line end is checked against the
// real break positions.
bool CommonTextLabel::fitsAt(int width, const TextStyle& style) const
{
    const QString text = prepared(_text);
    QTextLayout layout(text, style.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int count = 0;
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid() && fits; line = layout.createLine()) {
        // The width is kept at 1 or more so that layout still works in a label with no width yet.
        line.setLineWidth(std::max(1, width));
        const int end = line.textStart() + line.textLength();
        breaks.setPosition(end);
        // More lines than allowed, or a line that ends inside a word, does not fit.
        fits = ++count <= _maxLines.value_or(INT_MAX) && (end >= text.size() || breaks.isAtBoundary());
    }
    layout.endLayout();
    return fits;
}

TextStyle CommonTextLabel::shownStyle(int width) const
{
    if (width < 0)
        width = this->width();
    // Without a lower bound, a text or a usable width there is nothing to fit, and the style is
    // returned unchanged.
    if (!_smallest || _text.isEmpty() || width <= 0)
        return _style;
    // The cache is keyed by width alone, so any other input to the fit has to reset it through
    // changed(). It holds one width; asking for another replaces it.
    if (!_fitted || _fitted->first != width) {
        TextStyle style = _style;
        // The size is lowered only if the next step stays at or above the bound. From 16 with a
        // bound of 14.8 it tries 16 and 15.5 and ends at 15, since 14.5 would be too small; 15 is
        // used even if the text still does not fit.
        while (style.fontSize - 0.5 >= *_smallest && !fitsAt(width, style))
            style.fontSize -= 0.5;
        _fitted = std::make_pair(width, style.fontSize);
    }
    TextStyle style = _style;
    style.fontSize = _fitted->second;
    return style;
}

// Alignment moves the lines without changing their breaks or height, so the cached fit and the
// geometry stay valid.
void CommonTextLabel::setAlignment(Qt::Alignment alignment)
{
    _alignment = alignment;
    update();
}

void CommonTextLabel::changed()
{
    _fitted.reset();
    updateGeometry();
    update();
}

// Applies the same wrapping as fitsAt(), but keeps the text of each line and cuts at the line
// limit. An empty text gives an empty list, which callers must handle.
QStringList CommonTextLabel::visibleLines(int width) const
{
    if (width < 0)
        width = this->width();
    QStringList lines;
    if (_text.isEmpty())
        return lines;
    const QFont font = shownStyle(width).font();
    const QString text = prepared(_text);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const int limit = _maxLines.value_or(INT_MAX);
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        if (int(lines.size()) + 1 == limit && line.textStart() + line.textLength() < text.size()) {
            // Last allowed line and more text follows: cut it here.
            QString rest = text.mid(line.textStart());
            // The remainder is elided as a single line, so hard breaks in it turn into spaces.
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines << (_elide ? QFontMetricsF(font).elidedText(rest, Qt::ElideRight, std::max(1, width))
                             : text.mid(line.textStart(), line.textLength()));
            break;
        }
        QString part = text.mid(line.textStart(), line.textLength());
        // The separator belongs to the line it ends and would otherwise be measured and drawn with
        // it.
        part.remove(QChar::LineSeparator);
        lines << part;
        if (int(lines.size()) >= limit)
            break;
    }
    layout.endLayout();
    return lines;
}

// Measures the pieces between successive line-break positions, trimmed because the space after a
// word does not need to fit. It uses the full style size by default, not the shrunken one.
double CommonTextLabel::widestWord(const std::optional<TextStyle>& style) const
{
    const QFontMetricsF fm(style ? style->font() : _style.font());
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, _text);
    double widest = 0;
    qsizetype start = 0;
    while (breaks.toNextBoundary() >= 0) {
        const qsizetype end = breaks.position();
        widest = std::max(widest, fm.horizontalAdvance(_text.mid(start, end - start).trimmed()));
        start = end;
    }
    return widest;
}

// Gives the width at which no line needs to wrap, counting only hard line breaks up to the limit.
// The extra pixel leaves room for rounding, so a label at its hinted width does not wrap its last
// word.
QSize CommonTextLabel::sizeHint() const
{
    const QFontMetricsF fm(_style.font());
    double widest = 0;
    int count = 0;
    for (const QString& line : _text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, fm.horizontalAdvance(line));
        if (++count >= _maxLines.value_or(INT_MAX))
            break;
    }
    if (_text.isEmpty())
        count = 1;
    return QSize(int(std::ceil(widest)) + 1, int(std::ceil(count * lineHeightOf(_style))));
}

QSize CommonTextLabel::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout squeeze the label, which then wraps or cuts its text.
    return QSize(0, int(std::ceil(lineHeightOf(_style))));
}

int CommonTextLabel::heightForWidth(int width) const
{
    // One line at most: the height is that line's whatever the width, with no layout.
    const int lines = _maxLines == 1 ? 1 : std::max<int>(1, int(visibleLines(width).size()));
    // The shown style is taken at the asked width, not the current one, because a layout may ask
    // before it resizes the label.
    return int(std::ceil(lines * lineHeightOf(shownStyle(width))));
}

void CommonTextLabel::paintEvent(QPaintEvent*)
{
    const QStringList lines = visibleLines();
    if (lines.isEmpty())
        return;
    QPainter p(this);
    p.setFont(shownStyle().font());
    p.setPen(_style.color);
    const double lh = lineHeight();
    const double total = lines.size() * lh;
    double y = 0;
    // When the lines are taller than the label, y is negative and the overflow is split between
    // top and bottom.
    if (_alignment & Qt::AlignVCenter)
        y = (height() - total) / 2;
    else if (_alignment & Qt::AlignBottom)
        y = height() - total;
    const QFontMetricsF fm(p.font());
    // Spare line height is shared above and below the glyphs: a line of 24 with a font height of
    // 18 leaves 3 above. A line tighter than the font gives a negative value and moves the glyphs
    // up.
    const double leading = (lh - fm.height()) / 2;
    for (const QString& wrapped : lines) {
        // A wrapped line keeps the space it broke at; the line is placed by its letters, or a
        // centred line that fills the width would start left of the label.
        const QString line = trimmedEnd(wrapped);
        const double lw = fm.horizontalAdvance(line);
        double x = 0;
        if (_alignment & Qt::AlignHCenter)
            x = (width() - lw) / 2;
        else if (_alignment & Qt::AlignRight)
            x = width() - lw;
        // drawText() takes the baseline, hence the added ascent.
        p.drawText(QPointF(x, y + leading + fm.ascent()), line);
        y += lh;
    }
}

#include "moc_CommonTextLabel.cpp"
