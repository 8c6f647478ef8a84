#pragma once
// The areas and the paged table list of one table page (the table map, the table operations
// page of the map and the table selection page of the cart): the areas are read once the page
// stands, the first is selected and the tables of the selected area are read 20 a page over
// the shared paged list. A page owns one; it redraws on changed() and on areasLoaded().
#include "models/desk/DeskCategoryModel.h"
#include "models/desk/DeskModel.h"
#include "models/desk/QueryDeskListParam.h"
#include "routes/base/PageSourceController.h"
#include "routes/base/PagedList.h"
#include "routes/base/RefreshController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class BaseWidget;

class TableListSource : public QObject {
    Q_OBJECT
public:
    // page: where the overlay and the toasts go. shapeQuery sets the status or status list.
    TableListSource(BaseWidget* page, std::function<void(QueryDeskListParam&)> shapeQuery, QObject* parent = nullptr);

    // With no area selected a pull reads the areas again (once per pull: an area read that
    // finds none stops there).
    bool rereadAreasWhenNone = false;
    // A table never listed (the cart's current table).
    std::optional<qint64> excludedId;

    const std::vector<DeskCategoryModel>& areas() const { return _areas; }
    const std::vector<DeskModel>& tables() const { return _tables; }
    RefreshControllerPtr refreshController() const { return _list->refreshController(); }
    PageSourceController& paging() { return _list->paging(); }
    PagedList& list() { return *_list; }

    void queryTableCategoryList();
    void onRefreshDeskList(bool showLoading);
    // The selected area's current page; with none nothing is asked.
    void doQueryTableList(bool showLoading);
    std::optional<DeskCategoryModel> findSelectedCategory() const;
    // Selects the area at index and reloads from page 1; the selected area does nothing.
    void selectArea(std::size_t index);
    // No area selected.
    void clearAreaSelection();

signals:
    void changed();
    // The areas were read (none, when the shop has none).
    void areasLoaded();

private:
    QCoro::Task<> loadAreas();
    QCoro::Task<Json> fetchTables(int page);
    std::optional<PageModel> takeTables(const Json& data, bool firstPage);
    void onPull();

    QPointer<BaseWidget> _page;
    std::function<void(QueryDeskListParam&)> _shapeQuery;
    PagedList* _list = nullptr;
    std::vector<DeskCategoryModel> _areas;
    std::vector<DeskModel> _tables;
};
