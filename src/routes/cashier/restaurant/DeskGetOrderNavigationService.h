#pragma once
// Opens a tapped occupied table: the table alone, its whole joint group (the group's virtual
// table first) or all tables merged with it go into the shop's table cart, and the table cart
// page is pushed on navigator 7004. When that page closes with 1 the owner reloads its list.
// One opening at a time: a tap while an opening runs (group query or open cart) is ignored.
#include "models/desk/DeskModel.h"
#include "models/desk/QueryDeskListParam.h"
#include "routes/base/CommonLoadingProxy.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class DeskShopCartController;

class DeskGetOrderNavigationService : public QObject {
    Q_OBJECT
public:
    // Called with false (no overlay) when the cart opened here closes with 1.
    using RefreshCallback = std::function<void(bool showLoading)>;

    // owner: the page that taps tables (toasts and the navigator 7004 lookup go through it;
    // it also owns this object).
    DeskGetOrderNavigationService(QWidget* owner, DeskShopCartController* shopCartController,
                                  CommonLoadingProxy loadingProxy, RefreshCallback refreshCallback);

    // Opens the cart for the table (isRelation 0), its joint group (1) or its merged group (2);
    // any other join state does nothing. Ignored while another opening runs.
    void setupDeskGetOrder(const DeskModel& desk);
    // True from a tap until the cart opened by it is closed (or the opening failed).
    bool isOpening() const { return _opening; }

    // The cart's table list for a joint group: the virtual table (named after the group's
    // record with isRelation 3, else the member's relationName, else "联台"), then the
    // listed members in server order. None when the group id is missing.
    static std::optional<std::vector<DeskModel>> relationDeskList(const DeskModel& member,
                                                                  const std::vector<DeskModel>& listed);
    // The listed tables whose id is one of spellIds, in server order; a table without a diner
    // count gets its capacity.
    static std::vector<DeskModel> mergeDeskList(const QString& spellIds, const std::vector<DeskModel>& listed);

private:
    QCoro::Task<> run(DeskModel desk);
    QCoro::Task<std::optional<std::vector<DeskModel>>> relationDeskGetOrder(DeskModel desk);
    QCoro::Task<std::optional<std::vector<DeskModel>>> mergeDeskGetOrder(DeskModel desk);
    QCoro::Task<std::optional<std::vector<DeskModel>>> queryDesks(QueryDeskListParam param);
    QCoro::Task<> showOderFood();
    void onRefreshDeskList();
    void showLoading() const { _loadingProxy.showLoading(); }
    void hideLoading() const { _loadingProxy.hideLoading(); }

    QPointer<QWidget> _owner;
    QPointer<DeskShopCartController> _shopCartController;
    CommonLoadingProxy _loadingProxy;
    RefreshCallback _refreshCallback;
    bool _opening = false;
};
