/*
 * Lets the cashier browse goods by category and put them into the stock-in cart. GoodsListPageBase
 * drives the page; the overrides here supply its query, its categories and what a tap or long
 * press does. A tap runs as a detached task that ends in the shared cart's add(). The strip at the
 * bottom follows two switches of NativeStateController and opens the recognition page on the same
 * navigator as this one.
 */
#include "routes/setting/management/StockGoodsListPage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "models/PageModel.h"
#include "models/RecordKit.h"
#include "routes/base/PaneNavigator.h"
#include "routes/cashier/common/CombinedGoodsDialog.h"
#include "routes/cashier/common/GoodsInventoryQueryDialog.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/common/NativeStateController.h"
#include "routes/common/goods/GoodsService.h"
#include "routes/common/goods/RecognitionBar.h"
#include "routes/common/member/MemberController.h"
#include "routes/setting/management/StockAiPageAndroid.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockGoodsSearchPage.h"
#include "routes/setting/management/StockManagementPage.h"

namespace {

constexpr int kStockGoodsPageSize = 20;

} // namespace

StockGoodsListPage::StockGoodsListPage(QWidget* parent)
    : GoodsListPageBase(StockManagementPage::kGoodsNavigatorId, parent)
{
    setObjectName(QStringLiteral("StockGoodsListPage"));
}

Json StockGoodsListPage::buildQueryParams() const
{
    GoodsQueryParam param;
    // The page number is kept under the cache key of the current query, so the controller must be
    // asked with that same key.
    param.page = mPageSourceController->getCurrentPage(buildCacheDataKey());
    param.size = kStockGoodsPageSize;
    param.shopId = Global::getShopId();
    // The chosen second-level category, else the first-level one; -1 or none asks for all.
    std::optional<qint64> category = findCurrentChildCategoryId();
    if (!category)
        category = findCurrentCategoryId();
    // The uncategorized id leaves parentId out. If the second-level choice is that id, the
    // first-level one is not used instead: child 12 under 5 asks for 12, no child asks for 5, and
    // an uncategorized child asks for all.
    if (category && *category != GoodsCategoryHandler::kUncategorizedId)
        param.parentId = category;
    if (MemberController* member = MemberController::current(); member && member->memberInfo())
        param.memberId = member->memberInfo()->id;
    param.systemType = 1;
    param.goodsStatus = 1;
    return toJson(param);
}

// Throws on a failed request, so whoever awaits it can tell a failure from a shop without
// categories, which gives an empty list. An entry that cannot be read is skipped and the others
// are kept.
QCoro::Task<std::vector<GoodsCategoryBean>> StockGoodsListPage::queryCategoryList()
{
    const RequestOutcome outcome = co_await GoodsService::queryCategoryPage();
    if (!outcome.ok)
        throw outcome.error;
    std::vector<GoodsCategoryBean> categories;
    const std::optional<PageModel> page = PageModel::fromJson(outcome.data);
    if (page && page->content)
        for (const Json& item : *page->content)
            if (std::optional<GoodsCategoryBean> category = fromJson<GoodsCategoryBean>(item))
                categories.push_back(std::move(*category));
    co_return categories;
}

void StockGoodsListPage::onGoodsTap(const GoodsBean& goods)
{
    startDetached(addTapped(goods), this, QStringLiteral("stockTap"));
}

// Takes the goods by value: the reference given to onGoodsTap() need not last while a dialog is
// open.
QCoro::Task<> StockGoodsListPage::addTapped(GoodsBean goods)
{
    if (goods.type == 3) {
        QPointer<StockGoodsListPage> self(this);
        const std::optional<bool> confirmed = co_await CombinedGoodsDialog::show(this, goods.id.value_or(0));
        // Closing the dialog without an answer gives no value and counts as a no. If the page is
        // gone by then, nothing is added either.
        if (!self || confirmed != true)
            co_return;
    }
    // The cart belongs to the application and not to this page, and asks for the quantity itself
    // where one is needed.
    co_await StockCartForRetailController::instance()->add(std::move(goods));
}

void StockGoodsListPage::onGoodsLongPress(const GoodsBean& goods)
{
    GoodsInventoryQueryDialog::show(this, goods);
}

void StockGoodsListPage::onSearchTapped()
{
    PaneNavigator::pushIn(this, navigatorId(), new StockGoodsSearchPage);
}

QWidget* StockGoodsListPage::buildBottomWidget()
{
    _recognitionBar = new RecognitionBar([this] { openRecognitionPage(); });
    if (NativeStateController* native = NativeStateController::current()) {
        connect(native, &NativeStateController::aiRecognitionOnChanged, this,
                &StockGoodsListPage::updateRecognitionBar);
        connect(native, &NativeStateController::aiSwitchFlagChanged, this, &StockGoodsListPage::updateRecognitionBar);
    }
    // The signals report only later changes, so the present state has to be applied once here.
    updateRecognitionBar();
    return _recognitionBar;
}

// Both switches must be on; without a native controller the strip is hidden. Either signal leads
// here and both values are read afresh, so the order in which they change does not matter.
void StockGoodsListPage::updateRecognitionBar()
{
    const NativeStateController* native = NativeStateController::current();
    if (_recognitionBar)
        _recognitionBar->setVisible(native && native->aiRecognitionOn() && native->aiSwitchFlag());
}

void StockGoodsListPage::openRecognitionPage()
{
    // The flag is set before the page is pushed, so whatever reads it while the page opens already
    // finds it set.
    if (NativeStateController* native = NativeStateController::current())
        native->stockAiPageEntered = true;
    PaneNavigator::pushIn(this, StockManagementPage::kGoodsNavigatorId, new StockAiPageAndroid, PageTransition::SlideUp,
                          500);
}

#include "moc_StockGoodsListPage.cpp"
