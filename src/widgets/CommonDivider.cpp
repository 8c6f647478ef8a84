/*
 * Draws a flat bar that stretches sideways and takes its thickness from a design length through
 * SizeAdapter. Both builders return the same kind of widget and differ in which value the caller
 * may choose, colour or thickness.
 */
#include "widgets/CommonDivider.h"

#include "widgets/SizeAdapter.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

class Divider : public QWidget {
public:
    Divider(double thickness, QColor color, QWidget* parent) : QWidget(parent), _color(color)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The floor of one pixel keeps the line visible when the scaled thickness comes out as 0.
        SizeAdapter::bind(this, [this, thickness] { setFixedHeight(std::max(1, SizeAdapter::w(thickness))); });
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
};

} // namespace

QWidget* CommonDivider::of(std::optional<QColor> color, QWidget* parent)
{
    return new Divider(1, color.value_or(QColor(0xFFE0E0E0)), parent);
}

QWidget* CommonDivider::ofSize(double length, QWidget* parent)
{
    // The length is the bar's thickness, not its horizontal extent.
    return new Divider(length, QColor(0xFFE0E0E0), parent);
}
