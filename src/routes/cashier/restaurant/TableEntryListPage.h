#pragma once
// A plain list of the shop's tables as the way into the table cart until the table map
// exists: it makes and registers the shop's table cart, opens a free table (status 2) and
// puts a table, its joint group or its merged tables into the cart before pushing the table
// cart page on navigator 7004. A result 1 from that page reloads the list.
#include "models/desk/DeskModel.h"
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

#include <QCoroTask>

#include <vector>

class DeskShopCartController;
class QGridLayout;

class TableEntryListPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    explicit TableEntryListPage(QWidget* parent = nullptr);

    const std::vector<DeskModel>& tables() const { return _tables; }
    // The cart's table list for a tapped table: the table alone, its joint group (the
    // group's virtual table first) or its merged tables, taken from the listed tables.
    static std::vector<DeskModel> cartTablesFor(const DeskModel& table, const std::vector<DeskModel>& listed);

    QCoro::Task<> reload();
    QCoro::Task<> open(DeskModel table);

protected:
    QWidget* buildContentWidget() override;
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;

private:
    void redraw();

    DeskShopCartController* _cart = nullptr;
    std::vector<DeskModel> _tables;
    QGridLayout* _grid = nullptr;
};
