#include "routes/takeout/TakeOutOrderPage.h"

#include "routes/base/MainPageLeftAndRightContainer.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/main/HomePage.h"
#include "routes/order/page/OrderPage.h"
#include "routes/takeout/TakeOutNewOrderPullWorker.h"
#include "routes/takeout/TakeOutOrderListPage.h"

#include <QTimer>

TakeOutOrderPage::TakeOutOrderPage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent)
{
    setObjectName(QStringLiteral("TakeOutOrderPage"));
    // The home shell shows one tab at a time; this page starts (and with it the worker) as
    // soon as it is in its place, not when the takeout tab is first opened.
    QTimer::singleShot(0, this, [this] { ensurePolished(); });
}

TakeOutOrderPage::~TakeOutOrderPage() = default;

void TakeOutOrderPage::install()
{
    HomePage::setPageFactory(kHomeIndex, [] { return new TakeOutOrderPage; });
}

void TakeOutOrderPage::initState()
{
    BaseKeepAliveWithNoTitlePage::initState();
    _worker = new TakeOutNewOrderPullWorker(this, this);
    _worker->initWorker();
}

void TakeOutOrderPage::dispose()
{
    if (_worker)
        _worker->release();
    BaseKeepAliveWithNoTitlePage::dispose();
}

QWidget* TakeOutOrderPage::buildContentWidget()
{
    auto* list = new TakeOutOrderListPage;
    QWidget* details = NestedRouteNavigator::build(OrderPage::buildEmptyView(), TakeOutOrderListPage::kNavigatorId);
    return new MainPageLeftAndRightContainer(list, details);
}

#include "moc_TakeOutOrderPage.cpp"
