#pragma once
// The areas and the paged table list of one table page (the table operations page of the map
// and the table selection page of the cart): the areas are read once the page stands, the
// first is selected and the tables of the selected area are read 20 a page. A page owns one;
// it redraws on changed().
#include "models/desk/DeskCategoryModel.h"
#include "models/desk/DeskModel.h"
#include "models/desk/QueryDeskListParam.h"
#include "routes/base/PageSourceController.h"
#include "routes/base/RefreshController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BaseWidget;

class TableListSource : public QObject {
    Q_OBJECT
public:
    // page: where the overlay and the toasts go. shapeQuery sets the status or status list.
    TableListSource(BaseWidget* page, std::function<void(QueryDeskListParam&)> shapeQuery, QObject* parent = nullptr);

    // With no area selected a refresh on the first page reads the areas again (once per
    // refresh: an area read that finds none stops there).
    bool rereadAreasWhenNone = false;
    // A table never listed (the cart's current table).
    std::optional<qint64> excludedId;

    const std::vector<DeskCategoryModel>& areas() const { return _areas; }
    const std::vector<DeskModel>& tables() const { return _tables; }
    RefreshControllerPtr refreshController() const { return _refresh; }
    PageSourceController& paging() { return *_paging; }

    void queryTableCategoryList();
    void onRefreshDeskList(bool showLoading);
    void doQueryTableList(bool showLoading);
    std::optional<DeskCategoryModel> findSelectedCategory() const;
    // Selects the area at index and reloads from page 1; the selected area does nothing.
    void selectArea(std::size_t index);

signals:
    void changed();

private:
    void onAreas(const Json& data);
    void onTables(const Json& data, const DeskCategoryModel& area, quint64 generation);
    void failTables(quint64 generation);

    QPointer<BaseWidget> _page;
    std::function<void(QueryDeskListParam&)> _shapeQuery;
    RefreshControllerPtr _refresh;
    std::unique_ptr<PageSourceController> _paging;
    std::vector<DeskCategoryModel> _areas;
    std::vector<DeskModel> _tables;
};
