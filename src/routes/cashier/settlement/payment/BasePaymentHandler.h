#pragma once
// One payment attempt: saves the order body once, reads the saved order back and finishes
// the sale (member points and balance, speech, printing, cart and member reset, order
// counter, success dialog, settlement closed). Each pay mode derives and supplies its own
// member update, announcement, drawer wish and success dialog.
//
// Every post is an attempt of its sale (see postattempts), held before it goes out. Its own
// answer ends it: booked, or a refusal of that very post (the next confirm builds a new body).
// A post whose fate is unknown (RequestOutcome::fateOf) stays held, bound to its sale: before
// anything new of that sale goes, it is looked up. Found booked, the sale finishes as that
// order, whatever tender or goods were chosen since; found absent, it ends and the sale is paid
// anew, any way.
#include "enums/PaymentMode.h"
#include "http/HttpError.h"
#include "models/SettleInfoParam.h"
#include "models/order/SettleMakeOrderParam.h"
#include "models/order/SettleOrderInfoBean.h"
#include "routes/base/CommonLoadingProxy.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/UnpaidOrders.h"
#include "utils/Json.h"
#include "routes/cashier/settlement/payment/PaymentTicketParams.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class MemberController;
class PaySuccessDialog;
class ShopCartSeam;
class SettlementController;

class BasePaymentHandler {
public:
    BasePaymentHandler() = default;
    virtual ~BasePaymentHandler();
    BasePaymentHandler(const BasePaymentHandler&) = delete;
    BasePaymentHandler& operator=(const BasePaymentHandler&) = delete;

    void setLoadingProxy(CommonLoadingProxy proxy) { loadingProxy = std::move(proxy); }
    // The page toasts and the success dialog go to.
    void setContext(QWidget* page) { context = page; }
    // Finds the registered settlement and member controllers.
    void init();
    void showLoading() const { loadingProxy.showLoading(); }
    void hideLoading() const { loadingProxy.hideLoading(); }

    // Saves the body and finishes the payment; completes when the attempt has ended.
    virtual QCoro::Task<> createOrderRequest(SettleMakeOrderParam body);
    // The save alone: the saved order, or none after a toast. With reuseUnpaid, a body this
    // same sale already saved (its "createTime" aside) gives that order again instead of a
    // second one: for pay modes whose money arrives after the save.
    QCoro::Task<std::optional<SettleOrderInfoBean>> saveOrder(SettleMakeOrderParam body, bool reuseUnpaid = false);
    // Looks up attempt, an earlier post of this sale whose fate is unknown, before anything new
    // of the sale goes. Found booked and paid: the sale finishes as that order (the cashier is
    // told) and true. Found booked and not paid (card, mobile): the sale's next save takes that
    // order, and false. Found absent: it ends, and false. Still unknown: the cashier checks
    // again or leaves it for later, and true: nothing new goes.
    QCoro::Task<bool> settleHeld(postattempts::Attempt attempt);
    // A held attempt of a settlement's sale; none when it has none.
    static std::optional<postattempts::Attempt> heldAttemptOf(const SettlementController* settlement);
    // A sale, refund or recharge found booked after its page was gone (the list's Look up).
    // Paid: the sale is over wherever its goods are (the cart, its parked copy, the table) and
    // its paper prints in full, without the drawer. Booked and not paid (card, mobile): the sale
    // stays open on that order, its goods under pick-up when no cart holds them. Gives what the
    // cashier is told; empty for the usual word.
    static QCoro::Task<QString> finishFoundSale(postattempts::Attempt attempt, postattempts::LookUp found,
                                                QWidget* context);

    // Starts the receipt (or recharge receipt), kitchen ticket, drawer and label jobs and
    // returns at once.
    void printTicket(const SettleOrderInfoBean& order, bool openBox = false,
                     std::optional<double> sendAmount = std::nullopt);
    void printLable(const SettleOrderInfoBean& order);
    // The sales receipt and its kitchen ticket from a context and order taken earlier: for a
    // payment that arrives after its settlement is gone.
    static void printSaleTicket(const SettleOrderInfoBean& order, const PaymentTicketParams::Context& ticketContext,
                                const SettleInfoParam& settleInfo, bool openDrawer = true);
    // Cart cleared, member logged out, recharge event and order counter, by order type.
    void doBusinessAfterOnPaySuccess();

    // Where labels of a saved sale go; none prints no labels.
    using LabelPrinter = std::function<void(const SettleOrderInfoBean&)>;
    static void setLabelPrinter(LabelPrinter printer);
    // What a paid table order does to its table cart; none uses the registered table cart.
    using TablePaySuccess = std::function<void()>;
    static void setTablePaySuccess(TablePaySuccess onPaid);
    // Where a retail cart sale's goods wait outside its cart: its parked copy. takeBooked takes the
    // booked goods out of it (true when one held the sale); keep parks an open sale's goods as
    // that sale unless a cart or a parked copy holds it.
    struct ParkedSales {
        std::function<bool(const QString& saleKey, const std::vector<GoodsBean>& booked)> takeBooked;
        std::function<bool(const QString& saleKey, const std::vector<GoodsBean>& lines)> keep;
    };
    static void setParkedSales(ParkedSales parked);
    // Forgets an unanswered save (tests start from a clean till).
    static void forgetUnansweredSave();
    // Whether the last post went unanswered: it may have been booked.
    static bool lastPostUnanswered();
    // The note of a post found booked earlier, in the words of what kind posted: the way (each
    // way of a combined payment with its amount) and the money of its body.
    static QString bookedEarlierText(postattempts::Kind kind, const Json& body);

    // The amount as speech reads it: at most two decimals, no trailing zeros ("100", "12.5").
    static QString speechAmount(double amount);

protected:
    // What follows a successful save: the success sequence, unless the money comes later.
    virtual QCoro::Task<> onOrderSaved(SettleOrderInfoBean order);
    // The money arrives after the save (card, mobile): the saved order is kept for the
    // settlement and taken again by its next attempt.
    virtual bool paidAfterSave() const { return false; }
    // Posts an order body (a sale to save, a refund) with the overlay up, held as an attempt of
    // this sale until its fate is known. A refusal is toasted and gives none. An unanswered post,
    // or a success without its record, is toasted, or with askToCheck opens a dialog that stays
    // until the cashier checks again (a look-up: found booked gives that order, found absent
    // sends the body again) or leaves it for later; the sale's next confirm looks it up first.
    QCoro::Task<std::optional<SettleOrderInfoBean>> postOrder(QString path, Json payload, bool askToCheck = true);
    // The last unanswered post is known now (see lastPostUnanswered).
    static void forgetLastUnanswered();
    // A refund body that gave money back onto stored value ended, whatever the road (its own
    // answer, a look-up, the list of unknown posts): its member, when logged in, is read again,
    // so the member bar shows the balance and points the back office now holds.
    static void readMemberAfterRefund(const Json& body);
    // A collect of unpaid the back office refused: what it holds of that order tells. Paid
    // already (its card confirmed, another road): the sale is over as that order, which it
    // gives (bookedSale set). No such order: the sale's next save is a new order. Still
    // unpaid, or no answer: the order stays to be collected. None but when paid.
    QCoro::Task<std::optional<SettleOrderInfoBean>> settleRefusedCollect(unpaidorders::UnpaidOrder unpaid);
    // Keeps order, saved unpaid from body with goods (an attempt's extra), as this sale's: its
    // next save takes that order.
    void keepUnpaid(const SettleOrderInfoBean& order, const Json& body, const Json& goods);
    static void keepUnpaidOf(const QString& sale, const SettleOrderInfoBean& order, const Json& body,
                             const Json& goods);
    // The attempt a post of this sale makes.
    postattempts::Attempt attemptOf(const QString& path, const Json& payload) const;
    // The name and phone of the post's own member, as its list row shows them; empty without.
    QString ownMemberText(postattempts::Kind kind, const Json& payload) const;
    // Asks the cashier, then looks attempt up until its fate is known or the cashier leaves it
    // for later (none). withQuestion false looks it up at once. earlier: it is held from before
    // and nothing new was sent yet; a return's question then says so and names it.
    QCoro::Task<std::optional<postattempts::LookUp>> checkHeld(const postattempts::Attempt& attempt, bool withQuestion,
                                                               bool earlier = false);
    // The question about a return held from before, asked before a new one goes: nothing of the
    // new one was sent, and the one in doubt is named by its order, amount and time.
    static QString earlierReturnQuestion(const postattempts::Attempt& attempt);
    // The saved order of an answered post (saved: its record, none when it carried none), or
    // none after a toast.
    std::optional<SettleOrderInfoBean> readAnswer(const QString& path, const Json* saved,
                                                  const std::optional<HttpError>& error) const;
    // The dialog of an unanswered post, asking questionKey: true when the cashier asks to check
    // again.
    static QCoro::Task<bool> askToCheckAgain(QWidget* context, const char* questionKey);
    // Of the texts about a held post, the one that speaks of what kind posted: a sale's (or a
    // table's), a refund's or a recharge's.
    static const char* heldText(postattempts::Kind kind, const char* sale, const char* refund, const char* recharge);
    // Steps 4 to 10 of a saved payment.
    QCoro::Task<> onSaved(SettleOrderInfoBean order);
    virtual void updateMember(const SettleOrderInfoBean& order);
    void creditRechargedMember();
    virtual QString announcement(const SettleOrderInfoBean& order) const = 0;
    virtual bool opensBox() const { return false; }
    // The delivery fee a refund receipt shows; none for a sale.
    virtual std::optional<double> ticketSendAmount() const { return std::nullopt; }
    // Built before the member is logged out, shown after.
    virtual PaySuccessDialog* createSuccessDialog(const SettleOrderInfoBean& order) const = 0;

    // Whether the booked sale was the logged-in member's: else their points and balance stay.
    bool bookedForMemberLoggedIn() const;
    // Tells the cashier the sale was booked earlier, and how.
    QString bookedEarlierNote() const;
    // Takes the booked goods (the quantities booked) out of the cart; goods added since stay.
    void takeBookedLines(ShopCartSeam* cart) const;
    // The paper of a sale or recharge found booked from the list: the member block from its
    // record, the table's diners as sent, no drawer.
    static void printFoundSale(const SettleOrderInfoBean& order, const postattempts::Attempt& attempt);
    static void printFoundRecharge(const SettleOrderInfoBean& order, const postattempts::Attempt& attempt);
    // The paper of a return found booked from the list, as its own answer prints it: its way,
    // the drawer for cash (the money is paid back now), the fee and facts kept with it.
    static void printFoundRefund(SettleOrderInfoBean order, const postattempts::Attempt& attempt);
    // A sale found booked and paid: its goods leave its cart, its parked copy or its table.
    static void finishBookedGoods(const postattempts::Attempt& attempt);

    // Points: truncated count + earned - deducted, written back to the logged-in member.
    void updateMemberPoints(const SettleOrderInfoBean& order);
    bool isMemberLogin() const;
    bool isMemberRecharge() const;
    double totalDiscount() const;
    double paid() const;
    // A sale's receivable, discount and paid as it was saved: what its receipt, its details and
    // the saved order say. The settlement stands in for a figure the answer left out.
    struct SaleFigures {
        double receivable = 0.0;
        double discount = 0.0;
        double paid = 0.0;
    };
    SaleFigures saleFigures(const SettleOrderInfoBean& order) const;
    // What the speaker says of a sale paid by mode: what it saved when it saved money (a signed
    // bill never says so), else the way and the amount.
    static QString saleAnnouncement(PaymentMode mode, double paidAmount, double discount, bool memberNamed);
    // The sale found booked, said as it was booked: its way and amounts, whatever way this
    // handler takes; a refund as this handler says it.
    QString bookedAnnouncement(const SettleOrderInfoBean& order) const;

    // The sale an earlier unanswered save booked, as looked up: its body as sent and its goods
    // (see bookedgoods). The sale finishes as it: its way and amounts, and only its goods leave
    // the cart.
    struct BookedSale {
        Json body;
        std::vector<GoodsBean> goods;
    };
    std::optional<BookedSale> bookedSale;
    // The last post was refused by its own answer.
    bool lastPostRefused = false;
    // This payment collects an order saved unpaid earlier (a card or mobile attempt): its
    // receipt bears the time of the collection, not that of the order's first save.
    bool collecting = false;
    // The sale this handler posts for (see postattempts), taken at init(): it stays when the
    // settlement goes before an answer is read.
    QString saleKey;
    // Its posts are of an online order: a return is looked up on that order's record.
    bool onlineOrder = false;
    // A return posted without a settlement: what its paper prints beside the saved record (an
    // online order's delivery fee, the refunded order's facts), kept with its attempt so a
    // look-up prints what its own answer would.
    std::optional<double> refundPaperFee;
    std::optional<OrderRefundOriginalOrderInfo> refundPaperOriginal;
    std::optional<double> refundPaperTax;

    QPointer<SettlementController> settlementController;
    QPointer<MemberController> memberController;
    CommonLoadingProxy loadingProxy;
    QPointer<QWidget> context;
};
