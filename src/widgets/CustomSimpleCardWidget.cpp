/*
 * Paints a rounded, optionally bordered box and keeps one child inside it, masked to the same
 * corners. The size, border and margin setters store design values and go through applySizes(),
 * which converts them with SizeAdapter, resets the layout margins and recomputes the child's mask.
 * A change of the scale factors takes the same path. The mask depends on the child's geometry as
 * well as the card's, so the card also watches the child through an event filter.
 */
#include "widgets/CustomSimpleCardWidget.h"

#include "widgets/SizeAdapter.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

CustomSimpleCardWidget::CustomSimpleCardWidget(QWidget* child, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setChild(child);
    connect(SizeAdapter::instance(), &SizeAdapter::factorsChanged, this, &CustomSimpleCardWidget::applySizes);
}

void CustomSimpleCardWidget::setChild(QWidget* child)
{
    // Setting the same child again must stop here, or the code below would schedule the child in
    // use for deletion.
    if (_child == child)
        return;
    if (_child) {
        // The old child lives on until the event loop runs deleteLater(), so its events are cut
        // off from the card first.
        _child->removeEventFilter(this);
        _child->deleteLater();
    }
    _child = child;
    if (child) {
        layout()->addWidget(child);
        child->installEventFilter(this);
        updateChildClip();
    }
}

void CustomSimpleCardWidget::setDesignSize(std::optional<double> width, std::optional<double> height)
{
    _width = width;
    _height = height;
    applySizes();
}

void CustomSimpleCardWidget::setRadius(double designRadius)
{
    _radius = designRadius;
    updateChildClip();
    update();
}

void CustomSimpleCardWidget::setColor(const QColor& color)
{
    _color = color;
    update();
}

void CustomSimpleCardWidget::setBorder(const QColor& color, double designWidth)
{
    _borderColor = color;
    _borderWidth = designWidth;
    // The border width is part of the layout margins, so a repaint alone would leave the child in
    // its old place.
    applySizes();
}

void CustomSimpleCardWidget::setOuterMargin(const QMargins& margin)
{
    _margin = margin;
    applySizes();
}

QRectF CustomSimpleCardWidget::boxRect() const
{
    return QRectF(rect().marginsRemoved(_margin));
}

double CustomSimpleCardWidget::scaledRadius() const
{
    return SizeAdapter::width(_radius);
}

void CustomSimpleCardWidget::applySizes()
{
    if (_width)
        setFixedWidth(SizeAdapter::w(*_width) + _margin.left() + _margin.right());
    if (_height)
        setFixedHeight(SizeAdapter::w(*_height) + _margin.top() + _margin.bottom());
    const int b = SizeAdapter::w(_borderWidth);
    // The child sits inside both the outer margin and the border: a margin of 10 and a scaled
    // border of 2 give 12 on that side.
    layout()->setContentsMargins(_margin + QMargins(b, b, b, b));
    updateChildClip();
    update();
}

void CustomSimpleCardWidget::updateChildClip()
{
    if (!_child)
        return;
    // childClipRadius() is virtual, so a negative result from a subclass is treated as no
    // rounding.
    const double r = std::max(0.0, childClipRadius());
    if (r <= 0 || _child->size().isEmpty()) {
        // Clearing matters when the radius drops to 0, since a mask set earlier would go on
        // cutting the corners.
        _child->clearMask();
        return;
    }
    // The mask follows the child, so it is set again whenever the child moves or resizes.
    // Drawn without antialiasing, a pixel is kept when its centre lies inside the corners.
    QPainterPath path;
    // The corners are those of the box, expressed in the child's coordinates. With the box at (0,
    // 0) and the child at (2, 2), the path starts at (-2, -2), so the child loses just what sticks
    // out of the box's corners.
    path.addRoundedRect(boxRect().translated(-QPointF(_child->pos())), r, r);
    QBitmap bitmap(_child->size());
    bitmap.fill(Qt::color0);
    {
        // The painter has to end before the bitmap is turned into a region, hence the inner block.
        QPainter p(&bitmap);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        p.drawPath(path);
    }
    const QRegion region(bitmap);
    if (_child->mask() != region)
        _child->setMask(region);
}

void CustomSimpleCardWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateChildClip();
}

bool CustomSimpleCardWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed; the base class result lets it go on to the child.
    if (watched == _child && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        updateChildClip();
    return QWidget::eventFilter(watched, event);
}

void CustomSimpleCardWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = scaledRadius();
    const double bw = SizeAdapter::width(_borderWidth);
    // A pen is centred on its path, so the path moves in by half the width. A border of 2 is inset
    // by 1 and covers the outermost 2 pixels of the box.
    QRectF box = boxRect().adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    p.fillPath(path, _color);
    if (bw > 0 && _borderColor.alpha() > 0) {
        p.setPen(QPen(_borderColor, bw));
        p.drawPath(path);
    }
}

#include "moc_CustomSimpleCardWidget.cpp"
