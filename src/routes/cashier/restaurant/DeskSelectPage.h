#pragma once
// The table chooser of the table cart: opened over the cart by its change (1), merge (2) and
// join (3) buttons as a full-screen dialog without transition. It lists the tables that the
// mode offers, area by area, without the cart's current table, and carries out the operation
// with the chosen tables: a change leaves the cart on the new table, a merge adds the chosen
// tables to the cart, a join turns the cart into the new joint group. It closes with 1 after
// a change or a join, without a result otherwise.
#include "models/desk/DeskModel.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>
#include <QPointer>

#include <vector>

class DeskShopCartController;
class QGridLayout;
class QHBoxLayout;
class TableListSource;
namespace deskrequests {
struct Answer;
}

class DeskSelectPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    enum Mode { Change = 1, MergeTables = 2, Join = 3 };

    DeskSelectPage(QString title, int modeCode, QWidget* parent = nullptr);

    // Opens the page for mode over context's window and awaits it: 1 after a change or a
    // join, 0 otherwise.
    static QCoro::Task<int> open(QWidget* context, int mode);
    static QString titleFor(int mode);
    // The cart's change, merge and join buttons: open, then the cart's follow-up (after a change
    // its order is read and its diners sent, after a join its order is read).
    static QCoro::Task<> openForCart(QWidget* context, int mode);

    int modeCode() const { return _modeCode; }
    const std::vector<DeskModel>& selectedDeskList() const { return _selected; }
    void onTableTap(const DeskModel& table);
    // The OK button: the operation of the mode; ignored while one runs.
    void onConfirm();

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return Qt::transparent; }
    void initState() override;
    void onBuildFinish() override;

private:
    QWidget* buildCard();
    QWidget* buildTableAreaList();
    QWidget* buildTableList();
    QWidget* buildButtons();
    void redraw();
    void closeWith(const QVariant& result = {});
    // True when the request was accepted; otherwise its message is shown and the page takes taps again.
    bool answered(const deskrequests::Answer& answer);
    // As answered, and the cart still there to take the change; else the confirm is free again.
    bool answeredForCart(const deskrequests::Answer& answer);

    QCoro::Task<> changeDeskUpdate();
    QCoro::Task<> deskMerge();
    QCoro::Task<> deskRelation();
    // Every table of the shop after a join; true when the cart became the joint group.
    QCoro::Task<bool> doQueryRelationDesks(qint64 currentId);

    QString _title;
    int _modeCode;
    bool _submitting = false;
    // The server accepted the join of this table: a confirm only reads the group again.
    std::optional<qint64> _joinedTable;
    QPointer<DeskShopCartController> _cart;
    TableListSource* _source = nullptr;
    std::vector<DeskModel> _selected;
    QHBoxLayout* _areaRow = nullptr;
    QGridLayout* _grid = nullptr;
};
