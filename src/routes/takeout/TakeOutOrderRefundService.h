#pragma once
// The ways a refund of an online order goes once confirmed: back to the channel the customer
// paid with (the refund body posted here, then the refund receipt), in cash (the order handed
// to the settlement page), or, after a failed channel refund, the stop request that turns it
// into cash. No widgets: the refund page asks and shows.
//
// A channel refund whose answer is lost asks, as on the settlement, and is held until a look-up
// on the order's record tells: found booked, it finishes as its own answer would.
#include "models/SettleInfoParam.h"
#include "models/order/RefundSettleMakeOrderParam.h"
#include "models/order/SettleOrderInfoBean.h"
#include "models/takeout/TakeOutOrderDetailModel.h"

#include <QCoroTask>

#include <optional>
#include <vector>

class QWidget;

class TakeOutOrderRefundService {
public:
    using Lines = std::vector<TakeOutCommodityVOS>;

    // What goes back to the member's stored value: the gift balance first, up to what the
    // order took of it; the order's own split for the whole paid amount.
    struct StoredValueSplit {
        std::optional<double> givenBalance;
        std::optional<double> balanceDeduction;
    };
    static StoredValueSplit storedValueSplit(const TakeOutOrderDetailModel& order, double refund);

    // One refund line per selected line (add-ons included), as the channel refund sends them.
    static std::vector<RefundDetailsEntity> getRefundGoodsList(const Lines& selected);
    // The channel refund's body for refund, the amount of the selected lines.
    static RefundSettleMakeOrderParam createParams(const TakeOutOrderDetailModel& order, double refund,
                                                   const Lines& selected);
    // The cash refund handed to settlement, without its completion callback.
    static SettleInfoParam settleInfo(const TakeOutOrderDetailModel& order, double refund, const Lines& selected,
                                      bool whole);

    // Posts body under page's loading overlay, then prints the refund receipt (with the
    // order's delivery fee for a whole refund); true once the server has refunded, also when a
    // refund of the order held from before is found booked (printed as found, the cashier told).
    // saleKey: the visit of the refund page it is of (see postattempts).
    static QCoro::Task<bool> refundWithOriginalWay(QWidget* page, TakeOutOrderDetailModel order,
                                                   RefundSettleMakeOrderParam body, bool whole, QString saleKey = {});
    // A held return of the order was settled by a look-up from the list: the order is read back
    // before a refund of it goes.
    static void markForReadBack(const QString& orderNo);
    static bool refundUnknown(const QString& orderNo);
    // The marked order read again: true when it stands as held (nothing was refunded), false
    // when it changed; none when it could not be read (toasted over page), and it stays marked.
    static QCoro::Task<std::optional<bool>> readBack(QWidget* page, TakeOutOrderDetailModel held);
    // GET "OrderOffline/take-out-food-stop-refund-order" {"refundOrderNo"}; a failure is
    // toasted over page. True once stopped.
    static QCoro::Task<bool> stopRefund(QWidget* page, QString orderNo);
    // What stopping a failed channel refund pays out in cash: the failed refund's amount (the
    // stop sends no selection), or refund when the order names none.
    static double convertedAmount(const TakeOutOrderDetailModel& order, double refund);
    // The goods of a failed channel refund: the order's lines as its whole refund gives them
    // back, each with its tax; when less than all it paid was refused, each line at its share
    // of the converted amount.
    static Lines failedRefundLines(const TakeOutOrderDetailModel& order, double refund);
    // The receipt of a failed channel refund paid out in cash instead: the converted amount in
    // cash, with the lines given; with the delivery fee when it gives back all that was paid.
    static SettleOrderInfoBean cashRefundReceipt(const TakeOutOrderDetailModel& order, double refund,
                                                 const Lines& selected);
    // That receipt printed with the failed refund's own goods and tax.
    static void printCashRefund(const TakeOutOrderDetailModel& order, double refund);
};
