/*
 * Draws an on/off pill and turns a left-button tap on it into a request for the opposite value.
 * The release handler passes that value to the callback and leaves the stored value alone; the
 * knob changes side when setValue() is called. Painting and hit testing both use pillRect(), so
 * the area that reacts is the one drawn, not the whole taller widget.
 */
#include "widgets/CustomSwitch.h"

#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

CustomSwitch::CustomSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent)
    , _value(value)
    , _onChanged(std::move(onChanged))
    , _animation(new QVariantAnimation(this))
{
    _animation->setDuration(kAnimationMs);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    // The animation only drives repaints; the knob's side comes from the value.
    connect(_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setCursor(Qt::PointingHandCursor);
    SizeAdapter::bind(this, [this] { setFixedSize(SizeAdapter::w(42), SizeAdapter::w(80)); });
}

void CustomSwitch::setValue(bool value)
{
    // The callback is not run from here, so an owner can call this from inside the callback
    // without a loop.
    if (_value == value)
        return;
    _value = value;
    update();
}

QRectF CustomSwitch::pillRect() const
{
    const double w = SizeAdapter::width(42);
    const double h = SizeAdapter::width(22);
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

QRectF CustomSwitch::knobRect() const
{
    // The inset of 1 keeps the knob off the pill's outline.
    const QRectF pill = pillRect().adjusted(1, 1, -1, -1);
    // At a scale of 1 the pill is 42 x 22 and its inside 40 x 20, so the knob is 20 across,
    // starting at x = 1 when off and 21 when on. At 0.5 the inside is 9 high, which wins over 10.
    const double d = std::min(SizeAdapter::width(20), pill.height());
    const double x = _value ? pill.right() - d : pill.left();
    return QRectF(x, pill.center().y() - d / 2, d, d);
}

void CustomSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    // Half the height caps the radius, so a pill 22 high gets 11 and fully round ends.
    const double r = std::min(20.0, pillRect().height() / 2);
    pill.addRoundedRect(pillRect(), r, r);
    p.fillPath(pill, Qt::white);
    p.setPen(QPen(QColor(0xFFE6E6E6), 1));
    p.drawPath(pill);
    QPainterPath knob;
    knob.addEllipse(knobRect());
    p.fillPath(knob, QColor(Theme::primary));
}

void CustomSwitch::mousePressEvent(QMouseEvent* event)
{
    _pressed = event->button() == Qt::LeftButton && pillRect().contains(event->position());
    // A press beside the pill is left unaccepted, so it can go on to the parent.
    event->setAccepted(_pressed);
}

void CustomSwitch::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a quick pair as a double click; treating it as a press lets
    // both taps count.
    mousePressEvent(event);
}

void CustomSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = _pressed && event->button() == Qt::LeftButton && pillRect().contains(event->position());
    _pressed = false;
    if (!tap) {
        event->ignore();
        return;
    }
    event->accept();
    const bool next = !_value;
    // Calling start() on a running animation has no effect, so it is stopped first to restart on a
    // quick second tap.
    _animation->stop();
    _animation->setDirection(_value ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
    _animation->start();
    // The callback comes last because it may call setValue(), and the direction above is chosen
    // from the old value.
    if (_onChanged)
        _onChanged(next);
}

#include "moc_CustomSwitch.cpp"
