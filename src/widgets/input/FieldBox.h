#pragma once
// The scanner key fields' frame: the field takes the keys itself (no input method: they come
// from the scanner or the keypad) around its text view, inside a rounded box, filled, with a
// 1-pixel border whose colour follows the focus.
#include "widgets/SizeAdapter.h"

#include <QHBoxLayout>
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

inline void holdFieldView(QWidget* field, QWidget* view)
{
    field->setFocusPolicy(Qt::StrongFocus);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto* layout = new QHBoxLayout(field);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(view);
}
