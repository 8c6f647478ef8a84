/*
 * Paints its rectangle in one colour and keeps at most one child in a layout without margins.
 */
#include "routes/base/ColorBox.h"

#include <QPainter>
#include <QVBoxLayout>

ColorBox::ColorBox(const QColor& color, QWidget* parent) : QWidget(parent), _color(color)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ColorBox::setColor(const QColor& color)
{
    _color = color;
    update();
}

void ColorBox::setChild(QWidget* child)
{
    // Setting the same child again must change nothing; otherwise it would be scheduled for
    // deletion and then added back.
    if (child == _child)
        return;
    if (_child)
        _child->deleteLater();
    _child = child;
    if (child)
        layout()->addWidget(child);
}

void ColorBox::paintEvent(QPaintEvent*)
{
    if (_color.alpha() > 0)
        QPainter(this).fillRect(rect(), _color);
}

#include "moc_ColorBox.cpp"
