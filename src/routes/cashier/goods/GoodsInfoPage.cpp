/*
 * Shows the goods line editor as a dialog page and lets the caller await the edited goods. open()
 * creates the page, shows it on the root navigator and waits for the route's result. The page's
 * own steps share _mainService: initState() must create it before buildContentWidget() asks it for
 * the body and onBuildFinish() starts its loading. The service reaches back through two callbacks,
 * one to refresh the page and one to close it with a result.
 */
#include "routes/cashier/goods/GoodsInfoPage.h"

#include "common/DetachedTask.h"
#include "routes/base/HalfSizeDividerScreen.h"
#include "routes/base/Navigator.h"
#include "routes/base/Route.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/goods/GoodsInfoBody.h"
#include "routes/cashier/goods/GoodsInfoScans.h"
#include "routes/cashier/goods/GoodsInfoService.h"

GoodsInfoPage::GoodsInfoPage(IndustryMode industryMode, GoodsBean goodsBean, std::optional<bool> isQueryGoodsInfo,
                             QWidget* parent)
    : BaseNoTitlePage(parent)
    , _industryMode(industryMode)
    , _goodsBean(std::move(goodsBean))
    , _isQueryGoodsInfo(isQueryGoodsInfo)
{
    CashierDialogOpener::initImages();
}

void GoodsInfoPage::initState()
{
    BaseNoTitlePage::initState();
    GoodsInfoService::Host host = GoodsInfoService::hostOf(
        this, [this] { onRefreshState(); }, [this](const QVariant& result) { closeWith(result); });
    _mainService = new GoodsInfoService(std::move(host), false, this);
    _mainService->setUp(_goodsBean);
    _mainService->isQueryGoodsInfo = _isQueryGoodsInfo.value_or(false);
    _mainService->industryMode = _industryMode;
    GoodsInfoScans::watch(this);
}

QWidget* GoodsInfoPage::buildContentWidget()
{
    _body = _mainService->buildGoodsInfoWidget(kBodyWidth);
    // The screen keeps this callback, so the guarded pointer turns a late call into nothing once
    // the page is gone.
    QPointer<GoodsInfoPage> self(this);
    auto* screen = new HalfSizeDividerScreen(_body, std::nullopt, [self] {
        if (self)
            self->closeWith(QVariant());
    });
    screen->setObjectName(QStringLiteral("goodsInfoScreen"));
    return screen;
}

void GoodsInfoPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    // Started detached, so this method returns without waiting for the loading to end.
    startDetached(_mainService->startLoading(), this, QStringLiteral("startLoading"));
}

void GoodsInfoPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    // A refresh may come before buildContentWidget() has made the body.
    if (_body)
        _body->rebuild();
}

void GoodsInfoPage::closeWith(const QVariant& result)
{
    Navigator* nav = Navigator::of(this);
    Route* route = Navigator::routeOf(this);
    if (!nav || !route)
        return;
    // pop() takes the top route, so with another route above this page it would close the wrong
    // one. In that case this page's route is removed by itself and the result is not passed on.
    if (nav->topRoute() == route)
        nav->pop(result);
    else
        nav->removeRoute(route);
}

QCoro::Task<std::optional<GoodsBean>> GoodsInfoPage::open(QWidget* context, IndustryMode industryMode,
                                                          GoodsBean goodsBean, std::optional<bool> isQueryGoodsInfo)
{
    auto* page = new GoodsInfoPage(industryMode, std::move(goodsBean), isQueryGoodsInfo);
    GoodsInfoScans::watch(page, context);
    Navigator* root = CashierDialogOpener::rootNavigatorFor(context);
    if (!root) {
        // The page was never shown, so no route has taken it over and it must be deleted here.
        delete page;
        co_return std::nullopt;
    }
    // The panel dims the screen itself and handles taps beside it.
    QPointer<Route> route = root->showDialog(page, false, Qt::transparent);
    const QVariant result = co_await Route::result(route);
    // A cancel closes with an empty QVariant, which does not convert to GoodsBean and so ends as
    // std::nullopt.
    if (result.canConvert<GoodsBean>())
        co_return result.value<GoodsBean>();
    co_return std::nullopt;
}

#include "moc_GoodsInfoPage.cpp"
