#include "widgets/SelectionDrawing.h"

#include "widgets/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kUncheckedGray(0xFFC8C8C8);

void drawHook(QPainter& p, const QRectF& box)
{
    // The line is a tenth of the box's width but at least 1.5: a width of 20 gives 2, a width of
    // 12 still gives 1.5.
    p.setPen(QPen(Qt::white, std::max(1.5, box.width() / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath hook;
    hook.moveTo(box.left() + box.width() * 0.27, box.top() + box.height() * 0.52);
    hook.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.68);
    hook.lineTo(box.left() + box.width() * 0.74, box.top() + box.height() * 0.36);
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
}
} // namespace

std::optional<QColor> SelectionDrawing::tint(SelectionShape shape, bool)
{
    // Circle takes the primary colour in both states; the other shapes get no tint.
    if (shape == SelectionShape::Circle)
        return QColor(Theme::primary);
    return std::nullopt;
}

AssetIconWidget::Fallback SelectionDrawing::fallback(SelectionShape shape, bool selected)
{
    // Shape and state are captured by value, so a change of state needs a new closure.
    return [shape, selected](QPainter& p, const QRectF& box) {
        const double stroke = std::max(1.0, box.width() / 14);
        // A pen paints half its width outside the path, so the inset keeps the outline within the
        // box. A box 28 wide has a stroke of 2 and an inner width of 24.
        const QRectF inner = box.adjusted(stroke, stroke, -stroke, -stroke);
        switch (shape) {
        case SelectionShape::Circle:
            p.setPen(QPen(QColor(Theme::primary), stroke));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(inner);
            if (selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(Theme::primary));
                // These are radii, so the dot spans 56% of the ring's width.
                p.drawEllipse(inner.center(), inner.width() * 0.28, inner.height() * 0.28);
            }
            break;
        case SelectionShape::CircleHook:
            if (selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(Theme::primary));
                p.drawEllipse(inner);
                drawHook(p, inner);
            } else {
                p.setPen(QPen(kUncheckedGray, stroke));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(inner);
            }
            break;
        case SelectionShape::Square: {
            const double r = inner.width() / 6;
            if (selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(Theme::primary));
                p.drawRoundedRect(inner, r, r);
                drawHook(p, inner);
            } else {
                p.setPen(QPen(kUncheckedGray, stroke));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(inner, r, r);
            }
            break;
        }
        }
    };
}
