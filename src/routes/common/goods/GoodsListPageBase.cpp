/*
 * Runs a goods list page around one cache key, made from the selected first-level and second-level
 * category. The key picks both the page number sent with a query and the goods the grid draws.
 * When the page has been built, the categories are queried; their answer fills the category state,
 * rebuilds the bars and starts the first goods query. Goods answers go to the data controller
 * under a ticket taken when the query began, and the controller holds rebuildGoods as its callback
 * for redrawing. initState creates both controllers, so it must run before any method that
 * queries, resets or switches goods.
 */
#include "routes/common/goods/GoodsListPageBase.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "eventbus/EventManager.h"
#include "languagepack/Messages.h"
#include "routes/base/SmartRefreshListWidget.h"
#include "routes/base/PageQuery.h"
#include "routes/base/TapArea.h"
#include "routes/base/ToastMan.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/common/goods/GoodsSearchWidgetHandler.h"
#include "routes/common/goods/GoodsService.h"
#include "routes/common/member/MemberController.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"
#include "widgets/WholeItemStrip.h"
#include "widgets/AssetIconWidget.h"
#include "widgets/LayoutClearing.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr qint64 kPageSize = 20;
const QColor kGridGround(0xFFF0F1F5);

// Wraps content in a frameless, transparent scroll area that takes ownership of it through
// setWidget. Both scroll bars start hidden; a caller that needs one turns it on afterwards, as the
// overlay panel does.
QScrollArea* bareScrollArea(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content grow to the viewport, which gives the stretch at the end of a tab or chip
    // row its room.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // setWidget turns the content's own fill on; the bar's colour must show through.
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

GoodsListPageBase::GoodsListPageBase(int navigatorId, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _navigatorId(navigatorId)
{
}

// Defined here because the header only forward-declares EventSubscription, and the unique_ptr
// members need the full type to delete it.
GoodsListPageBase::~GoodsListPageBase() = default;

QColor GoodsListPageBase::customContentBackgroundColor() const
{
    return choiceStyle() ? QColor(Theme::darkBar) : kGridGround;
}

// The refresh controller comes first because the data controller and later the list are built on
// it. The style and event hooks are asked while the page is set up, so a derived class must be
// able to answer them by then.
void GoodsListPageBase::initState()
{
    BaseNoTitlePage::initState();
    mRefreshController = std::make_shared<RefreshController>();
    // Both query callbacks load without the overlay; the last callback redraws the grid from the
    // cache.
    mPageSourceController = std::make_unique<GoodsDataController>(
        mRefreshController, [this] { doQueryGoodsBeans(false); }, [this] { doQueryGoodsBeans(false); },
        [this] { rebuildGoods(); });
    // Without a current member controller no connection is made, and _memberConnection stays
    // empty.
    if (MemberController* member = MemberController::current()) {
        _memberConnection
            = connect(member, &MemberController::isMemberLoginChanged, this, [this](bool) { onMemberLoginChanged(); });
    }
    if (listensToRefreshEvent()) {
        _refreshSubscription
            = std::make_unique<EventSubscription>(EventManager::instance().on<RetailModeRefreshGoodsListEvent>(
                [this](const RetailModeRefreshGoodsListEvent& e) { onRefreshEvent(e.categoryId); }));
    }
    if (followsImageSwitch()) {
        // Read before any tile exists, so the first tiles already get the stored setting. A
        // missing setting counts as true.
        showGoodsImage = SpUtil::getBool(PrefKeys::appSettingShowGoodsImage, true).value_or(true);
        _imageSubscription
            = std::make_unique<EventSubscription>(EventManager::instance().on<ShowGoodsImageStatusChangedEvent>(
                [this](const ShowGoodsImageStatusChangedEvent&) { onImageSwitchChanged(); }));
    }
}

void GoodsListPageBase::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    // The flag keeps a second call from querying the categories again and resetting the selection.
    if (!_categoriesQueried) {
        _categoriesQueried = true;
        doQueryGoodsCategory();
    }
}

// Cuts the member connection and drops both subscriptions before the base class is disposed,
// because their callbacks reach the page through this. Subscriptions that the hooks turned off are
// null, and resetting them does nothing.
void GoodsListPageBase::dispose()
{
    disconnect(_memberConnection);
    _refreshSubscription.reset();
    _imageSubscription.reset();
    BaseNoTitlePage::dispose();
}

// Stacks the category bar, the goods and the optional bottom strip. The choice style gives the
// second-level row its own place in the column; the other style lays the second-level panel over
// the goods.
QWidget* GoodsListPageBase::buildContentWidget()
{
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildCategoryListWidget());
    if (choiceStyle()) {
        column->addWidget(buildSecondLevelList());
        column->addWidget(buildGoodsListWidget(), 1);
    } else {
        // List and panel share cell 0,0, so opening the panel covers the grid instead of pushing
        // it down.
        auto* body = new QWidget(root);
        auto* stack = new QGridLayout(body);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(buildGoodsListWidget(), 0, 0);
        stack->addWidget(buildSecondLevelList(), 0, 0);
        column->addWidget(body, 1);
    }
    if (QWidget* bottom = buildBottomWidget())
        column->addWidget(bottom);
    // Both calls need the widgets made above. Before the categories arrive they leave the bar
    // without tabs and the second level hidden.
    rebuildCategoryBar();
    rebuildSecondLevel();
    return root;
}

QWidget* GoodsListPageBase::buildCategoryListWidget()
{
    auto* bar = new TapArea;
    bar->setFill(QColor(Theme::darkBar));
    bar->setObjectName(QStringLiteral("categoryBar"));
    SizeAdapter::bindFixedHeight(bar, 80);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _tabsHost = new QWidget;
    _tabs = new QHBoxLayout(_tabsHost);
    _tabs->setContentsMargins(0, 0, 0, 0);
    _tabs->setSpacing(0);
    // The bar holds this single stretch until categories come; it keeps the tabs to the left.
    _tabs->addStretch(1);
    QScrollArea* tabs = bareScrollArea(_tabsHost, bar);
    wholeitemstrip::keepItemsWhole(tabs, _tabsHost);
    // The tabs take all spare width, so the search button keeps its fixed size at the right end.
    row->addWidget(tabs, 1);

    auto* search = new TapArea([this] { onSearchTapped(); }, bar);
    search->setObjectName(QStringLiteral("searchButton"));
    search->setCursor(Qt::PointingHandCursor);
    SizeAdapter::bindFixedSize(search, 90, 80);
    auto* icon = new QHBoxLayout(search);
    icon->setContentsMargins(0, 0, 0, 0);
    icon->addWidget(new AssetIconWidget(QStringLiteral("images/icon_cashier_search.png"), 24, Qt::white, {}, search), 0,
                    Qt::AlignCenter);
    row->addWidget(search);
    return bar;
}

QWidget* GoodsListPageBase::buildGoodsListWidget()
{
    // The grid must exist before the list that wraps it. It asks for tiles by index, and
    // createGoodsItem looks each index up in the cache at that moment.
    _grid = new GoodsGridView(gridSpec(), [this](int index) { return createGoodsItem(index); });
    _list = new SmartRefreshListWidget(
        mRefreshController, [this] { onLoadMoreGoodsBeans(); }, [this] { onRefreshGoodsBeans(); }, _grid);
    _list->setObjectName(QStringLiteral("goodsList"));
    return _list;
}

// Builds one of two forms and stores its outer widget in _secondLevel, which rebuildSecondLevel
// shows or hides. The choice style sets only _chipRow and the overlay sets only _chips, so code
// using either must check the style first.
QWidget* GoodsListPageBase::buildSecondLevelList()
{
    if (choiceStyle()) {
        // A white row of chips under the bar, present only while the category has children.
        auto* row = new TapArea;
        row->setFill(Qt::white);
        row->setObjectName(QStringLiteral("secondLevelRow"));
        SizeAdapter::bindFixedHeight(row, 80);
        auto* host = new QWidget;
        _chipRow = new QHBoxLayout(host);
        _chipRow->setContentsMargins(0, 0, 0, 0);
        _chipRow->setSpacing(0);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        QScrollArea* chips = bareScrollArea(host, row);
        wholeitemstrip::keepItemsWhole(chips, host);
        layout->addWidget(chips);
        _secondLevel = row;
        return row;
    }
    // The overlay: a white panel of chips over the grid and a dim layer that closes it.
    auto* overlay = new QWidget;
    overlay->setObjectName(QStringLiteral("secondLevelPanel"));
    auto* column = new QVBoxLayout(overlay);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* panel = new QWidget(overlay);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("background: white; border-bottom-left-radius: %1px; "
                                        "border-bottom-right-radius: %1px;")
                             .arg(SizeAdapter::w(10)));
    SizeAdapter::bindFixedHeight(panel, 272);
    auto* chipsHost = new QWidget;
    _chips = new QGridLayout(chipsHost);
    _chips->setContentsMargins(SizeAdapter::w(16), SizeAdapter::w(16), SizeAdapter::w(16), SizeAdapter::w(16));
    _chips->setSpacing(SizeAdapter::w(16));
    _chips->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = bareScrollArea(chipsHost, panel);
    // The panel has a fixed height, so a long set of chips needs a visible way to scroll.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    panelLayout->addWidget(scroll);
    column->addWidget(panel);
    // Stores false rather than clearing the value: the next toggle from the tab then gives true
    // and opens the panel again.
    auto* dim = new TapArea([this] {
        isShowSecondLevel = false;
        rebuildSecondLevel();
    });
    dim->setObjectName(QStringLiteral("secondLevelDim"));
    dim->setFill(QColor(0, 0, 0, 110));
    // Takes the height left below the panel, so a tap anywhere there closes it.
    column->addWidget(dim, 1);
    _secondLevel = overlay;
    return overlay;
}

// Replaces all tabs with new ones for the present categories and selection. It also runs from a
// tab's own tap callback, so the old tabs must not be destroyed on the spot.
void GoodsListPageBase::rebuildCategoryBar()
{
    if (!_tabs)
        return;
    clearLayoutLater(_tabs);
    GoodsCategoryHandler& handler = goodsCategoryHandler;
    for (int i = 0; i < handler.getOneLevelCount(); ++i) {
        QWidget* tab = nullptr;
        if (choiceStyle()) {
            const bool selected = handler.oneLevelBeans[std::size_t(i)].id == handler.currentId();
            tab = GoodsSearchWidgetHandler::buildOneLevelItemWidget(handler.oneLevelBeans[std::size_t(i)], selected,
                                                                    [this, i] {
                                                                        // The selection has to change first, since the two
                                                                        // rebuilds and the cache key read it. Unlike the
                                                                        // other style, a tap here resets the category's data
                                                                        // and queries it again with the overlay, even if
                                                                        // goods were cached.
                                                                        goodsCategoryHandler.selectOneLevel(i);
                                                                        rebuildCategoryBar();
                                                                        rebuildSecondLevel();
                                                                        refreshGoodsBeans(true);
                                                                    });
        } else {
            tab = handler.buildOneLevelItemWidget(
                i, [this] { onCategorySelected(); },
                [this] {
                    // An unset value counts as true here. The first toggle after
                    // onCategorySelected therefore stores false and leaves the panel closed, and
                    // the next stores true and opens it. A category without children leaves the
                    // value as it is.
                    if (goodsCategoryHandler.getSecondLevelCount() > 0)
                        isShowSecondLevel = !isShowSecondLevel.value_or(true);
                    refreshCategoryBar();
                    rebuildSecondLevel();
                });
        }
        _tabs->addWidget(tab);
    }
    // refreshCategoryBar relies on exactly one stretch standing after the tabs.
    _tabs->addStretch(1);
}

void GoodsListPageBase::refreshCategoryBar()
{
    // A tap changes only which tab is current: the tabs are set in place while they are still
    // the tabs of the categories.
    GoodsCategoryHandler& handler = goodsCategoryHandler;
    // Three tabs and the stretch count as 4 items, giving 3. Without a bar the result is -1, which
    // matches no category count and leads to rebuildCategoryBar, which then returns at once.
    const int tabs = _tabs ? _tabs->count() - 1 : -1; // the stretch at the end
    bool inPlace = tabs == handler.getOneLevelCount();
    // The first tab that can't be updated ends the loop, and the whole bar is rebuilt, including
    // tabs already set.
    for (int i = 0; inPlace && i < tabs; ++i)
        inPlace = handler.updateOneLevelItemWidget(_tabs->itemAt(i)->widget(), i);
    if (!inPlace)
        rebuildCategoryBar();
}

// Brings the second level in line with the category state and isShowSecondLevel. The choice style
// ignores that value and shows its row whenever there are children.
void GoodsListPageBase::rebuildSecondLevel()
{
    if (!_secondLevel)
        return;
    GoodsCategoryHandler& handler = goodsCategoryHandler;
    if (choiceStyle()) {
        clearLayoutLater(_chipRow);
        for (int i = 0; i < handler.getSecondLevelCount(); ++i) {
            const bool selected = handler.childBeans[std::size_t(i)].id == handler.currentChildId();
            _chipRow->addWidget(GoodsSearchWidgetHandler::buildSecondLevelItemWidget(
                handler.childBeans[std::size_t(i)], selected, [this, i] {
                    // As with the tabs, the selection changes before the row is redrawn and the
                    // goods are queried, because both read it.
                    goodsCategoryHandler.selectSecondLevel(i);
                    rebuildSecondLevel();
                    refreshGoodsBeans(true);
                }));
        }
        _chipRow->addStretch(1);
        _secondLevel->setVisible(handler.getSecondLevelCount() > 0);
        return;
    }
    // Unset and false both mean closed.
    const bool open = isShowSecondLevel == true;
    // Chips are built only on opening; a closed panel keeps its old ones, hidden, until it opens
    // again and they are replaced.
    if (open) {
        clearLayoutLater(_chips);
        for (int i = 0; i < handler.getSecondLevelCount(); ++i) {
            // The first callback shows the goods of the new category pair, the second closes the
            // panel.
            QWidget* chip = handler.buildSecondLevelItemWidget(
                i, [this] { showOrQueryCurrentKey(); },
                [this] {
                    isShowSecondLevel = false;
                    rebuildSecondLevel();
                });
            // Six chips to a row: index 7 lands in row 1, column 1.
            _chips->addWidget(chip, i / 6, i % 6);
        }
    }
    _secondLevel->setVisible(open);
    // The panel shares its cell with the list, so it is lifted above it each time it opens.
    if (open)
        _secondLevel->raise();
}

void GoodsListPageBase::onCategorySelected()
{
    // A newly selected category starts with the panel value unset, whatever the former one had.
    isShowSecondLevel.reset();
    showOrQueryCurrentKey();
}

void GoodsListPageBase::showOrQueryCurrentKey()
{
    const QString key = buildCacheDataKey();
    // True means the key's goods can be drawn from the cache without a query.
    if (mPageSourceController->switchTo(key)) {
        rebuildGoods();
        return;
    }
    // Draws the new key before its query starts, so the former category's goods don't stay on
    // screen while the answer is awaited.
    rebuildGoods();
    doQueryGoodsBeans(false);
}

// Gives an empty list before initState has made the controller, and also for a key that has no
// cached goods.
QList<GoodsBean> GoodsListPageBase::currentGoods() const
{
    return mPageSourceController ? mPageSourceController->goodsCache.value(buildCacheDataKey()) : QList<GoodsBean>{};
}

// With nothing selected this gives the uncategorized id, so the result holds a value in every case
// and the cache key has a category part.
std::optional<qint64> GoodsListPageBase::findCurrentCategoryId() const
{
    return goodsCategoryHandler.currentId().value_or(GoodsCategoryHandler::kUncategorizedId);
}

std::optional<qint64> GoodsListPageBase::findCurrentChildCategoryId() const
{
    return goodsCategoryHandler.currentChildId();
}

// Derived from the selection on each call, so a caller that changes the selection must do so
// before asking for the key.
QString GoodsListPageBase::buildCacheDataKey() const
{
    return buildCacheDataKeyWithParams(findCurrentCategoryId(), findCurrentChildCategoryId());
}

QString GoodsListPageBase::buildCacheDataKeyWithParams(std::optional<qint64> categoryId, std::optional<qint64> childId)
{
    return GoodsDataController::buildCacheValue(categoryId, childId);
}

// Needs the data controller, which supplies the page number for the current key. Everything else
// is read from the selection, shop and member at the time of the call.
Json GoodsListPageBase::buildQueryParams() const
{
    GoodsQueryParam param;
    param.page = mPageSourceController->getCurrentPage(buildCacheDataKey());
    param.size = kPageSize;
    param.shopId = Global::getShopId();
    const std::optional<qint64> category = findCurrentCategoryId();
    // The uncategorized id is local to the page and isn't sent as a parent. It leaves parentId and
    // childId unset and so makes isNotCategory true; a category with id 12 sends parentId 12 and
    // makes it false.
    if (category && *category != GoodsCategoryHandler::kUncategorizedId) {
        param.parentId = category;
        param.childId = findCurrentChildCategoryId();
    }
    param.isNotCategory = !param.parentId.has_value();
    // Without a logged-in member's data, memberId stays unset.
    if (MemberController* member = MemberController::current(); member && member->memberInfo())
        param.memberId = member->memberInfo()->id;
    param.systemType = 1;
    param.goodsStatusList = std::vector<qint64>{1, 3};
    return toJson(param);
}

QCoro::Task<std::vector<GoodsCategoryBean>> GoodsListPageBase::queryCategoryList()
{
    const std::vector<GoodsCategoryBean> tree = co_await GoodsService::queryCategoryTree();
    co_return GoodsCategoryHandler::flattenTree(tree, Messages::text("str_goods_uncategorized"));
}

void GoodsListPageBase::doQueryGoodsCategory()
{
    auto query = [this] { return queryCategoryList(); };
    std::function<void(GoodsListPageBase*, std::vector<GoodsCategoryBean>)> take
        = [](GoodsListPageBase* self, std::vector<GoodsCategoryBean> categories) {
              GoodsCategoryHandler& handler = self->goodsCategoryHandler;
              // Clearing first makes a repeated query replace the categories instead of adding to
              // them.
              handler.clear();
              for (GoodsCategoryBean& category : categories)
                  handler.add(std::move(category));
              // Filtering comes before the rebuilds, because the tab and chip callbacks keep
              // positions in the resulting lists.
              handler.filter();
              self->rebuildCategoryBar();
              self->rebuildSecondLevel();
              self->refreshGoodsBeans(true);
          };
    runPageQuery(this, std::move(query), std::move(take), QStringLiteral("doQueryGoodsCategory"));
}

// Fixes the ticket and the parameters together when the query starts, so both describe the same
// category even if the user picks another before the answer comes.
void GoodsListPageBase::doQueryGoodsBeans(bool withOverlay)
{
    const GoodsDataController::Ticket ticket = mPageSourceController->ticket(buildCacheDataKey());
    // The parameters are moved out when the query runs, so this callable is good for one run.
    auto query = [params = buildQueryParams()]() mutable { return GoodsService::queryGoodsPage(std::move(params)); };
    std::function<void(GoodsListPageBase*, GoodsService::GoodsPage)> take
        = [ticket](GoodsListPageBase* self, GoodsService::GoodsPage answer) {
              const QList<GoodsBean> goods(answer.goods.begin(), answer.goods.end());
              // The answer carries its own request's ticket, so it is stored by that and not by
              // the category now on screen.
              self->mPageSourceController->onGoodsPageLoaded(ticket, answer.page, goods);
          };
    // A failure is booked on the request's own key, not on the category shown now.
    std::function<void(GoodsListPageBase*)> failed
        = [ticket](GoodsListPageBase* self) { self->mPageSourceController->onGoodsPageFailed(ticket); };
    runPageQuery(this, std::move(query), std::move(take), QStringLiteral("doQueryGoodsBeans"), withOverlay,
                 std::move(failed));
}

// The reset must precede the query, which reads its page number and ticket from the controller.
void GoodsListPageBase::refreshGoodsBeans(bool showLoading)
{
    mPageSourceController->resetData(buildCacheDataKey());
    doQueryGoodsBeans(showLoading);
}

// Hands the pull to the data controller, which holds the query callbacks given to it in initState;
// onLoadMoreGoodsBeans does the same for the next page.
void GoodsListPageBase::onRefreshGoodsBeans()
{
    mPageSourceController->onRefresh(buildCacheDataKey());
}

void GoodsListPageBase::onLoadMoreGoodsBeans()
{
    mPageSourceController->onLoadMore(buildCacheDataKey());
}

void GoodsListPageBase::rebuildGoods()
{
    // Answers and member changes may arrive before the grid is built; they then change only the
    // cache.
    if (_grid)
        _grid->showSet(buildCacheDataKey(), currentGoods());
}

QWidget* GoodsListPageBase::createGoodsItem(int index)
{
    const QList<GoodsBean> goods = currentGoods();
    // The cache may have shrunk since the grid asked for this index, so an index outside it gives
    // no tile.
    if (index < 0 || index >= goods.size())
        return nullptr;
    const GoodsBean& bean = goods.at(index);
    // The handlers hold a guarded pointer to the page and a copy of the goods, so a tap acts on
    // what the tile was built from, even after the cache is replaced.
    QPointer<GoodsListPageBase> self(this);
    auto tap = [self, bean] {
        if (self)
            self->onGoodsTap(bean);
    };
    auto longPress = [self, bean] {
        if (self)
            self->onGoodsLongPress(bean);
    };
    // A page that doesn't follow the switch passes no value instead of forcing true or false.
    const std::optional<bool> showImage = followsImageSwitch() ? std::optional<bool>(showGoodsImage) : std::nullopt;
    return new GoodsItemBuilder(bean, tap, longPress, stockTiles(), showImage);
}

void GoodsListPageBase::onMemberLoginChanged()
{
    // Prices follow the member: every cached list is stale.
    mPageSourceController->clearAll();
    // Draws the emptied cache at once, so prices of the former member disappear before the new
    // query is answered.
    rebuildGoods();
    refreshGoodsBeans(true);
}

void GoodsListPageBase::onRefreshEvent(std::optional<qint64> categoryId)
{
    // The controller weighs the event's category against the selected one. On true, the refresh
    // goes through the refresh controller that the list also uses.
    if (mPageSourceController->onRefreshGoodsListEvent(categoryId, goodsCategoryHandler.currentId()))
        mRefreshController->callRefresh();
}

void GoodsListPageBase::onImageSwitchChanged()
{
    showGoodsImage = SpUtil::getBool(PrefKeys::appSettingShowGoodsImage, true).value_or(true);
    if (!_grid)
        return;
    // Only tiles already built need this; later ones take the flag in createGoodsItem. Tiles must
    // stay direct children of the grid to be found here.
    for (auto* tile : _grid->findChildren<GoodsItemBuilder*>(QString(), Qt::FindDirectChildrenOnly))
        tile->setShowImage(showGoodsImage);
}

#include "moc_GoodsListPageBase.cpp"
