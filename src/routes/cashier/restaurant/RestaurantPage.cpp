/*
 * Registers the restaurant tab with the home shell through a factory, so no page is built until
 * the shell calls it, and wraps a new table map in the tab's own nested navigator.
 */
#include "routes/cashier/restaurant/RestaurantPage.h"

#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/restaurant/RestaurantTablePage.h"
#include "routes/main/HomePage.h"

RestaurantPage::RestaurantPage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent)
{
    setObjectName(QStringLiteral("RestaurantPage"));
}

void RestaurantPage::install()
{
    HomePage::setPageFactory(kHomeIndex, [] { return new RestaurantPage; });
}

QWidget* RestaurantPage::buildContentWidget()
{
    return NestedRouteNavigator::build(new RestaurantTablePage, kNavigatorId);
}

#include "moc_RestaurantPage.cpp"
