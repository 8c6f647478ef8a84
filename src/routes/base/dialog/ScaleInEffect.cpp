/*
 * Paints a widget from a pixmap of itself, shrunk towards its centre, while an animation raises
 * the scale from 0 to 1. start() puts the effect on the widget and ties the animation to it; each
 * tick goes through setScale(), which asks for the repaint that draw() serves. At the end the
 * effect is removed and the widget paints directly again.
 */
#include "routes/base/dialog/ScaleInEffect.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

ScaleInEffect::ScaleInEffect(QObject* parent) : QGraphicsEffect(parent) { }

void ScaleInEffect::setScale(qreal scale)
{
    scale = std::clamp<qreal>(scale, 0, 1);
    if (scale == _scale)
        return;
    _scale = scale;
    update();
}

void ScaleInEffect::draw(QPainter* painter)
{
    if (_scale >= 1) {
        drawSource(painter);
        return;
    }
    if (_scale <= 0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const QRectF area(offset, pixmap.deviceIndependentSize());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling works from the origin, so the centre is moved there and back: in an area 200 wide at
    // scale 0.5, x 0 lands on 50 and x 200 on 150.
    painter->translate(area.center());
    painter->scale(_scale, _scale);
    painter->translate(-area.center());
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

void ScaleInEffect::start(QWidget* widget, int durationMs)
{
    if (!widget || widget->graphicsEffect())
        return;
    auto* effect = new ScaleInEffect;
    widget->setGraphicsEffect(effect); // the widget owns it from here
    // Setting another effect on the widget deletes this one, so the callbacks check guard before
    // using it.
    QPointer<ScaleInEffect> guard(effect);
    QPointer<QWidget> target(widget);
    // The animation belongs to the widget, so closing the widget early ends it too.
    auto* animation = new QVariantAnimation(widget);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(std::max(1, durationMs));
    animation->setEasingCurve(QEasingCurve::Linear);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect, [guard](const QVariant& value) {
        if (guard)
            guard->setScale(value.toReal());
    });
    QObject::connect(animation, &QAbstractAnimation::finished, widget, [guard, target] {
        // Drawing through an effect costs a picture per frame: drop it once fully in.
        if (target && guard && target->graphicsEffect() == guard)
            target->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

#include "moc_ScaleInEffect.cpp"
