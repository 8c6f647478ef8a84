/*
 * Paints a ring of 12 ticks whose opacities rotate with an endlessly looping animation. Each
 * animation step requests a repaint, and paintEvent() reads the current value to choose the alpha
 * of every tick. The animation starts in the constructor and belongs to the widget, so it ends
 * with it.
 */
#include "widgets/CustomActivityIndicator.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVariantAnimation>

#include <cmath>

namespace {
// Indexed by how many ticks clockwise a tick lies from the active one, so the last entry belongs
// to the tick just behind it.
constexpr int kAlpha[12] = {47, 47, 47, 47, 47, 47, 47, 72, 97, 97, 122, 147};
}

CustomActivityIndicator::CustomActivityIndicator(double radius, bool darkMode, QWidget* parent)
    : QWidget(parent)
    , _radius(radius)
    , _darkMode(darkMode)
    , _animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setRadius(radius);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(1000);
    _animation->setLoopCount(-1);
    connect(_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    _animation->start();
}

void CustomActivityIndicator::setRadius(double radius)
{
    _radius = radius;
    // The widget is a square as wide as the ring, at least one pixel.
    const int side = std::max(1, int(std::lround(2 * radius)));
    setFixedSize(side, side);
    update();
}

bool CustomActivityIndicator::isRunning() const
{
    return _animation->state() == QAbstractAnimation::Running;
}

QColor CustomActivityIndicator::tickColor() const
{
    if (_darkMode)
        return Qt::white;
    // Without dark mode the colour follows the application palette: a window lightness below 128
    // counts as dark.
    const bool darkAppearance = QApplication::palette().color(QPalette::Window).lightness() < 128;
    return darkAppearance ? QColor(0xFFEBEBF5) : QColor(0xFF3C3C44);
}

int CustomActivityIndicator::tickAlpha(int tick, double value)
{
    const int active = int(std::floor(value * 12));
    // The second modulo handles negative differences, since % keeps the sign in C++. At value 0.25
    // the active tick is 3; tick 2 gives -1, then index 11 and alpha 147. Value 1 gives the same
    // picture as 0.
    return kAlpha[(((tick - active) % 12) + 12) % 12];
}

void CustomActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const double value = _animation->currentValue().toDouble();
    const double r = _radius;
    QPainterPath tickPath;
    // The tick points up from the centre: at radius 10 it is 2 wide and runs from -10 to about
    // -4.76, leaving the middle open.
    tickPath.addRoundedRect(QRectF(-r / 10, -r, r / 5, r - r / 2.1), r / 10, r / 10);
    QColor color = tickColor();
    for (int i = 0; i < 12; ++i) {
        color.setAlpha(tickAlpha(i, value));
        p.fillPath(tickPath, color);
        // The rotation accumulates, so tick i is drawn at i * 30 degrees.
        p.rotate(30);
    }
}

#include "moc_CustomActivityIndicator.cpp"
