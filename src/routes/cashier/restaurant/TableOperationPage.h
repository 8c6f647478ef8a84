#pragma once
// The table operations page of the table map, pushed on navigator 7004 in one of three modes:
// 1 join tables, 2 change table (an occupied table out, a free table in), 3 merge orders (the
// orders of one table into another's). It lists the tables like the map (areas, state tabs,
// a paged grid); tiles that the mode refuses are veiled, chosen tiles carry a label. Cancel
// pops 0; a confirmed operation pops 1, so the map reloads. The choice survives area, tab and
// page changes.
#include "models/desk/DeskModel.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

class ListViewBoundCheckService;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class TableListSource;
namespace deskrequests {
struct Answer;
}

class TableOperationPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 7004;
    enum Mode { Join = 1, Change = 2, MergeOrders = 3 };

    explicit TableOperationPage(int modeCode, QWidget* parent = nullptr);

    // Pushes the page for mode on navigator 7004 of context's window and awaits its result:
    // 1 after a confirmed operation, 0 after cancel or a back without result.
    static QCoro::Task<int> open(QWidget* context, int mode);

    int modeCode() const { return _modeCode; }
    const std::vector<DeskModel>& operationList() const { return _operationList; }

    // Whether a tile can be tapped in mode with the tables chosen so far.
    static bool checkTableStatusEnable(int mode, const std::vector<DeskModel>& chosen, const DeskModel& table);
    // Applies a tap on an enabled tile to the choice; the refusal's text key when refused.
    static std::optional<QString> chooseTable(int mode, std::vector<DeskModel>& chosen, const DeskModel& table);
    bool checkEnableSubmit() const { return _operationList.size() > 1; }

    void onTableClickedEvent(const DeskModel& table);
    void onTableStatusTabChanged(int tab);
    // The confirm button: checks, requests, toast and pop; ignored while one runs.
    void submitOperationService();

protected:
    QWidget* buildContentWidget() override;
    void initState() override;
    void onBuildFinish() override;

private:
    QWidget* buildTableAreaList();
    QWidget* buildTableStatus();
    QWidget* buildTableList();
    void redraw();
    void redrawAreas();
    void redrawTabs();
    void redrawSummary();
    void redrawTiles();
    QWidget* buildTableOperationInfo();
    std::optional<QString> choiceLabel(const DeskModel& table) const;

    QCoro::Task<> submitRelationDesk();
    QCoro::Task<> submitChangeDesk();
    QCoro::Task<> submitMergeOrder();
    // After a confirm's request: the overlay goes; a failure is toasted and frees the confirm.
    // Starts a confirm on the chosen tables: refused with a toast (oneKey for a single table)
    // when fewer than two are chosen, else submitting with the overlay shown.
    bool startSubmit(const char* oneKey);
    bool answered(const deskrequests::Answer& answer);
    // Toast of the success and the one pop with 1.
    void finishWith(const QString& successKey);

    int _modeCode;
    int _selectedStatus = 0;
    bool _submitting = false;
    std::vector<DeskModel> _operationList;
    TableListSource* _source = nullptr;

    QHBoxLayout* _areaRow = nullptr;
    QHBoxLayout* _arrowSlot = nullptr;
    ListViewBoundCheckService* _boundCheck = nullptr;
    QVBoxLayout* _statusSlot = nullptr;
    QVBoxLayout* _summarySlot = nullptr;
    QWidget* _summary = nullptr;
    QPushButton* _confirm = nullptr;
    QGridLayout* _grid = nullptr;
};
