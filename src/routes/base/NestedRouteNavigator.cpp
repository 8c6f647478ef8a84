/*
 * Creates a PaneNavigator and pushes child as its first route.
 */
#include "routes/base/NestedRouteNavigator.h"

#include "routes/base/PaneNavigator.h"

PaneNavigator* NestedRouteNavigator::build(QWidget* child, int id, QWidget* parent)
{
    auto* pane = new PaneNavigator(id, parent);
    pane->push(child, QStringLiteral("/"));
    return pane;
}
