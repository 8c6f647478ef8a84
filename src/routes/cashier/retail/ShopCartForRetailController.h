#pragma once
// The cart of the retail tab: its goods lines (newest first, add-ons inside their main
// line), the salesman and the number plate of the sale. It adds and merges lines, computes
// the amounts the page shows and settlement starts from, re-checks member and activity
// prices with the server and sends the customer-display message after every change.
// The retail page makes one and registers it with setCurrent(); it is then also the cart
// of navigator 4001 for the goods screens.
#include "models/AccountModel.h"
#include "models/GoodsModel.h"
#include "models/subscreen/SubScreenMessage.h"
#include "routes/base/CommonLoadingProxy.h"
#include "routes/cashier/common/ShopCartSeam.h"

#include "routes/common/member/MemberController.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class ShopCartForRetailController : public ShopCartSeam {
    Q_OBJECT
public:
    explicit ShopCartForRetailController(QObject* parent = nullptr);

    // The registered cart; null while no retail page is up.
    static ShopCartForRetailController* current();
    // Registers the cart (null clears) and makes it the cart of navigator 4001.
    static void setCurrent(ShopCartForRetailController* cart);
    // Where the customer-display messages go; none restores the native channel.
    static void setSubScreenSink(SubScreenSink sink);
    // Lets the shop configuration, the workbench's logout and parking reach the cart.
    static void installHooks();

    // ShopCartSeam
    QCoro::Task<> add(GoodsBean goods) override;
    std::vector<GoodsBean> lines() const override { return goodsList; }
    std::vector<GoodsBean> findSettleGoodsList() const override;
    std::optional<ShopSaleManBean> salesman() const override { return shopSaleMan; }
    void removeOneByLocalId(const QString& addMaterialId) override;
    // Puts line in place of the line with its local id; none with that id changes nothing.
    void updateOneByLocalId(const GoodsBean& line) override;
    void update() override;
    // A new sale once this cart is paid, cleared, parked or given a parked order.
    QString saleKey() const override;
    void clean() override;
    void takeBooked(const std::vector<GoodsBean>& booked) override;
    // Parks the cart on this terminal for the logged-in user (lines, salesman, plate and the
    // member's phone) and empties it; a cart the store refused stays as it is.
    bool park();
    // A cart sale found booked and paid with its cart gone: the goods booked leave its parked
    // copy (what is left stays parked as a sale of its own); false when none holds it.
    static bool takeBookedFromParked(const QString& saleKey, const std::vector<GoodsBean>& booked);
    // The goods of an open cart sale that neither the cart nor a parked copy holds are parked as
    // that sale, to be taken up and paid; false when the store refused them.
    static bool parkSaleGoods(const QString& saleKey, const std::vector<GoodsBean>& lines);
    // At a log-in or a start: the goods of each unconfirmed cart sale, and of each cart sale whose
    // order was saved unpaid, that no cart or parked copy holds and that the cashier did not
    // empty, are parked as that sale.
    static void keepUnconfirmedSales();
    // The cashier empties the cart (Empty product, the last line deleted): the sale ends here.
    void dropSale();
    // Lines only: the customer display does not list the retail cart's add-ons.
    SubScreenMessage buildSubScreenMessage() const override;
    void sendMessage2SubScreen() override;

    // A line priced by a scale label: always a new line, never merged.
    QCoro::Task<> addScanCode(GoodsBean goods);
    // Ready lines (a restored parked order): appended as they are; the cart's sale is then
    // saleId (the parked order's), or a new one.
    void addBatch(std::vector<GoodsBean> lines, QString saleId = {});
    void sort();
    bool isEmpty() const { return goodsList.empty(); }

    double getGoodsTotalAmount() const;
    double getGoodsNumber() const;
    double getWholeOrderDiscountAmount() const;
    double getOrderAmount() const;
    void updateGoodsAveragePrice();
    double getGoodsTaxesAmount();
    double getOrderTaxesAmount() const;
    double getOrderPaidAmount();

    // Asks the server for the current member and activity prices of the cart's goods and
    // re-prices the lines; gives the lines whose price changed, or none (nothing to ask, or
    // the request failed).
    QCoro::Task<std::optional<std::vector<GoodsBean>>> queryGoodsActivityInfo();
    // Applies server goods to the cart; gives the main lines whose price changed.
    std::vector<GoodsBean> checkGoodsActivityInfo(const std::vector<GoodsBean>& serverGoods);
    // The goods ids the price re-check asks for.
    std::vector<qint64> activityQueryIds() const;

    bool shoppingGuideEnabled() const { return _shoppingGuideEnabled; }
    void setShoppingGuideEnabled(bool value);
    void setShopSaleMan(std::optional<ShopSaleManBean> man);

    std::vector<GoodsBean> goodsList;
    std::optional<ShopSaleManBean> shopSaleMan;

signals:
    // After every update: the views read the cart again.
    void changed();
    void shoppingGuideEnabledChanged(bool value);

private:
    QCoro::Task<bool> prepare(GoodsBean& copy);
    GoodsBean* mergeCandidate(GoodsBean& copy);
    qint64 nextOperationTime() const;
    void onMemberChanged();
    // The display message's head: plate, salesman and the amount to pay.
    DisplaySale displaySale();
    QCoro::Task<> recheckForMember();
    // The amounts above for a goods total already walked.
    double orderAmountOf(double goodsTotal) const;
    double deductionRatio(double goodsTotal) const;
    void spreadDeduction(double goodsTotal);
    double goodsTaxesOf(double goodsTotal);
    double lineTaxes(GoodsBean& line, double ratio);

    // What a line without add-ons came to last time, and from what: exact arithmetic is dear
    // over thousands of lines, so a line that did not change is not worked out again.
    struct LineAmounts {
        QString key; // the line's local id
        std::optional<double> sellPrice;
        std::optional<double> number;
        qint64 totalCents = 0;
        // The taxes, for the deduction ratio and the average price they were worked out with.
        std::optional<double> ratio;
        std::optional<double> averagePrice;
        std::array<double, 3> rates{};
        std::array<double, 3> rateAmounts{};
        int rateCount = 0;
        qint64 taxCents = 0;
    };
    // In the order of goodsList at the last goods total.
    mutable std::vector<LineAmounts> _lineAmounts;

    // The sale on this cart: a new one after each clean() and each parked order taken up.
    QString _saleId;
    bool _shoppingGuideEnabled = false;
    // The member the prices were last asked for: a login, logout or another member
    // re-prices the cart.
    std::optional<qint64> _pricedMemberId;
    // The member shown is this sale's: no table's sale is on screen.
    bool holdsShownMember() const;
    // The member controller whose deduction changes update this cart.
    QPointer<MemberController> _member;
    bool _pricedMemberLogin = false;
};
