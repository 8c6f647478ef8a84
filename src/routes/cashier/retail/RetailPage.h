#pragma once
// The retail tab of the home shell: the cart with its amounts at the left, the operation
// tiles in the middle and the goods pane (navigator 4001) at the right. A scanner types
// into the field at the top of the cart while the tab is current; 19-character codes log a
// member in, other codes become goods lines (scale labels give weight and price). The page
// makes and registers the retail cart.
#include "models/GoodsModel.h"
#include "models/SettleInfoParam.h"
#include "routes/cashier/common/ScanCartPage.h"
#include "routes/main/HomePageController.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class GlobalController;
class HomePageController;
class QLabel;
class QVBoxLayout;
class ShopCartForRetailController;
class ShopCartListWidget;
class UnknownAttemptMark;

class RetailPage : public ScanCartPage, public OnPageResumeOrPauseStatusListener {
    Q_OBJECT
public:
    static constexpr int kHomeIndex = 1;
    static constexpr int kGoodsNavigatorId = 4001;

    // Opens the settlement page for an order, without waiting for it.
    using SettlementOpener = std::function<void(QWidget* context, const SettleInfoParam& order)>;
    // The member tile: the member's detail for a phone, else the member login.
    using MemberDialogOpener = std::function<void(QWidget* context, std::optional<QString> memberPhone)>;
    // The goods pane shown in navigator 4001.
    using GoodsPaneFactory = std::function<QWidget*(int navigatorId)>;

    explicit RetailPage(QWidget* parent = nullptr);
    ~RetailPage() override;

    // Makes the home shell build this page for the retail tab.
    static void install();
    static void setSettlementOpener(SettlementOpener opener);
    static void setMemberDialogOpener(MemberDialogOpener opener);
    static void setGoodsPaneFactory(GoodsPaneFactory factory);

    ShopCartForRetailController* shopCartController() const { return _cart; }
    ShopCartListWidget* cartList() const { return _cartList; }

    // Also the home shell's pause and resume.
    void onPause() override { ScanCartPage::onPause(); }
    void onResume() override { ScanCartPage::onResume(); }

    // A code from the scanner: a member code or a goods code.
    void queryGoodsByBarcode(const QString& code) override;
    // Reads weight and price of a scale label into the goods found for it.
    static void applyScaleLabel(GoodsBean& goods, const QString& code);

    // Operation tiles.
    QCoro::Task<> addNoCodeGoods();
    void refundByGoods();
    QCoro::Task<> cleanCart();
    // Whether the cashier may end the cart's sale (empty it): asked when a payment of it got no
    // answer or its order was saved unpaid.
    QCoro::Task<bool> mayEndSale(QString sale);
    // Deletes a cart line; the last one of a sale not confirmed is asked about as emptying is.
    QCoro::Task<> deleteLine(GoodsBean line);
    QCoro::Task<> chooseNumberPlate();
    QCoro::Task<> parkOrPickUp();
    QCoro::Task<> chooseSalesman();
    void openMember();
    QCoro::Task<> settle();

protected:
    QWidget* buildContentWidget() override;
    void initState() override;
    void dispose() override;

private:
    QWidget* buildCartPane();
    // A tile of the operation column, rebuilt only when what it shows changes.
    struct TileSlot {
        QWidget* widget = nullptr;
        QString shown;
    };

    QWidget* buildOperationColumn();
    QWidget* buildSettleTile();
    QWidget* buildBottomRows();
    QWidget* operationTile(const char* objectName, const QColor& colour, const char* icon, const char* textKey,
                           std::function<void()> onTap, std::optional<int> badge = std::nullopt, bool visible = true);
    void rebuildTile(TileSlot& slot, const QString& shown, const std::function<QWidget*()>& build);
    void refresh();
    void refreshTiles();
    QCoro::Task<> onScanResult(GoodsBean goods, QString code);
    QCoro::Task<> editLine(GoodsBean line);
    void run(QCoro::Task<> task, const char* step);
    int currentTab() const;

    ShopCartForRetailController* _cart = nullptr;
    GlobalController* _globalController = nullptr;
    QPointer<HomePageController> _homePageController;
    ShopCartListWidget* _cartList = nullptr;
    QLabel* _salesman = nullptr;
    QLabel* _plate = nullptr;
    QLabel* _pieces = nullptr;
    QLabel* _amount = nullptr;
    UnknownAttemptMark* _unknownMark = nullptr;
    QVBoxLayout* _tileColumn = nullptr;
    TileSlot _plateTile;
    TileSlot _parkTile;
    TileSlot _salesmanTile;
};
