/*
 * Turns a tap on a table into an open table cart. setupDeskGetOrder starts run(), which gets the
 * table list by isRelation: the tapped table as it is, or a list asked for through queryDesks and
 * then shaped by relationDeskList or mergeDeskList. The cart controller gets that list before the
 * cart page is pushed, and the page's result is awaited last. An empty optional on the way ends
 * the opening. The service may be destroyed during an await, so its members are touched afterwards
 * only when a QPointer to it still holds.
 */
#include "routes/cashier/restaurant/DeskGetOrderNavigationService.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/Route.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "utils/MLog.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

namespace {

// queryDesks asks for page 1 alone, so this is also the largest group the cart asks for.
constexpr qint64 kGroupPageSize = 40;

// Frees the service for the next tap however the opening ends.
class OpeningScope {
public:
    // release must hold a function: the destructor calls it unchecked, and an empty std::function
    // would throw there.
    explicit OpeningScope(std::function<void()> release) : _release(std::move(release)) { }
    ~OpeningScope() { _release(); }
    // A copy would release a second time, and the first release would free the service while the
    // opening still runs.
    OpeningScope(const OpeningScope&) = delete;
    OpeningScope& operator=(const OpeningScope&) = delete;

private:
    std::function<void()> _release;
};

} // namespace

DeskGetOrderNavigationService::DeskGetOrderNavigationService(QWidget* owner, DeskShopCartController* shopCartController,
                                                             CommonLoadingProxy loadingProxy,
                                                             RefreshCallback refreshCallback)
    : QObject(owner)
    , _owner(owner)
    , _shopCartController(shopCartController)
    , _loadingProxy(std::move(loadingProxy))
    , _refreshCallback(std::move(refreshCallback))
{
}

void DeskGetOrderNavigationService::setupDeskGetOrder(const DeskModel& desk)
{
    // A missing isRelation becomes -1 and fails the range check, so it is ignored like state 3.
    const qint64 relation = desk.isRelation.value_or(-1);
    if (_opening || relation < 0 || relation > 2)
        return;
    // Set before run() starts, because run() itself clears it at its end. Set afterwards, a run
    // that ends without waiting would leave it true for good.
    _opening = true;
    startDetached(run(desk), this, QStringLiteral("setupDeskGetOrder"));
}

// The table is taken by value: the coroutine outlives the caller's reference once it waits for the
// server.
QCoro::Task<> DeskGetOrderNavigationService::run(DeskModel desk)
{
    QPointer<DeskGetOrderNavigationService> self(this);
    // Lives in the coroutine's frame, so each co_return and an exception release the flag alike.
    // It holds a QPointer because the service may be gone by then.
    const OpeningScope scope([self] {
        if (self)
            self->_opening = false;
    });
    std::optional<std::vector<DeskModel>> tables;
    switch (desk.isRelation.value_or(-1)) {
    case 0: tables = std::vector<DeskModel>{desk}; break;
    case 1: tables = co_await relationDeskGetOrder(desk); break;
    case 2: tables = co_await mergeDeskGetOrder(desk); break;
    default: break;
    }
    if (!self || !tables || !_shopCartController)
        co_return;
    _shopCartController->openTables(std::move(*tables));
    // Awaited rather than started apart, so that the scope above, and with it _opening, lasts
    // until the cart page closes.
    co_await showOderFood();
}

// With relationDesk 50 and the listed tables 50 (state 3, "G1"), 51 and 52 (both state 1 in group
// 50), the result is the virtual table 50 named "G1", then 51 and 52. Record 50 gives its name but
// is not added itself, as its state is not 1. The virtual table must stay first: the cart binds a
// joint group's member to the front of its list.
std::optional<std::vector<DeskModel>>
DeskGetOrderNavigationService::relationDeskList(const DeskModel& member, const std::vector<DeskModel>& listed)
{
    if (!member.relationDesk)
        return std::nullopt;
    const qint64 groupId = *member.relationDesk;
    DeskModel group;
    group.id = groupId;
    group.relationDesk = groupId;
    group.isRelation = 1;
    group.isRelationDeskFlag = true;
    group.deskName = member.relationName.value_or(Messages::text(QStringLiteral("str_dinner_table_relation_desk")));
    const auto record = std::find_if(listed.begin(), listed.end(),
                                     [groupId](const DeskModel& d) { return d.id == groupId && d.isRelation == 3; });
    if (record != listed.end())
        group.deskName = record->deskName;
    std::vector<DeskModel> tables{group};
    for (const DeskModel& d : listed)
        if (d.relationDesk == groupId && d.isRelation == 1)
            tables.push_back(d);
    return tables;
}

std::vector<DeskModel> DeskGetOrderNavigationService::mergeDeskList(const QString& spellIds,
                                                                    const std::vector<DeskModel>& listed)
{
    // Whole ids are compared, not parts of the text: "12,13" keeps tables 12 and 13, but not 1 or
    // 3, which a search in the text would also find.
    const QStringList ids = spellIds.split(QLatin1Char(','));
    std::vector<DeskModel> kept;
    // Each table is a copy, so the diner count filled in below leaves the listed tables unchanged.
    for (DeskModel d : listed) {
        if (!d.id || !ids.contains(QString::number(*d.id)))
            continue;
        if (!d.dinersNum)
            d.dinersNum = d.capacity;
        kept.push_back(std::move(d));
    }
    return kept;
}

QCoro::Task<std::optional<std::vector<DeskModel>>> DeskGetOrderNavigationService::relationDeskGetOrder(DeskModel desk)
{
    if (!desk.relationDesk)
        co_return std::nullopt;
    QueryDeskListParam param;
    param.relationDesk = desk.relationDesk;
    const std::optional<std::vector<DeskModel>> listed = co_await queryDesks(param);
    if (!listed)
        co_return std::nullopt;
    co_return relationDeskList(desk, *listed);
}

QCoro::Task<std::optional<std::vector<DeskModel>>> DeskGetOrderNavigationService::mergeDeskGetOrder(DeskModel desk)
{
    QPointer<DeskGetOrderNavigationService> self(this);
    const QString badIds = QStringLiteral("并台桌台ID异常");
    // One id without a comma is no merged group, so it is refused before anything is sent.
    if (!desk.spellIds || !desk.spellIds->contains(QLatin1Char(','))) {
        ToastMan::show(badIds, _owner);
        co_return std::nullopt;
    }
    QueryDeskListParam param;
    param.spellIds = desk.spellIds;
    const std::optional<std::vector<DeskModel>> listed = co_await queryDesks(param);
    if (!self || !listed)
        co_return std::nullopt;
    std::vector<DeskModel> kept = mergeDeskList(*desk.spellIds, *listed);
    if (kept.empty()) {
        // An empty cart page has no current table to show or order for.
        ToastMan::show(badIds, _owner);
        co_return std::nullopt;
    }
    co_return kept;
}

// The caller sets just the filter, relationDesk or spellIds; shop and paging are filled in here.
// An empty result means that the request failed, the page was unreadable or the service has gone.
QCoro::Task<std::optional<std::vector<DeskModel>>> DeskGetOrderNavigationService::queryDesks(QueryDeskListParam param)
{
    QPointer<DeskGetOrderNavigationService> self(this);
    param.shopId = Global::getShopId();
    param.capacity = 1;
    param.size = kGroupPageSize;
    param.page = 1;
    showLoading();
    const deskrequests::Answer answer = co_await deskrequests::get(QStringLiteral("EsShopDesk/list"), toJson(param));
    if (!self)
        co_return std::nullopt;
    // Hidden before the answer is judged, so that neither failure below leaves the overlay up.
    hideLoading();
    if (!answer.ok()) {
        ToastMan::show(answer.error->messageText(), _owner);
        co_return std::nullopt;
    }
    // Missing data, an unreadable page and unreadable tables all end as an empty optional and
    // share the one message below.
    const std::optional<PageModel> page = answer.data ? PageModel::fromJson(*answer.data) : std::nullopt;
    ReadError error;
    std::optional<std::vector<DeskModel>> tables = page ? page->items<DeskModel>(&error) : std::nullopt;
    if (!tables) {
        MLog::d(QStringLiteral("DeskGetOrderNavigationService"), QStringLiteral("queryDesks"),
                QStringLiteral("unreadable table page: ") + QString::fromStdString(error.key));
        ToastMan::showRequestFailed(_owner);
    }
    co_return tables;
}

QCoro::Task<> DeskGetOrderNavigationService::showOderFood()
{
    QPointer<DeskGetOrderNavigationService> self(this);
    QPointer<Route> route
        = PaneNavigator::pushIn(_owner, DeskShopCartController::kRestaurantNavigatorId, new DeskShopCartPage);
    if (!route)
        co_return;
    const QVariant result = co_await Route::result(route);
    if (!self)
        co_return;
    // A page closed without a result, or with another number, leaves the table list as it is.
    if (result.isValid() && result.toInt() == 1)
        onRefreshDeskList();
}

void DeskGetOrderNavigationService::onRefreshDeskList()
{
    if (_refreshCallback)
        _refreshCallback(false);
}

#include "moc_DeskGetOrderNavigationService.cpp"
