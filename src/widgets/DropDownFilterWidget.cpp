/*
 * Lays a darkening backdrop and a growing panel over its parent's area, both driven by one
 * animation. handleTap() is the single switch: it shows the overlay, flips the expanded flag,
 * builds the children when opening and starts or reverses the animation. Each animation step calls
 * placePanel(), which takes the height from heightFactor(). When a closing run finishes, the
 * children are dropped and the overlay hides. The controller's show() and dismiss() end in the
 * same switch.
 */
#include "widgets/DropDownFilterWidget.h"

#include "widgets/SizeAdapter.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
QEasingCurve easeIn()
{
    // The standard ease-in: cubic (0.42, 0) - (1, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}
constexpr double kBackdropOpacity = 0.26;
constexpr double kPanelRadius = 10;

// The panel, clipped with rounded bottom corners.
class DropDownPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Taps on the panel itself never reach the backdrop.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape(), Qt::white);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // Painting rounded corners would not stop children from covering them; the mask clips the
        // children too, and is renewed as the height changes during the animation.
        setMask(shape().toFillPolygon().toPolygon());
    }

private:
    QPainterPath shape() const
    {
        const QRectF r(rect());
        // While the panel is still low the radius shrinks with it: a height of 6 gives 3, so the
        // curves never reach above the top edge.
        const double radius = std::min(kPanelRadius, r.height() / 2);
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - radius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
        path.lineTo(r.left() + radius, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
        path.closeSubpath();
        return path;
    }
};
} // namespace

void DropDownFilterController::show()
{
    // handleTap() toggles, so the state is checked first; otherwise show() on an open panel would
    // close it. The pointer turns null when the widget is deleted.
    if (_state && !_state->isExpanded())
        _state->handleTap();
}

void DropDownFilterController::dismiss()
{
    if (_state && _state->isExpanded())
        _state->handleTap();
}

DropDownFilterWidget::DropDownFilterWidget(std::function<void(bool)> onExpansionChanged, ChildrenBuilder children,
                                           DropDownFilterController* controller, QWidget* parent)
    : QWidget(parent)
    , _onExpansionChanged(std::move(onExpansionChanged))
    , _children(std::move(children))
    , _animation(new QVariantAnimation(this))
    , _panel(new DropDownPanel(this))
{
    // The controller keeps the last attached state; it may outlive the widget or not.
    if (controller)
        controller->_state = this;
    _animation->setDuration(kAnimationMs);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setEasingCurve(easeIn());
    // The animated value is not passed on; placePanel() and the paint code read it back through
    // heightFactor().
    connect(_animation, &QVariantAnimation::valueChanged, this, [this] {
        placePanel();
        update();
    });
    connect(_animation, &QAbstractAnimation::finished, this, [this] {
        // Fully closed: the overlay leaves layout and hit testing.
        if (_animation->direction() == QAbstractAnimation::Backward && !_isExpanded) {
            dropChildren();
            setShowBackdrop(false);
        }
    });
    auto* layout = new QVBoxLayout(_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _panel->hide();
    // It starts hidden, matching _showBackdrop, which setShowBackdrop() compares with before it
    // acts.
    setVisible(false);
}

double DropDownFilterWidget::heightFactor() const
{
    // The value is eased by the animation's curve already.
    return _animation->state() == QAbstractAnimation::Running ? _animation->currentValue().toDouble()
                                                              : (_isExpanded ? 1.0 : 0.0);
}

QColor DropDownFilterWidget::backdropColor() const
{
    // The alpha follows the panel: fully open it is 255 * 0.26, rounded to 66, and at a factor of
    // 0.5 it is 33.
    return QColor(0, 0, 0, int(std::lround(255 * kBackdropOpacity * heightFactor())));
}

bool DropDownFilterWidget::isClosed() const
{
    return !_isExpanded && _animation->state() != QAbstractAnimation::Running;
}

bool DropDownFilterWidget::isAnimating() const
{
    return _animation->state() == QAbstractAnimation::Running;
}

void DropDownFilterWidget::handleTap()
{
    setShowBackdrop(true);
    // The flag names the target state and flips at once, before the animation has moved.
    _isExpanded = !_isExpanded;
    const bool running = _animation->state() == QAbstractAnimation::Running;
    if (_isExpanded) {
        // The children must exist before placePanel() below, since the full height comes from the
        // panel's size hint.
        buildChildren();
        _animation->setDirection(QAbstractAnimation::Forward);
        // A running animation just changes direction and goes on from where it is: closing after
        // 120 ms of opening takes 120 ms. From rest it begins at the end that fits the direction.
        if (!running) {
            _animation->setCurrentTime(0);
            _animation->start();
        }
    } else {
        _animation->setDirection(QAbstractAnimation::Backward);
        if (!running) {
            _animation->setCurrentTime(kAnimationMs);
            _animation->start();
        }
    }
    placePanel();
    update();
    // The callback runs right after the tap, not when the animation ends.
    if (_onExpansionChanged)
        _onExpansionChanged(_isExpanded);
}

void DropDownFilterWidget::buildChildren()
{
    // Reopening during a closing run finds the children still in place and keeps them; after a
    // complete close the builder runs again.
    if (_panel->layout()->count() > 0 || !_children)
        return;
    for (QWidget* child : _children())
        _panel->layout()->addWidget(child);
}

void DropDownFilterWidget::dropChildren()
{
    while (QLayoutItem* item = _panel->layout()->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so the widget is scheduled for
        // deletion separately.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

void DropDownFilterWidget::setShowBackdrop(bool show)
{
    if (_showBackdrop == show)
        return;
    _showBackdrop = show;
    setVisible(show);
    // Raising puts the overlay above its siblings, such as the list it covers.
    if (show)
        raise();
}

void DropDownFilterWidget::placePanel()
{
    // The panel never gets higher than the overlay: a hint of 300 in a height of 200 gives 200,
    // and a factor of 0.5 then gives 100.
    const int full = std::min(height(), _panel->sizeHint().height());
    const int h = int(std::lround(full * heightFactor()));
    _panel->setGeometry(0, 0, width(), h);
    _panel->setVisible(h > 0 && !isClosed());
}

void DropDownFilterWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

void DropDownFilterWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), backdropColor());
}

void DropDownFilterWidget::mousePressEvent(QMouseEvent* event)
{
    _pressed = event->button() == Qt::LeftButton;
    // Accepting the press keeps it from the parent, whichever button was used.
    event->accept();
}

void DropDownFilterWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap on the darkened backdrop closes an open panel.
    const bool tap = _pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    _pressed = false;
    event->accept();
    // A tap while the panel is already closing does nothing, as the flag is false by then.
    if (tap && _isExpanded)
        handleTap();
}

#include "moc_DropDownFilterWidget.cpp"
