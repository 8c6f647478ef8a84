#pragma once
// What goods screens, settlement and the payment handlers need of a cashier cart, so they
// reach the retail cart and the table cart without knowing either. A cart registers itself
// under the number of the navigator that holds its goods pane: 4001 for the retail cart,
// 7005 for the table cart. A cart that goes away leaves the registry by itself.
// Both carts list their add-ons and build the customer-display message with the helpers
// here, so the two cannot drift apart.
#include "models/AccountModel.h"
#include "models/GoodsModel.h"
#include "models/subscreen/SubScreenMessage.h"
#include "routes/base/CommonLoadingProxy.h"
#include "routes/cashier/common/CartDisplayFeed.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class ShopCartSeam : public QObject {
    Q_OBJECT
public:
    using SubScreenSink = std::function<void(const SubScreenMessage&)>;
    static constexpr int kRetailNavigatorId = 4001;
    static constexpr int kTableNavigatorId = 7005;
    // The home shell's tabs of the tables and of the retail cart.
    static constexpr int kRestaurantTabIndex = 0;
    static constexpr int kRetailTabIndex = 1;

    explicit ShopCartSeam(QObject* parent = nullptr);
    ShopCartSeam(const ShopCartSeam&) = delete;
    ShopCartSeam& operator=(const ShopCartSeam&) = delete;
    ~ShopCartSeam() override;

    // Adds a copy of goods (merged into an equal line where the cart merges). Weighed
    // goods without a positive number ask for the weight first; nothing is added when that
    // is cancelled.
    virtual QCoro::Task<> add(GoodsBean goods) = 0;
    // The cart lines, newest first, add-ons inside their main line.
    virtual std::vector<GoodsBean> lines() const = 0;
    // The lines followed by copies of their add-ons with the total quantity: the list
    // handed to settlement and parking.
    virtual std::vector<GoodsBean> findSettleGoodsList() const = 0;
    // The salesman of the sale; none when not chosen.
    virtual std::optional<ShopSaleManBean> salesman() const = 0;
    // The number plate of the sale; empty when none.
    virtual QString numberPlate() const { return _numberPlate; }
    // Removes the line with that local id; an unknown or empty id does nothing.
    virtual void removeOneByLocalId(const QString& addMaterialId) = 0;
    // Puts line in the place of the line with the same local id (keeping its place), then
    // update(); an unknown or empty id does nothing.
    virtual void updateOneByLocalId(const GoodsBean& line) = 0;
    // Tells the views, bumps the version and sends the customer-display message.
    virtual void update() = 0;

    // The sale this cart holds now, which a held post is bound to (see postattempts); empty for
    // a cart with no sale of its own.
    virtual QString saleKey() const { return {}; }
    // Empties the cart: after a paid sale or a refund by goods. Nothing by default.
    virtual void clean() { }
    // The sale of this cart is paid: the cart ends it its own way (the retail cart empties,
    // the table cart leaves the table). clean() by default.
    virtual void paySuccess() { clean(); }
    // The sale of this cart was found booked and paid after its goods may have changed: the
    // goods booked leave (see bookedgoods), those beyond them stay as a sale of their own.
    // paySuccess() by default.
    virtual void takeBooked(const std::vector<GoodsBean>& booked)
    {
        Q_UNUSED(booked);
        paySuccess();
    }
    // The customer-display cart message (901): the lines without their add-ons, the member,
    // the salesman and the plate. The table cart adds its add-ons and table name.
    virtual SubScreenMessage buildSubScreenMessage() const;
    // Hands buildSubScreenMessage() to the customer display.
    virtual void sendMessage2SubScreen();
    // Sends the customer display the whole cart again (it joined, or lost its place).
    void resendWholeToSubScreen();
    // Whether the cashier's screen holds this cart's sale (the table cart: while a table's page
    // is open). The customer display follows the screen: a cart put off it sends nothing (the
    // welcome shows where it was the display's), and one put on it sends itself; so does the
    // cart of the tab the cashier turns to. On by default.
    void setShownOnScreen(bool shown);

    // Bumped by every update(); settlement follows it while open.
    int version() const { return _version; }
    // Raised when the cart's prices changed under an open settlement, which then closes.
    bool goodsActivityChanged() const { return _goodsActivityChanged; }
    void setGoodsActivityChanged(bool value);
    // A changed plate is sent to the customer display.
    void setNumberPlate(const QString& plate);
    // The actions of the cart page's loading overlay, when it set them.
    void showLoading() const;
    void hideLoading() const;

    std::optional<CommonLoadingProxy> loadingProxy;
    // Where the cart's dialogs and toasts go (the weight dialog, and for the table cart the pop
    // of its navigator); the active window when null.
    QPointer<QWidget> dialogContext;

    // An add-on's per-unit quantity times its line's quantity, exact.
    static double addOnQuantity(const GoodsBean& addOn, const GoodsBean& line);
    using UnitPrice = std::function<double(const GoodsBean&)>;
    // What a line comes to at a unit price, as the carts and settlement charge it: the line and
    // each of its add-ons (per unit of the line) in cents of their own.
    static double lineAmountAt(const GoodsBean& line, const UnitPrice& price);
    // The taxes of a line's add-ons on a unit price: each add-on's taken once on all its portions.
    static double addOnTaxesAt(const GoodsBean& line, const UnitPrice& price);
    // mains followed, line by line, by a copy of each add-on of each main line
    // (commodityExtraType 1) whose number is addOnQuantity(): the settle list of a cart.
    static std::vector<GoodsBean> withAddOnCopies(std::vector<GoodsBean> mains);

    // Registers cart under a navigator number, replacing any earlier cart there; null
    // removes the entry.
    static void registerCart(int navigatorId, ShopCartSeam* cart);
    // The cart of a navigator number; null when none is registered.
    static ShopCartSeam* find(int navigatorId);
    static ShopCartSeam* retailCart() { return find(kRetailNavigatorId); }
    static ShopCartSeam* tableCart() { return find(kTableNavigatorId); }
    // The cart of the sale the cashier is on, which a points deduction is for: the table cart
    // on the restaurant tab, the retail cart anywhere else.
    static ShopCartSeam* saleCart();

signals:
    void versionChanged(int version);
    void goodsActivityChangedChanged(bool value);
    void numberPlateChanged(const QString& plate);

protected:
    // What the customer display is told besides the lines.
    struct DisplaySale {
        QString numberPlate;
        std::optional<ShopSaleManBean> salesman;
        // The open table's name; none for the retail cart.
        std::optional<QString> deskName;
        // The table cart lists the add-ons after the lines.
        bool listAddOns = false;
        // What the till shows the sale comes to (taxes in, points off): the display's total.
        // None: the lines' sum.
        std::optional<double> amountToPay;
    };
    // A copy of goods ready to enter a cart: a new local id, a main line, prices applied and a
    // quantity (asked on the weight dialog over context for goods by weight without one; 1
    // for other goods without one, or with 0 when zeroMeansOne); none when the weight was
    // asked for and not given.
    static QCoro::Task<std::optional<GoodsBean>> prepareLine(GoodsBean goods, QPointer<QWidget> context,
                                                             bool zeroMeansOne);
    // The addresses of lines, for displayMessageOf().
    static std::vector<const GoodsBean*> refsOf(const std::vector<GoodsBean>& lines);
    // The one builder of the cart message: one entry per line (then per add-on when asked),
    // price x quantity each, the sale's amount to pay (else the lines' exact sum) and the
    // logged-in member.
    static SubScreenMessage displayMessageOf(const std::vector<const GoodsBean*>& lines, const DisplaySale& sale);
    static ShopCartOrderInfoMessage displayPayloadOf(const std::vector<const GoodsBean*>& lines,
                                                     const DisplaySale& sale);
    // The cart message without its lines: the member, the salesman, plate and table, and the
    // amount to pay when the sale gives it.
    static ShopCartOrderInfoMessage displayHeadOf(const DisplaySale& sale);
    // Logs the message when logging is on, then hands it to sink, else to the native channel.
    void sendToSubScreen(SubScreenMessage message, const SubScreenSink& sink);
    // The cart message of lines (no add-ons listed): whole to a sink; to the native channel only
    // the lines marked in displayFeed since the last message, when it can.
    void sendLinesToSubScreen(const std::vector<GoodsBean>& lines, const DisplaySale& sale, const SubScreenSink& sink);

    // Lines changed or gone are marked here before update(), so the display gets only them.
    CartDisplayFeed displayFeed;
    // ++version and tell; resetVersion() starts again from 0 without telling.
    void bumpVersion();
    void resetVersion() { _version = 0; }

    QString _numberPlate;

private:
    // Makes this cart the one the display follows; another cart's message came in between.
    void becomeDisplayWriter();
    // The cart's sale is on the cashier's screen now: shown, and the table cart only on its tab.
    bool onScreen() const;
    // The cashier turned to the tab at index: the cart of that tab takes the display.
    void onTabShown(int index);

    bool _shownOnScreen = true;

    int _version = 0;
    bool _goodsActivityChanged = false;
};
