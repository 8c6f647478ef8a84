#include "routes/cashier/restaurant/TableListSource.h"

#include "common/Global.h"
#include "http/HttpError.h"
#include "http/HttpManager.h"
#include "models/PageModel.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/ToastMan.h"
#include "utils/MLog.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

const QString kTableListSourcePlace = QStringLiteral("TableListSource");
constexpr qint64 kPageSize = 20;

} // namespace

TableListSource::TableListSource(BaseWidget* page, std::function<void(QueryDeskListParam&)> shapeQuery, QObject* parent)
    : QObject(parent)
    , _page(page)
    , _shapeQuery(std::move(shapeQuery))
    , _refresh(std::make_shared<RefreshController>())
{
    _paging = std::make_unique<PageSourceController>(
        _refresh, [this] { emit changed(); }, [this] { onRefreshDeskList(false); },
        [this] { doQueryTableList(false); });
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
    for (DeskCategoryModel& area : _areas)
        area.isSelected = false;
    _areas[index].isSelected = true;
    emit changed();
    onRefreshDeskList(false);
}

void TableListSource::queryTableCategoryList()
{
    QPointer<TableListSource> self(this);
    Json query = Json::object();
    query["shopId"] = Global::getShopId() ? Json(*Global::getShopId()) : Json();
    HttpManager::instance().get(
        [self](const HttpError& error) {
            if (!self)
                return;
            MLog::d(kTableListSourcePlace, QStringLiteral("queryTableCategoryList"),
                    QStringLiteral("查询桌台分类列表请求失败 = ") + error.toString());
            ToastMan::show(error.messageText(), self->_page.data());
            // A refresh that asked for the areas ends here.
            self->_paging->onLoadFailure();
        },
        [self](const Json& data) {
            if (self)
                self->onAreas(data);
        },
        QStringLiteral("EsShopArea/list"), query);
}

void TableListSource::onAreas(const Json& data)
{
    const std::optional<PageModel> page = PageModel::fromJson(data);
    const std::optional<std::vector<DeskCategoryModel>> areas
        = page ? page->items<DeskCategoryModel>() : std::optional<std::vector<DeskCategoryModel>>{};
    _areas = areas.value_or(std::vector<DeskCategoryModel>{});
    for (DeskCategoryModel& area : _areas)
        area.isSelected = false;
    if (_areas.empty()) {
        // Nothing to list: the grid stays empty until the next refresh.
        _tables.clear();
        _paging->resetData();
        _paging->onPageLoaded(false, 0);
        return;
    }
    _areas.front().isSelected = true;
    emit changed();
    onRefreshDeskList(true);
}

void TableListSource::onRefreshDeskList(bool showLoading)
{
    _paging->resetData();
    doQueryTableList(showLoading);
}

void TableListSource::doQueryTableList(bool showLoading)
{
    const std::optional<DeskCategoryModel> area = findSelectedCategory();
    if (!area) {
        if (rereadAreasWhenNone && _paging->isFirstPage())
            queryTableCategoryList();
        else
            _paging->onPageLoaded(false, 0);
        return;
    }
    QueryDeskListParam param;
    param.shopId = Global::getShopId();
    param.areaId = area->id;
    param.size = kPageSize;
    param.page = _paging->mCurPage;
    if (_shapeQuery)
        _shapeQuery(param);
    if (showLoading && _page)
        _page->showLoading();
    const quint64 generation = _paging->generation();
    QPointer<TableListSource> self(this);
    const DeskCategoryModel selected = *area;
    HttpManager::instance().get(
        [self, showLoading, generation](const HttpError& error) {
            if (!self)
                return;
            if (showLoading && self->_page)
                self->_page->hideLoading();
            MLog::d(kTableListSourcePlace, QStringLiteral("doQueryTableList"),
                    QStringLiteral("查询桌台列表请求失败 = ") + error.toString());
            ToastMan::show(error.messageText(), self->_page.data());
            self->failTables(generation);
        },
        [self, showLoading, generation, selected](const Json& data) {
            if (!self)
                return;
            if (showLoading && self->_page)
                self->_page->hideLoading();
            self->onTables(data, selected, generation);
        },
        QStringLiteral("EsShopDesk/list"), toJson(param));
}

void TableListSource::onTables(const Json& data, const DeskCategoryModel& area, quint64 generation)
{
    if (!_paging->isCurrent(generation))
        return;
    MLog::d(kTableListSourcePlace, QStringLiteral("doQueryTableList"), QStringLiteral("查询桌台列表请求成功 = "));
    std::optional<PageModel> page = data.is_null() ? std::optional<PageModel>(PageModel{}) : PageModel::fromJson(data);
    std::optional<std::vector<DeskModel>> read
        = page ? page->items<DeskModel>() : std::optional<std::vector<DeskModel>>{};
    if (!read) {
        // A page that cannot be read is a failed load, not a shorter list.
        ToastMan::showRequestFailed(_page.data());
        failTables(generation);
        return;
    }
    if (_paging->isFirstPage())
        _tables.clear();
    for (DeskModel& desk : *read) {
        if (!desk.areaName || desk.areaName->isEmpty())
            desk.areaName = area.areaName;
        _tables.push_back(std::move(desk));
    }
    if (excludedId)
        _tables.erase(
            std::remove_if(_tables.begin(), _tables.end(), [this](const DeskModel& d) { return d.id == excludedId; }),
            _tables.end());
    _paging->onLoadSuccess(*page, generation);
}

void TableListSource::failTables(quint64 generation)
{
    _paging->onLoadFailure(generation);
    emit changed();
}

#include "moc_TableListSource.cpp"
