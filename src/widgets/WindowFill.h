#pragma once
// Fills a widget's background with one colour through its palette (no style sheet, so the
// children keep theirs).
#include <QColor>
#include <QPalette>
#include <QWidget>

inline QWidget* fillWindow(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    return widget;
}
