/*
 * Draws a rounded background bar and, clipped to it, a progress part whose width is the bar's
 * times the percent. The same check guards the constructor and setPercent, so _percent stays
 * within 0 to 1 and the drawing code need not test it. The widget's fixed size is the given size
 * rounded to whole pixels, while the bar keeps the unrounded lengths.
 */
#include "widgets/LinearPercentIndicator.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <stdexcept>

namespace {

constexpr double kEndInset = 10;

// A number as a decimal text that always shows a fraction ("2.0", "1.5").
QString decimalText(double v)
{
    // Seventeen digits tell any two doubles apart, so 1.1 reads 1.1000000000000001. A plain 2
    // becomes "2.0"; infinity, NaN and exponent forms stay as they are.
    QString t = QString::number(v, 'g', 17);
    if (std::isfinite(v) && !t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
        t += QStringLiteral(".0");
    return t;
}

} // namespace

LinearPercentIndicator::LinearPercentIndicator(double percent, double width, double lineHeight, double barRadius,
                                               const QColor& progressColor, const QColor& backgroundColor,
                                               QWidget* parent)
    : QWidget(parent)
    , _width(width)
    , _lineHeight(lineHeight)
    , _barRadius(barRadius)
    , _progressColor(progressColor)
    , _backgroundColor(backgroundColor)
{
    check(percent);
    _percent = percent;
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(std::lround(width)), int(std::lround(lineHeight)));
}

void LinearPercentIndicator::check(double percent)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(percent >= 0.0 && percent <= 1.0))
        throw std::invalid_argument(
            ("Percent value must be a double between 0.0 and 1.0, but it's " + decimalText(percent)).toStdString());
}

void LinearPercentIndicator::setPercent(double percent)
{
    // Checked before anything changes: after a throw the old percent still stands.
    check(percent);
    if (percent == _percent)
        return;
    _percent = percent;
    update();
}

void LinearPercentIndicator::setBarSize(double width, double lineHeight, double barRadius)
{
    _width = width;
    _lineHeight = lineHeight;
    _barRadius = barRadius;
    setFixedSize(int(std::lround(width)), int(std::lround(lineHeight)));
    // Needed when only the radius changes or the size rounds to the same pixels, since
    // setFixedSize then causes no repaint.
    update();
}

QRectF LinearPercentIndicator::barRect() const
{
    // A width of 200 gives a bar from 10 to 190, so at 0.25 the progress is 45 wide. A box of 20
    // or less gives an empty bar.
    return QRectF(kEndInset, 0, std::max(0.0, _width - 2 * kEndInset), _lineHeight);
}

QRectF LinearPercentIndicator::progressRect() const
{
    const QRectF bar = barRect();
    return QRectF(bar.left(), bar.top(), bar.width() * _percent, bar.height());
}

void LinearPercentIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(barRect(), _barRadius, _barRadius);
    p.fillPath(background, _backgroundColor);
    if (_percent == 0.0)
        return; // a zero progress is drawn fully transparent
    // Corner radii shrink to fit a very narrow progress part, which would then stick out of the
    // background's rounder end without this clip.
    p.setClipPath(background);
    QPainterPath progress;
    progress.addRoundedRect(progressRect(), _barRadius, _barRadius);
    p.fillPath(progress, _progressColor);
}

#include "moc_LinearPercentIndicator.cpp"
