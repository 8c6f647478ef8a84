/*
 * Turns one stored order into a print record and hands it to a printer service. start() wraps the
 * order in a shared handler and runs printTicket() detached; that finds the cashier printers, asks
 * for one through selectPrintConfiguration() if there are several, and passes it to
 * dispatchPrint(). There kindOf() picks the receipt, one of the four static ticket builders fills
 * its record from the order and the current Context, and printOn() starts the job. The builders
 * share fillHeader() and the line helpers above them, and read no handler state, so the order held
 * in _order is the only state kept between the steps.
 */
#include "routes/order/service/OrderManagementPrinterHandler.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/settlement/payment/RefundOrderPrintService.h"
#include "routes/common/dialog/CommonSingleSelectDialog.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/IncludedTaxes.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/goods/OrderPrintCommonHandler.h"
#include "routes/order/service/OrderDetailsHandler.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <memory>

namespace {

const QString kOrderManagementPrinterHandlerPlace = QStringLiteral("OrderManagementPrinterHandler");

// Folds an empty string into "no value", so that the optional fields of a goods row have a single
// form of absent.
std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// Lines of type 2 get three decimals, others two: a count of 1.5 gives "1.500" or "1.50". A
// missing count is written as zero.
QString countText(const OrderInfoGoodsBean& line, std::optional<double> count)
{
    return NumberUtil::fixed(count.value_or(0.0), line.type == 2 ? 3 : 2);
}

std::optional<QString> tasteOf(const OrderInfoGoodsBean& line)
{
    const std::vector<qint64> tastes = GoodsCommonHandler::parserTaste(line.tastes);
    return nonEmpty(GoodsCommonHandler::getTasteRemark(line.note, tastes));
}

// The stored wayValueName is the fallback only when the JSON gives no value at all; an empty
// result from the JSON does not reach it and ends as no practice.
std::optional<QString> practiceOf(const OrderInfoGoodsBean& line)
{
    std::optional<QString> practice = OrderCommonHandler::formatPracticeStringFromJson(line.wayValue);
    if (!practice)
        practice = line.wayValueName;
    return nonEmpty(practice);
}

// Builds the summary under a main line from its sunId relation, not from the charging list that
// listedOf() sums. Null means that nothing is attached: no relation data, an empty relation, or no
// summary made from it.
std::shared_ptr<TicketPrintGoodsInfoBean> addOnLineOf(const OrderInfoGoodsBean& line)
{
    const auto links = GoodsCommonHandler::recoveryChargingRelationData(line.sunId);
    if (!links || links->empty())
        return nullptr;
    std::optional<TicketPrintGoodsInfoBean> summary = OrderPrintCommonHandler::getRelationInfo(links);
    return summary ? std::make_shared<TicketPrintGoodsInfoBean>(std::move(*summary)) : nullptr;
}

// What a sold line comes to at its list price: its own price times its count and those of its
// add-ons, each to the cent half up, as the settlement reckoned the receivable.
double listedOf(const OrderInfoGoodsBean& line)
{
    // The list price comes first, then the discounted price, then zero. Rounding happens per line,
    // before the sum: 0.5 of a main line at 1.25 gives 0.63 and 0.5 of an add-on at 0.25 gives
    // 0.13, so 0.76 in all, where rounding only the sum would give 0.75.
    const auto charge = [](const OrderInfoGoodsBean& l) {
        return ArithmeticComputor::multiply(l.price.value_or(l.discountPrice.value_or(0.0)), l.count.value_or(0.0), 2);
    };
    double sum = charge(line);
    if (line.charging)
        for (const OrderInfoGoodsBean& addOn : *line.charging)
            sum = ArithmeticComputor::add(sum, charge(addOn));
    return sum;
}

// The goods lines of a sale or a return: main lines with their add-ons' share in the price
// and the add-on summary under them.
std::vector<TicketPrintGoodsInfoBean> mainLines(const OrderDetailBean& order, bool refund)
{
    std::vector<TicketPrintGoodsInfoBean> lines;
    for (const OrderInfoGoodsBean& line : OrderDetailsHandler::attachAddOns(order)) {
        // attachAddOns() returns the add-on lines as rows too. Their worth is already in the main
        // line's price and total, so printing them here would count them twice.
        if (line.commodityType == 2)
            continue;
        TicketPrintGoodsInfoBean g;
        g.goodsName = line.name;
        // A return counts what went back, not what was sold. A line without a refundCount is still
        // printed, with a count of zero.
        const double count = (refund ? line.refundCount : line.count).value_or(0.0);
        g.number = countText(line, count);
        // A sale's rows at their list prices, as its first receipt: with the tax and the fee they
        // make the receivable, and the discount holds what the prices sold took off.
        const double price = refund ? OrderCommonHandler::computeRefundOrderGoodsRefundPrice(line)
            : line.price            ? OrderCommonHandler::computeGoodsOriginalSellPrice(line)
                                    : OrderCommonHandler::computeGoodsSellPrice(line);
        g.price = NumberUtil::money(price);
        // A return multiplies its unit refund price by the returned count, while a sale sums the
        // main line and its add-ons separately. With 2 at 10.00 and an add-on of 2 at 1.50,
        // listedOf() gives 20.00 + 3.00 = 23.00.
        g.totalAmount = NumberUtil::money(refund ? ArithmeticComputor::multiply(price, count, 2) : listedOf(line));
        g.taste = tasteOf(line);
        g.practice = practiceOf(line);
        g.chargingData = addOnLineOf(line);
        // An order that charged no tax prints none, whatever its lines carry.
        const bool taxed = order.rateAmount.value_or(0.0) != 0.0 && line.taxList && !line.taxList->empty();
        // taxed must be tested first, as it guarantees that taxList exists and has a front() to
        // read. A return needs nothing more; a sale also needs commodityRate 2 on its first tax.
        // The IncludedTaxes test is independent of both and can show the taxes by itself.
        if ((taxed && (refund || line.taxList->front().commodityRate == 2)) || IncludedTaxes::shownOnLine(line.taxList))
            g.taxesInfo = OrderCommonHandler::getTaxAmountInfoStringFromTaxList(line.taxList);
        lines.push_back(std::move(g));
    }
    return lines;
}

// A sign-bill receipt lists every line at its own list price, add-ons included.
std::vector<TicketPrintGoodsInfoBean> signBillLines(const OrderDetailBean& order)
{
    std::vector<TicketPrintGoodsInfoBean> lines;
    if (!order.detailList)
        return lines;
    // Walks the raw detailList instead of attachAddOns(), so an add-on gets a row of its own. The
    // total below is therefore price times count of this line alone; using listedOf() here would
    // bring the add-ons in a second time.
    for (const OrderInfoGoodsBean& line : *order.detailList) {
        TicketPrintGoodsInfoBean g;
        g.goodsName = line.name;
        g.number = countText(line, line.count);
        g.price = NumberUtil::money(line.price);
        g.totalAmount
            = NumberUtil::money(ArithmeticComputor::multiply(line.price.value_or(0.0), line.count.value_or(0.0), 2));
        g.taste = tasteOf(line);
        g.practice = practiceOf(line);
        lines.push_back(std::move(g));
    }
    return lines;
}

// A template because the sale, refund and recharge records are separate types that share these
// field names; a new record type must have all of them. The date is the order's createTime, so a
// reprint keeps the time of the original order.
template <class Param>
void fillHeader(Param& p, const OrderDetailBean& order, const OrderManagementPrinterHandler::Context& c)
{
    p.shopName = c.shopName;
    p.cashierName = c.cashierName;
    p.headerAdContent = c.headerAdContent;
    p.footerAdContent = c.footerAdContent;
    p.orderNo = order.orderNo;
    p.settleDate = order.createTime;
}

// An order without a memberId leaves every member field unset. A sign-bill receipt shows "--" for
// both balances, whatever the order holds.
void fillMember(TicketPrintParam& p, const OrderDetailBean& order, bool signBill)
{
    if (!order.memberId)
        return;
    p.memberPhone = order.customerPhone;
    p.memberGetPoint = OrderDetailsHandler::pointsEarned(order);
    p.memberDeductionPoint = NumberUtil::fixed(order.pointDeduction, 0);
    // A balance the order does not hold is left off, never printed as nothing left.
    if (signBill) {
        p.memberPointBalance = QStringLiteral("--");
        p.memberStoreValueBalance = QStringLiteral("--");
    } else {
        if (order.memberPoint)
            p.memberPointBalance = NumberUtil::fixed(order.memberPoint, 2);
        p.memberStoreValueBalance = NumberUtil::moneyOrNone(order.memberBalance);
    }
}

// A missing tax and a zero tax both give no value, and offlineOrderTicket() relies on that to
// decide whether the tax list is filled as well.
std::optional<QString> taxAmountOf(const OrderDetailBean& order)
{
    return order.rateAmount && *order.rateAmount != 0.0 ? std::optional(NumberUtil::money(order.rateAmount))
                                                        : std::nullopt;
}

// The step text serves both as the log entry and as the name given to the detached job. The
// service is moved into that job, so the caller keeps no hold on it.
void printOn(std::shared_ptr<BaseTicketPrinterService> service, const TicketPrinterConfiguration& configuration,
             const QString& step)
{
    MLog::d(kOrderManagementPrinterHandlerPlace, step,
            QStringLiteral("printer ") + configuration.name.value_or(QString()));
    PrintOptions options;
    options.isMakeUp = true;
    options.makeUpPrintConfiguration = configuration;
    BaseTicketPrinterService::printDetached(std::move(service), std::move(options), step);
}

} // namespace

OrderManagementPrinterHandler::OrderManagementPrinterHandler(std::optional<OrderDetailBean> order)
    : _order(std::move(order))
{
}

void OrderManagementPrinterHandler::start(OrderDetailBean order, QWidget* context)
{
    // The lambda captures nothing and takes its state as parameters: parameters are kept in the
    // coroutine frame, while captures would live in a closure that is gone once start() returns.
    // The shared_ptr in the frame keeps the handler, and with it _order, alive while the printer
    // dialog is open.
    auto run = [](std::shared_ptr<OrderManagementPrinterHandler> handler, QPointer<QWidget> c) -> QCoro::Task<> {
        QCoro::Task<> printing = handler->printTicket(c);
        co_await std::move(printing);
    };
    auto handler = std::make_shared<OrderManagementPrinterHandler>(std::move(order));
    startDetached(run(std::move(handler), QPointer<QWidget>(context)), context, QStringLiteral("printTicket"));
}

// A coroutine that uses this after it resumes, so the handler must outlive it; start() sees to
// that. The context may vanish meanwhile, which is why it is a QPointer and is tested before use.
QCoro::Task<> OrderManagementPrinterHandler::printTicket(QPointer<QWidget> context)
{
    if (!_order)
        co_return;
    const bool hasLines = _order->detailList && !_order->detailList->empty();
    // A recharge has no goods lines, and its receipt needs none.
    if (!hasLines && kindOf(*_order) != Kind::recharge)
        co_return;
    const QList<TicketPrinterConfiguration> configurations
        = PrinterConfigurationHandler::queryConfigurations(TicketPointType::cashier);
    if (configurations.isEmpty()) {
        if (context)
            ToastMan::show(Messages::text("str_qxpzdyj"), context);
        co_return;
    }
    // With a single printer there is no dialog, so this path prints even if the context widget is
    // gone.
    if (configurations.size() == 1) {
        dispatchPrint(configurations.front());
        co_return;
    }
    // The list is passed by reference into another coroutine. It stays valid because
    // configurations lives in this frame, which is suspended until the choice is made.
    QCoro::Task<std::optional<TicketPrinterConfiguration>> choice = selectPrintConfiguration(context, configurations);
    const std::optional<TicketPrinterConfiguration> chosen = co_await std::move(choice);
    if (chosen)
        dispatchPrint(*chosen);
}

// Gives no value when the context is gone, the dialog is dismissed or the picked text is empty;
// printTicket() then prints nothing. The caller must keep configurations alive until the task
// ends.
QCoro::Task<std::optional<TicketPrinterConfiguration>>
OrderManagementPrinterHandler::selectPrintConfiguration(QPointer<QWidget> context,
                                                        const QList<TicketPrinterConfiguration>& configurations)
{
    if (!context)
        co_return std::nullopt;
    QStringList names;
    for (const TicketPrinterConfiguration& c : configurations)
        names << c.name.value_or(QString());
    const QString title = Messages::text("str_xzdyj");
    QCoro::Task<std::optional<QString>> dialog = CommonSingleSelectDialog::show(context, title, names, std::nullopt);
    const std::optional<QString> picked = co_await std::move(dialog);
    if (!picked || picked->isEmpty())
        co_return std::nullopt;
    // The dialog returns a name, not a position, so it is looked up again; among printers with
    // equal names the first in the list is taken.
    for (const TicketPrinterConfiguration& c : configurations)
        if (c.name == *picked)
            co_return c;
    co_return std::nullopt;
}

OrderManagementPrinterHandler::Kind OrderManagementPrinterHandler::kindOf(const OrderDetailBean& order)
{
    // Tested before the order type, so a return of a recharge (type 2) gets a refund receipt, not
    // a recharge one. A missing isOrder also counts as a return.
    if (order.isOrder != true)
        return Kind::refund;
    // A missing type reads as 0 and falls to Kind::none. Type 12 is a refund even when isOrder is
    // true.
    switch (order.orderType.value_or(0)) {
    case 1:
    case 8:
    case 9:
    case 10: return Kind::sale;
    case 12: return Kind::refund;
    case 2: return Kind::recharge;
    case 11: return Kind::signBill;
    default: return Kind::none;
    }
}

// Each record is built here, before its job is started, and goes into a service of its own. A new
// Kind needs a case here as well as in kindOf().
void OrderManagementPrinterHandler::dispatchPrint(const TicketPrinterConfiguration& configuration) const
{
    if (!_order)
        return;
    const Context context = currentContext();
    switch (kindOf(*_order)) {
    case Kind::sale:
        printOn(std::make_shared<OrderTicketPrinterService>(offlineOrderTicket(*_order, context)), configuration,
                QStringLiteral("printOfflineOrder"));
        break;
    case Kind::signBill:
        printOn(std::make_shared<OrderTicketPrinterService>(signBillTicket(*_order, context)), configuration,
                QStringLiteral("printSignBillOrder"));
        break;
    case Kind::recharge:
        printOn(std::make_shared<MemberRechargeOrderTicketPrinterService>(rechargeTicket(*_order, context)),
                configuration, QStringLiteral("printMemberRecharge"));
        break;
    case Kind::refund:
        printOn(std::make_shared<RefundOrderTicketPrinterService>(refundTicket(*_order, context)), configuration,
                QStringLiteral("printRefundOrder"));
        break;
    case Kind::none: break;
    }
}

// Reads the values as they are at the time of the reprint, so the cashier named is the current
// user and not one taken from the order. Without a template configuration both advertisement texts
// stay unset.
OrderManagementPrinterHandler::Context OrderManagementPrinterHandler::currentContext()
{
    Context c;
    c.shopName = Global::getShopName();
    c.cashierName = Global::getUserName();
    if (const auto templates = TicketTemplateConfigurationService::current()) {
        c.headerAdContent = templates->getTopAdText();
        c.footerAdContent = templates->getBottomAdText();
    }
    return c;
}

TicketPrintParam OrderManagementPrinterHandler::offlineOrderTicket(const OrderDetailBean& o, const Context& c)
{
    TicketPrintParam p;
    fillHeader(p, o, c);
    p.settleType = OrderCommonHandler::getPayWay(o.payWay, o.paySoft);
    // The order source and the number of people are set only along with a table, and the people
    // only when more than zero.
    if (const std::optional<QString> table = OrderPrintCommonHandler::tableText(o.areaName, o.deskName)) {
        p.deskNumber = table;
        p.orderSource = 1;
        if (o.dinnerNumber.value_or(0) > 0)
            p.peopleNumber = QString::number(*o.dinnerNumber);
    }
    p.number = o.number;
    if (o.orderType == 8) {
        p.orderType = Messages::text("str_zizhushouyin");
        if (o.orderOfflineField)
            p.takeMealsNumber = o.orderOfflineField->takeMealNum;
    }
    p.goodsBeans = mainLines(o, false);
    // Keep this ahead of the unpaid block below, which must write the received and change amounts
    // last for its zeros to stand.
    OrderPrintCommonHandler::fillReceived(p, o.paidAmount.value_or(0.0), o.collection, o.changes);
    p.dinnerType = o.dinnerType.value_or(0);
    p.orderRemark = o.remark;
    p.packAmount = NumberUtil::moneyOrNone(o.packAmount);
    p.taxAmount = taxAmountOf(o);
    // An order that charged no tax prints no tax lines, whatever taxes its goods list.
    if (p.taxAmount)
        p.taxList = OrderCommonHandler::mergeOrderSameTaxInfo(o.taxList);
    if (o.commission && *o.commission > 0)
        p.commission = NumberUtil::money(o.commission);
    // Called after the goods, pack amount, tax and commission are filled in, so whatever it reads
    // from the ticket is already there.
    OrderPrintCommonHandler::balanceSaleTicket(p, o.totalPrice, o.paidAmount.value_or(0.0));
    // An order saved unpaid (a card or mobile payment never confirmed) took no money yet: its
    // paper says so, and that nothing was received, as its details do.
    if (o.isPay == 0) {
        p.payStatus = OrderCommonHandler::getOrderStatus(false, 0);
        p.actualReceiveAmount = NumberUtil::money(0.0);
        p.recevieAmount = NumberUtil::money(0.0);
        p.changeAmount = NumberUtil::money(0.0);
    }
    fillMember(p, o, false);
    return p;
}

// Passes no collection and no change to fillReceived(), since only the paid amount is taken from a
// sign-bill order. Tax is printed as an amount without a tax list.
TicketPrintParam OrderManagementPrinterHandler::signBillTicket(const OrderDetailBean& o, const Context& c)
{
    TicketPrintParam p;
    fillHeader(p, o, c);
    p.settleType = Messages::text("str_qiandanzhifu");
    p.goodsBeans = signBillLines(o);
    OrderPrintCommonHandler::fillReceived(p, o.paidAmount.value_or(0.0), std::nullopt, std::nullopt);
    p.signBillPerson = o.signBillPerson;
    p.taxAmount = taxAmountOf(o);
    // What was signed is what was paid.
    OrderPrintCommonHandler::balanceSaleTicket(p, o.totalPrice, o.paidAmount.value_or(0.0));
    fillMember(p, o, true);
    return p;
}

RefundOrderTicketPrintParam OrderManagementPrinterHandler::refundTicket(const OrderDetailBean& o, const Context& c)
{
    RefundOrderTicketPrintParam p;
    fillHeader(p, o, c);
    // How the money went back, as the refund's first paper named it.
    std::vector<RefundOrderPrintService::Way> ways;
    // The two-way split is used only when both ways are present, with a missing amount taken as
    // zero. Otherwise ways stays empty and nameWays() has just the order's own pay way to go by.
    if (o.togetherWay && o.togetherWayRe)
        ways = {{*o.togetherWay, o.togetherAmount.value_or(0.0)}, {*o.togetherWayRe, o.togetherAmountRe.value_or(0.0)}};
    RefundOrderPrintService::nameWays(p, o.payWay, o.paySoft, ways);
    p.commodities = mainLines(o, true);
    p.backAmount = NumberUtil::money(o.refundAmount);
    p.taxAmount = taxAmountOf(o);
    return p;
}

MemberRechargeTicketPrintParam OrderManagementPrinterHandler::rechargeTicket(const OrderDetailBean& o, const Context& c)
{
    MemberRechargeTicketPrintParam p;
    fillHeader(p, o, c);
    // Clears the name that fillHeader() has just set, so it has to come after that call.
    p.cashierName = QString();
    p.memberPhone = o.customerPhone;
    // The amount paid in: the collection alone would count the change given back. A bank fee
    // paid on top went to the bank, not onto the card.
    std::optional<double> paidIn = o.paidAmount;
    // With no paidAmount, a collection of 120, change of 17 and a commission of 3 give 120 - 17 =
    // 103 here and 103 - 3 = 100 as the recharge amount below.
    if (!paidIn && o.collection)
        paidIn = ArithmeticComputor::subtract(*o.collection, o.changes.value_or(0.0));
    if (paidIn && o.commission)
        paidIn = ArithmeticComputor::subtract(*paidIn, *o.commission);
    p.rechargeAmount = NumberUtil::money(paidIn);
    p.giveAmount = NumberUtil::money(o.givenBalance);
    p.storedValueTatalAmount = NumberUtil::moneyOrNone(o.memberBalance);
    p.payTpye = OrderCommonHandler::getPayWay(o.payWay, o.paySoft);
    // Pay way 1 shows the money handed over and the change, and fills neither when no collection
    // was stored. Any other way, a missing one included, passes on the full paidAmount with the
    // commission beside it, not the reduced paidIn.
    if (o.payWay == 1 && o.collection) {
        p.recevieAmount = NumberUtil::money(o.collection);
        p.changeAmount = NumberUtil::money(o.changes);
    } else if (o.payWay != 1) {
        p.takeNonCashPayment(o.paidAmount, o.commission);
    }
    return p;
}
