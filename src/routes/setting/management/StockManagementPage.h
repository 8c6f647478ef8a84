#pragma once
// The stock-in screen, page 7 of the home shell: the stock-in cart with the scan field and
// the totals, a column with the cancel and stock-in buttons, and the goods pane (navigator
// 7003) to pick goods without a scanner.
#include "models/GoodsModel.h"
#include "routes/cashier/common/ScanCartPage.h"

#include <QCoroTask>
#include <QPointer>

class QBoxLayout;
class QLabel;
class StockCartForRetailController;
class StockCartListWidget;

class StockManagementPage : public ScanCartPage {
    Q_OBJECT
public:
    static constexpr int kHomeIndex = 7;
    static constexpr int kGoodsNavigatorId = 7003;

    explicit StockManagementPage(QWidget* parent = nullptr);
    ~StockManagementPage() override;

    // Makes this page the shell's page 7 and lets the hand-over see the stock-in cart.
    static void install();

    StockCartForRetailController* shopCartController() const { return _cart; }
    // Scans are taken in turn: one that comes while a quantity is asked waits for the answer.
    void queryGoodsByBarcode(const QString& code) override;
    // Weight or quantity that a scanned code gives goods before it goes to the cart.
    static void applyScannedCode(GoodsBean& goods, const QString& code);

protected:
    QWidget* buildContentWidget() override;
    void initState() override;
    void dispose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QCoro::Task<> takeScan(QString code) override;
    bool asking() const override;

private:
    QWidget* buildCartPane();
    QWidget* buildTotals();
    QWidget* buildButtonColumn();
    void refresh();
    void fitTotals();
    QCoro::Task<> cancelStockIn();

    StockCartForRetailController* _cart = nullptr;
    StockCartListWidget* _list = nullptr;
    QLabel* _kinds = nullptr;
    QLabel* _amount = nullptr;
    QLabel* _number = nullptr;
    QWidget* _totals = nullptr;
    QBoxLayout* _totalsRow = nullptr;
};
