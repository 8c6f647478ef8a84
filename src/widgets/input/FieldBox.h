#pragma once
// The rounded box behind the scanner key fields: filled, with a 1-pixel border whose
// colour follows the focus.
#include "widgets/SizeAdapter.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

inline void paintFieldBox(QWidget* field, double designRadius, const QColor& background, const QColor& border)
{
    QPainter p(field);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = SizeAdapter::width(designRadius);
    const QRectF box = QRectF(field->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, background);
    p.setPen(QPen(border, 1));
    p.drawPath(path);
}
