#include "routes/cashier/restaurant/TableListSource.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/PageModel.h"
#include "routes/base/BaseWidget.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/cashier/common/TableKitchen.h"
#include "routes/common/UnpaidOrders.h"
#include "utils/MLog.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

const QString kTableListSourcePlace = QStringLiteral("TableListSource");
constexpr qint64 kTableListPageSize = 20;

} // namespace

TableListSource::TableListSource(BaseWidget* page, std::function<void(QueryDeskListParam&)> shapeQuery, QObject* parent)
    : QObject(parent)
    , _page(page)
    , _shapeQuery(std::move(shapeQuery))
{
    PagedList::Fetch fetch = [this](int pageNo) { return fetchTables(pageNo); };
    _list = new PagedList(
        page, std::move(fetch), [this](const Json& data, bool firstPage) { return takeTables(data, firstPage); },
        [this] { emit changed(); });
    // The list lives as long as the source whose members its calls use.
    _list->setParent(this);
    _list->setRefreshAction([this] { onPull(); });
    _list->setLoadAction([this] { doQueryTableList(false); });
}

std::optional<DeskCategoryModel> TableListSource::findSelectedCategory() const
{
    for (const DeskCategoryModel& area : _areas)
        if (area.isSelected == true)
            return area;
    return std::nullopt;
}

void TableListSource::selectArea(std::size_t index)
{
    if (index >= _areas.size() || _areas[index].isSelected == true)
        return;
    clearAreaSelection();
    _areas[index].isSelected = true;
    emit changed();
    onRefreshDeskList(false);
}

void TableListSource::clearAreaSelection()
{
    for (DeskCategoryModel& area : _areas)
        area.isSelected = false;
}

void TableListSource::queryTableCategoryList()
{
    startDetached(loadAreas(), this, QStringLiteral("queryTableCategoryList"));
}

QCoro::Task<> TableListSource::loadAreas()
{
    QPointer<TableListSource> self(this);
    Json query = Json::object();
    query["shopId"] = Global::getShopId() ? Json(*Global::getShopId()) : Json();
    const deskrequests::Answer answer = co_await deskrequests::get(QStringLiteral("EsShopArea/list"), query);
    if (!self || !_page || _page->isDisposed())
        co_return;
    if (!answer.ok()) {
        MLog::d(kTableListSourcePlace, QStringLiteral("queryTableCategoryList"),
                QStringLiteral("查询桌台分类列表请求失败 = ") + answer.error->toString());
        const std::exception_ptr failure = std::make_exception_ptr(*answer.error);
        PagedList::toastFailure(failure, _page);
        // A refresh that asked for the areas ends here.
        _list->paging().onLoadFailure();
        co_return;
    }
    const Json data = answer.data.value_or(Json());
    const std::optional<PageModel> page = PageModel::fromJson(data);
    const std::optional<std::vector<DeskCategoryModel>> areas
        = page ? page->items<DeskCategoryModel>() : std::optional<std::vector<DeskCategoryModel>>{};
    // An answer without data lists no area.
    if (!areas && !data.is_null()) {
        // An area list that cannot be read is a failed load: the areas shown stay.
        MLog::d(kTableListSourcePlace, QStringLiteral("queryTableCategoryList"), QStringLiteral("unreadable areas"));
        _list->failLoad();
        co_return;
    }
    _areas = areas.value_or(std::vector<DeskCategoryModel>{});
    clearAreaSelection();
    if (_areas.empty()) {
        // Nothing to list: the grid stays empty until the next refresh.
        _tables.clear();
        _list->paging().resetData();
        emit areasLoaded();
        _list->paging().onPageLoaded(false, 0);
        co_return;
    }
    _areas.front().isSelected = true;
    emit areasLoaded();
    emit changed();
    onRefreshDeskList(true);
}

void TableListSource::onPull()
{
    _list->paging().resetData();
    if (rereadAreasWhenNone && !findSelectedCategory())
        queryTableCategoryList();
    else
        doQueryTableList(false);
}

void TableListSource::onRefreshDeskList(bool showLoading)
{
    _list->paging().resetData();
    doQueryTableList(showLoading);
}

void TableListSource::doQueryTableList(bool showLoading)
{
    if (!findSelectedCategory()) {
        _list->paging().onPageLoaded(false, 0);
        return;
    }
    _list->query(showLoading);
}

QCoro::Task<Json> TableListSource::fetchTables(int page)
{
    const std::optional<DeskCategoryModel> area = findSelectedCategory();
    QueryDeskListParam param;
    param.shopId = Global::getShopId();
    param.areaId = area ? area->id : std::nullopt;
    param.size = kTableListPageSize;
    param.page = page;
    if (_shapeQuery)
        _shapeQuery(param);
    return HttpManager::instance().request(HttpCall::get(QStringLiteral("EsShopDesk/list"), toJson(param)));
}

std::optional<PageModel> TableListSource::takeTables(const Json& data, bool firstPage)
{
    MLog::d(kTableListSourcePlace, QStringLiteral("doQueryTableList"), QStringLiteral("查询桌台列表请求成功 = "));
    std::optional<PageModel> page = data.is_null() ? std::optional<PageModel>(PageModel{}) : PageModel::fromJson(data);
    std::optional<std::vector<DeskModel>> read
        = page ? page->items<DeskModel>() : std::optional<std::vector<DeskModel>>{};
    // A page that cannot be read is a failed load, not a shorter list.
    if (!read)
        return std::nullopt;
    const std::optional<DeskCategoryModel> area = findSelectedCategory();
    if (firstPage)
        _tables.clear();
    // A table shown free was cleared (here, on another till or by the back office): an order
    // kept unpaid for its earlier party is no longer the table's to collect.
    std::vector<qint64> free;
    for (const DeskModel& desk : *read)
        if (desk.status == 1 && desk.id)
            free.push_back(*desk.id);
    unpaidorders::forgetTables(free);
    // The kitchen's record of a party ends with it: a table shown free was cleared, one shown
    // checked out was paid (here or on another till), unless this till still collects its order
    // saved unpaid. At start this drops what a till that stopped mid-party kept.
    std::vector<qint64> ended = free;
    for (const DeskModel& desk : *read)
        if (desk.status == 4 && desk.id && !unpaidorders::ofTable(*desk.id))
            ended.push_back(*desk.id);
    tablekitchen::endAll(ended);
    for (DeskModel& desk : *read) {
        if ((!desk.areaName || desk.areaName->isEmpty()) && area)
            desk.areaName = area->areaName;
        _tables.push_back(std::move(desk));
    }
    if (excludedId)
        _tables.erase(
            std::remove_if(_tables.begin(), _tables.end(), [this](const DeskModel& d) { return d.id == excludedId; }),
            _tables.end());
    return page;
}

#include "moc_TableListSource.cpp"
