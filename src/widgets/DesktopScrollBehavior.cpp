/*
 * Makes a scroll area draggable with the left mouse button through QScroller, stopping firmly at
 * the ends.
 */
#include "widgets/DesktopScrollBehavior.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

void DesktopScrollBehavior::apply(QAbstractScrollArea* area)
{
    // A null area is ignored.
    if (!area)
        return;
    // The gesture is grabbed on the viewport, the widget that receives the mouse events over the
    // content.
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    // No rubber band beyond the ends, like the lists of a desktop application.
    props.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.0);
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    // scrollerProperties() returned a copy, so the changes take effect only once set back.
    scroller->setScrollerProperties(props);
}
