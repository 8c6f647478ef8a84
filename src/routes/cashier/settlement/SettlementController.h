#pragma once
// One settlement: the order handed over, the pay mode and every amount shown and posted.
// The settlement page makes one for its order and registers it with setCurrent(); the amount
// page, the member pane and the payment handlers read it from there. Every input change runs
// updateSettlementInfo(), which recomputes the amounts in one fixed order, bumps dataVersion
// and sends the customer display its settlement message.
#include "enums/PaymentMode.h"
#include "models/AccountModel.h"
#include "models/EmployeeInfoModel.h"
#include "models/SettleInfoParam.h"
#include "models/member/MemberInfoBean.h"
#include "models/order/SettleMakeOrderParam.h"
#include "models/subscreen/SubScreenMessage.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class MemberController;
class MobilePayConfigurationService;
class ShopCartSeam;

class SettlementController : public QObject {
    Q_OBJECT
public:
    using SubScreenSink = std::function<void(const SubScreenMessage&)>;

    // Payment-code fields of the display message; the mobile QR page fills them.
    struct DisplayCodes {
        std::optional<qint64> mobilePayType;
        std::optional<QString> wtPayCodeImageUrl;
        std::optional<QString> merchantWechatPayCodeImageUrl;
        std::optional<QString> merchantAliPayCodeImageUrl;
    };

    explicit SettlementController(SettleInfoParam order, QObject* parent = nullptr);
    ~SettlementController() override;

    // The registered settlement; null while no settlement page is up.
    static SettlementController* current();
    // Registers the controller (null clears); registering takes the order's table.
    static void setCurrent(SettlementController* controller);
    // Where the display messages go; none restores the native channel.
    static void setSubScreenSink(SubScreenSink sink);

    // Amounts, cart watch and first pay mode. Toasts go to context.
    void init(QWidget* context = nullptr);
    void onInit();
    // Ends the cart watch.
    void onClose();

    PaymentMode paymentModeValue() const { return _paymentMode; }
    // The accepted pay-mode choice; payWay is the refunded order's pay way or -1.
    void setupPaymentMode(PaymentMode mode, qint64 payWay);
    // needUpdate false recomputes without bumping dataVersion or notifying the views.
    void updateSettlementInfo(bool needUpdate = true);

    double computeGoodsTotalAmount() const;
    double computeOriginalGoodsTotalAmount() const;
    double computeOriginalTotalAmount();
    double computeDiscountAmount() const;
    double computeTotalDiscountAmount() const;
    // Goods total less points deduction: the base of the reduction and discount percentage.
    double computeBeforeWholeOrderReduceAndDiscount() const;
    // A whole-order reduction, discount percentage or wipe-zero may be taken off: a sale's, not
    // a refund's and not a recharge's (the card is credited with what is paid, so a recharge is
    // paid in full).
    bool offersReductions() const;
    // Also writes the lines' average prices and both tax amounts. A wipe-zero that takes all
    // that is left wipes the sale to 0.00: no tax is charged and the wipe-zero becomes what was
    // left of the goods, so the figures shown and posted add up.
    double computePaidAmount();
    // What is to pay before the wipe-zero, taxes included: what the wipe-zero keys cut.
    double amountBeforeWipeZero() const { return _beforeWipeZero; }
    double computeCashChangeAmount() const;
    double computeGoodsAverageProportion() const;
    void updateOrderGoodsAveragePrice();
    // What points may still take off: the goods total less the reduction, never below 0.
    double pointsRoom() const;
    // The points posted with the sale: the member's choice, in proportion when the room left
    // to pay cut its amount.
    std::optional<double> pointsToDeduct() const;
    // Money in whole cents, for comparing amounts.
    static qint64 centsOf(std::optional<double> value);

    void sendMessage2SubScreen(bool showSettleInfo = true, const DisplayCodes& codes = {});
    SettleInfoMessage buildSettleInfoMessage(bool showSettleInfo = true, const DisplayCodes& codes = {}) const;
    bool canUseMobilePay() const;

    // ---- order body and checks before paying (SettlementChecks.cpp)

    // The body posted to "OrderOffline/save"; none (after a toast) for a recharge without its
    // record or a stored-value split that does not cover the amount.
    std::optional<SettleMakeOrderParam> createOrderParams(std::optional<double> commissionRate = std::nullopt);
    // False after a toast naming the reason.
    bool checkCanSettle();
    // The reductions against the employee's limit, asking for another user's authorisation
    // when they exceed it; dialogs open over context.
    QCoro::Task<bool> checkMaxDisscount(QWidget* context);
    bool checkShouQuanMaxDisscount(const EmployeeInfoModel& employee);
    static qint64 getPayWay(PaymentMode mode) { return payWayOf(mode); }

    static bool enablePrintTicketSwitch();
    static bool enablePrintLabelSwitch();
    static void updatePrintTicketSwitch(bool on);
    static void updatePrintLabelSwitch(bool on);

    // ---- observable flags

    int dataVersion() const { return _dataVersion; }
    bool settleFinished() const { return _settleFinished; }
    void setSettleFinished(bool value);
    bool enableMemberOperation() const { return _enableMemberOperation; }
    void setEnableMemberOperation(bool value);
    // A charge still waits for its answer after its overlay came down: a pay-mode change or
    // closing the settlement asks first.
    bool paymentPending() const { return _paymentPending; }
    void setPaymentPending(bool value) { _paymentPending = value; }
    // The order is saved: from now on the amounts stand as they were paid, whatever the cart
    // and the member do behind the success dialog.
    bool isSaved() const { return _saved; }
    void markSaved() { _saved = true; }
    // An earlier save of this sale was booked: from now on the settlement is that order as
    // sent (its pay way, amounts, received and change), whatever was chosen since, and the
    // views and the customer display show it.
    void standAsBooked(const Json& booked);
    // The member of the order being refunded, as the settlement page looked it up: the amount
    // page shows its balance and the member column its card. Nobody logs in for a refund.
    const std::optional<MemberInfoBean>& refundMember() const { return _refundMember; }
    void setRefundMember(std::optional<MemberInfoBean> member);

    MemberController* memberController() const;
    MobilePayConfigurationService* mobilePayConfigurationService() const;
    QWidget* toastContext() const { return _context; }

    // The sale its posts are for (see postattempts).
    const QString& saleKey() const { return settleInfoParam.saleKey; }

    SettleInfoParam settleInfoParam;
    bool isRefund = false;
    std::optional<QString> numberPlate;
    std::optional<DeskModel> deskModel;
    double originalTotalAmount = 0.0;
    double originalGoodsTotalAmount = 0.0;
    double goodsTotalAmount = 0.0;
    std::optional<double> discountAmount;
    std::optional<double> pointDeductionAmount;
    std::optional<double> wholeOrderReduceAmount;
    std::optional<double> moLingAmount;
    std::optional<double> totalDiscountAmount;
    std::optional<double> paidAmount;
    std::optional<double> collectionAmount;
    // The cashier typed the received amount; until then it follows the amount to pay.
    bool collectionTyped = false;
    std::optional<double> changeAmount;
    double goodsTaxesAmount = 0.0;
    double orderTaxesAmount = 0.0;
    std::optional<SignBillPersonBean> signBillPerson;
    // Run in this order when the cart behind a sale changes; the amount page sets both.
    std::function<void()> onCartChanged;
    std::function<void()> onCartChangedAfter;

signals:
    // After every notifying update.
    void changed();
    void dataVersionChanged(int version);
    void paymentModeChanged(PaymentMode mode);
    void settleFinishedChanged(bool value);
    void enableMemberOperationChanged(bool value);
    // The cart behind the sale changed its goods total while the settlement was open.
    void cartRepriced();
    void refundMemberChanged();
    // A dialog of the member pane closed over the page (see SettleMemberPaneHost).
    void memberDialogClosed();

private:
    void initPaymentMode();
    // The cart a sale came from: the retail cart for a retail sale, else the table cart.
    ShopCartSeam* cartOfSale() const;
    void watchCart();
    void onCartVersion();
    double limitOf(const EmployeeInfoModel& employee) const;
    double reductions() const;
    // The share of the goods total paid after the reductions, points and the given wipe-zero.
    double proportionAfter(double wipeZero) const;
    // The goods total less the reductions, points and the given wipe-zero, never below 0: what
    // the posted lines add up to.
    double goodsLeftAfter(double wipeZero) const;
    void setAveragePrices(double proportion);
    bool taxesOn() const;
    void setMemberPart(SettleMakeOrderParam& body, double payAmount);
    // The money of the member's points deduction this order may take: a sale's only.
    double chosenPoints() const;

    PaymentMode _paymentMode = PaymentMode::cash;
    int _dataVersion = 0;
    bool _settleFinished = false;
    bool _enableMemberOperation = true;
    bool _paymentPending = false;
    bool _saved = false;
    std::optional<MemberInfoBean> _refundMember;
    // The wipe-zero asked for (a key's amount) and the one last shown for it: a sale wiped to
    // 0.00 shows less than was asked, and keeps being wiped to 0.00 until another is asked.
    std::optional<double> _wipeZeroAsked;
    std::optional<double> _wipeZeroShown;
    double _beforeWipeZero = 0.0;
    QPointer<QWidget> _context;
    QMetaObject::Connection _cartWatch;
};
