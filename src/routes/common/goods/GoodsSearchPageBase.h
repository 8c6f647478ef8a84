#pragma once
// What the goods search pages share: a search text built only by the on-screen keyboard,
// typed searches one at a time with one catch-up for the keys typed meanwhile, the list
// query of pull-down, pull-up and member changes, and the result grid. Opening sends
// nothing. Answers older than the latest request, and answers after the page closed, are
// dropped; a dropped typed-search answer still ends the search and runs the catch-up.
#include "models/GoodsModel.h"
#include "routes/base/BaseNoTitlePage.h"
#include "routes/base/PageSourceController.h"
#include "routes/base/RefreshController.h"
#include "routes/common/goods/GoodsGridView.h"

#include <QList>

#include <memory>

class CommonTextLabel;
class GoodsSearchKeyBoardWidget;
class SmartRefreshListWidget;

class GoodsSearchPageBase : public BaseNoTitlePage {
    Q_OBJECT
public:
    // The keyword of the list query while nothing is typed.
    static constexpr const char* kAllKeyword = "99999999999999999999999";

    explicit GoodsSearchPageBase(int navigatorId, QWidget* parent = nullptr);
    ~GoodsSearchPageBase() override;

    int navigatorId() const { return _navigatorId; }
    QString searchText() const { return _searchText; }
    bool isSearching() const { return _isSearching; }
    const QList<GoodsBean>& goodsList() const { return _goodsList; }
    GoodsSearchKeyBoardWidget* keyboard() const { return _keyboard; }
    SmartRefreshListWidget* refreshList() const { return _list; }
    GoodsGridView* grid() const { return _grid; }
    PageSourceController& paging() { return *mPageSourceController; }

    // The keyboard's actions: a digit or capital letter is appended; delete empties the text.
    void appendKey(const QString& label);
    void clearSearchText();

    // The two requests' parameters.
    virtual Json buildSearchParams(const QString& text) const;
    virtual Json buildListParams() const;

protected:
    virtual GoodsGridSpec gridSpec() const { return GoodsGridSpec{}; }
    virtual bool darkGrid() const { return false; }
    // Heights of grid and keyboard, 48 to this.
    virtual int keyboardShare() const { return 50; }
    virtual QWidget* createGoodsItem(int index) = 0;
    // The keyboard's row; a page may put a panel beside it.
    virtual QWidget* buildKeyboardArea(QWidget* keyboard) { return keyboard; }
    // The grid's place; a page may put something behind the list.
    virtual QWidget* buildGoodsArea(QWidget* list) { return list; }
    // Pulling the grid down; the search pages reload from page 1.
    virtual void onPullDown();
    // The grid shows the goods anew; a page may follow what it shows.
    virtual void goodsRebuilt() { }
    QList<GoodsBean>& mutableGoodsList() { return _goodsList; }
    // A request sent now outdates the answers in flight.
    quint64 beginRequest() { return ++_requestSerial; }
    bool isLatest(quint64 serial) const { return serial == _requestSerial && !isDisposed(); }

    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    QWidget* buildContentWidget() override;

    void doSearchGoodsBeans(const QString& text);
    void doQueryGoodsBeans(bool showLoading);
    void refreshGoodsBeans();
    void rebuildGoods();

private:
    QWidget* buildSearchWidget();
    QWidget* buildGoodsList();
    QWidget* buildKeyBoard();
    void setSearchText(const QString& text);
    void catchUp(const QString& sent);
    void applyPage(const PageModel& page, std::vector<GoodsBean>& goods);

    int _navigatorId;
    QString _searchText;
    bool _isSearching = false;
    QList<GoodsBean> _goodsList;
    quint64 _requestSerial = 0;
    RefreshControllerPtr mRefreshController;
    std::unique_ptr<PageSourceController> mPageSourceController;
    QMetaObject::Connection _memberConnection;

    CommonTextLabel* _text = nullptr;
    QWidget* _clear = nullptr;
    GoodsSearchKeyBoardWidget* _keyboard = nullptr;
    SmartRefreshListWidget* _list = nullptr;
    GoodsGridView* _grid = nullptr;
};
