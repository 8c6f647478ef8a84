/*
 * Hosts the goods line editor in a centred dialog. The service is created first, then the body
 * that draws it, and loading starts once the dialog is built; later state changes come back
 * through onRefreshState and redraw the body. The result handed to closeWith reaches the caller of
 * edit.
 */
#include "routes/cashier/goods/GoodsInfoDialog.h"

#include "common/DetachedTask.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/cashier/goods/GoodsInfoBody.h"
#include "routes/cashier/goods/GoodsInfoScans.h"
#include "routes/cashier/goods/GoodsInfoService.h"
#include "widgets/SizeAdapter.h"

#include <QVBoxLayout>

GoodsInfoDialog::GoodsInfoDialog(GoodsBean goodsBean, QWidget* parent)
    : BaseCenterDialog(std::nullopt, parent)
    , _goodsBean(std::move(goodsBean))
{
    CashierDialogOpener::initImages();
}

void GoodsInfoDialog::initState()
{
    BaseCenterDialog::initState();
    GoodsInfoService::Host host = GoodsInfoService::hostOf(
        this, [this] { onRefreshState(); }, [this](const QVariant& result) { closeWith(result); });
    // The dialog is the service's parent, so the two are destroyed together.
    _mainService = new GoodsInfoService(std::move(host), true, this);
    _mainService->setUp(_goodsBean);
    // Set after setUp, so that retail mode holds whatever setUp did before.
    _mainService->industryMode = IndustryMode::retail;
    GoodsInfoScans::watch(this);
}

QWidget* GoodsInfoDialog::buildChildWidget()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("goodsInfoBox"));
    SizeAdapter::bindFixedSize(box, kWidth, kHeight);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    _body = _mainService->buildGoodsInfoWidget(kWidth, box);
    layout->addWidget(_body);
    return box;
}

void GoodsInfoDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    startDetached(_mainService->startLoading(), this, QStringLiteral("startLoading"));
}

void GoodsInfoDialog::onRefreshState()
{
    BaseCenterDialog::onRefreshState();
    // There is no body until buildChildWidget has run; a refresh before that has nothing to
    // redraw.
    if (_body)
        _body->rebuild();
}

QCoro::Task<std::optional<GoodsBean>> GoodsInfoDialog::edit(QWidget* context, GoodsBean goods)
{
    auto* dialog = new GoodsInfoDialog(std::move(goods));
    GoodsInfoScans::watch(dialog, context);
    const QVariant result = co_await CashierDialogOpener::showForResult(context, dialog);
    // A dialog closed without a goods as its result counts as cancelled.
    if (result.canConvert<GoodsBean>())
        co_return result.value<GoodsBean>();
    co_return std::nullopt;
}

#include "moc_GoodsInfoDialog.cpp"
