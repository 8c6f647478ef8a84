#pragma once
// The frame of the refund-by-goods pages (orders tab and online orders): pushed in a pane over
// the order's details, the title bar with its back control, the list card with the tick-all
// header, the rows built again whole, and the bottom bar ending in "Confirm return". The page
// gives its rows, its figures and what the confirm does.
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>
#include <QPointer>

class CircleHookSelctorWidget;
class QHBoxLayout;
class QVBoxLayout;

class RefundPageFrame : public BaseNoTitlePage {
    Q_OBJECT
public:
    // The tick-all mark's tap.
    virtual void selectAll() = 0;

protected:
    // prefix starts the object names ("<prefix>Back", ...); pane is the navigator it is in.
    RefundPageFrame(QString prefix, int pane, QWidget* parent);

    // Pushes page in pane over context; true once it closed refunded.
    static QCoro::Task<bool> pushAndAwait(QWidget* context, int pane, RefundPageFrame* page);

    QWidget* buildContentWidget() override;
    // Builds the rows again, then sets the tick-all mark and the bottom bar.
    void rebuildRows();
    // Back on the order's details, refunded.
    void popRefunded();
    // The bottom bar (88 high, its texts at the right); addConfirm ends it.
    QHBoxLayout* bottomRow(QWidget* bar);
    void addConfirm(QHBoxLayout* row, QWidget* bar);
    void markAll(bool selected);

    virtual int rowCount() const = 0;
    virtual QWidget* buildGoodsItem(int index, QWidget* parent) = 0;
    // Before the rows are built again (the old ones are gone).
    virtual void beforeRows() { }
    virtual bool allSelected() const = 0;
    virtual bool showTax() const = 0;
    virtual QWidget* buildBottomInfo(QWidget* parent) = 0;
    virtual void refreshBottom() = 0;
    // "Confirm return".
    virtual void confirm() = 0;
    // The back control leaves only when true.
    virtual bool mayLeave() const { return true; }
    // The sale of this visit, whose unknown refund is marked and asked about before the page
    // closes; empty where the page posts none of its own.
    virtual QString saleKey() const { return {}; }

    int pane() const { return _pane; }

private:
    QCoro::Task<> leave();
    // The menu's question for the page in view (see HomePage::addLeaveGuard).
    static QCoro::Task<bool> mayLeaveForMenu(QPointer<RefundPageFrame> page);

    QString _prefix;
    int _pane;
    QWidget* _list = nullptr;
    QVBoxLayout* _listColumn = nullptr;
    CircleHookSelctorWidget* _selectAllMark = nullptr;
};
