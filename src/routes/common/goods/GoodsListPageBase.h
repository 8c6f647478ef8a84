#pragma once
// What the goods list pages share: the category bar (tabs with an overlay panel of
// second-level chips, or the chip bar with a row of second-level chips), the goods query of
// the current category pair, the per-category pages and cache, the pull-to-refresh grid
// with lazily built tiles, and the reloads on a member change and on the goods-list events.
// The cashier pane and the two pickers derive from it and decide taps, tiles and search.
#include "models/GoodsModel.h"
#include "routes/base/BaseNoTitlePage.h"
#include "routes/base/RefreshController.h"
#include "routes/common/GoodsDataController.h"
#include "routes/common/goods/GoodsCategoryHandler.h"
#include "routes/common/goods/GoodsGridView.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class EventSubscription;
class QHBoxLayout;
class QGridLayout;
class SmartRefreshListWidget;

class GoodsListPageBase : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit GoodsListPageBase(int navigatorId, QWidget* parent = nullptr);
    ~GoodsListPageBase() override;

    int navigatorId() const { return _navigatorId; }

    GoodsCategoryHandler& categoryHandler() { return goodsCategoryHandler; }
    GoodsDataController& dataController() { return *mPageSourceController; }
    RefreshControllerPtr refreshController() const { return mRefreshController; }
    SmartRefreshListWidget* refreshList() const { return _list; }
    GoodsGridView* grid() const { return _grid; }
    // Unset, false or true; only true opens the second-level panel.
    std::optional<bool> showSecondLevel() const { return isShowSecondLevel; }
    bool showsGoodsImage() const { return showGoodsImage; }

    // The goods of the category on screen, as cached.
    QList<GoodsBean> currentGoods() const;
    std::optional<qint64> findCurrentCategoryId() const;
    std::optional<qint64> findCurrentChildCategoryId() const;
    QString buildCacheDataKey() const;
    static QString buildCacheDataKeyWithParams(std::optional<qint64> categoryId, std::optional<qint64> childId);
    // The goods query of the current selection and page (every key of GoodsQueryParam).
    virtual Json buildQueryParams() const;

protected:
    // Hooks of the variants.
    virtual GoodsGridSpec gridSpec() const { return GoodsGridSpec{}; }
    // The chip style of the table search by goods: chip bar, a row of chips, a dark grid.
    virtual bool choiceStyle() const { return false; }
    virtual bool listensToRefreshEvent() const { return true; }
    virtual bool followsImageSwitch() const { return true; }
    // Stock tiles show the goods' cost (the stock-in pane); unset: the tile's default.
    virtual std::optional<bool> stockTiles() const { return std::nullopt; }
    virtual QWidget* createGoodsItem(int index);
    virtual void onGoodsTap(const GoodsBean& goods) = 0;
    virtual void onGoodsLongPress(const GoodsBean&) { }
    virtual void onSearchTapped() = 0;
    // The categories as one flat list for the category state; the shop's tree by default.
    // A failure is thrown.
    virtual QCoro::Task<std::vector<GoodsCategoryBean>> queryCategoryList();
    // A strip under the grid (the recognition bar); none by default.
    virtual QWidget* buildBottomWidget() { return nullptr; }

    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override;

    void doQueryGoodsCategory();
    void doQueryGoodsBeans(bool showLoading);
    void refreshGoodsBeans(bool showLoading);
    void onRefreshGoodsBeans();
    void onLoadMoreGoodsBeans();
    // Redraws the grid from the cache of the current key.
    void rebuildGoods();
    void rebuildCategoryBar();

    GoodsCategoryHandler goodsCategoryHandler;
    RefreshControllerPtr mRefreshController;
    std::unique_ptr<GoodsDataController> mPageSourceController;
    bool showGoodsImage = true;
    std::optional<bool> isShowSecondLevel;

private:
    QWidget* buildCategoryListWidget();
    QWidget* buildGoodsListWidget();
    QWidget* buildSecondLevelList();
    // Sets the tabs to the current category, rebuilding them only when the categories changed.
    void refreshCategoryBar();
    void rebuildSecondLevel();
    void onCategorySelected();
    void onMemberLoginChanged();
    void onRefreshEvent(std::optional<qint64> categoryId);
    void onImageSwitchChanged();
    // Shows the cached goods of the current key, or queries them when none are cached.
    void showOrQueryCurrentKey();

    int _navigatorId;
    std::unique_ptr<EventSubscription> _refreshSubscription;
    std::unique_ptr<EventSubscription> _imageSubscription;
    QMetaObject::Connection _memberConnection;
    bool _categoriesQueried = false;

    QHBoxLayout* _tabs = nullptr;
    QWidget* _tabsHost = nullptr;
    SmartRefreshListWidget* _list = nullptr;
    GoodsGridView* _grid = nullptr;
    QWidget* _secondLevel = nullptr; // the overlay panel, or the chip row of the choice style
    QGridLayout* _chips = nullptr;
    QHBoxLayout* _chipRow = nullptr;
};
