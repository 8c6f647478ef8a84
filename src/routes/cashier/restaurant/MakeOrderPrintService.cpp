/*
 * Builds a receipt job and a kitchen job from one table and prints them in a detached coroutine.
 * buildJobs picks the lines by the table's handleType, fills the receipt with rows and totals,
 * then derives the kitchen job from it with merged, numbered main dishes. printJobs owns both jobs
 * from there on: it fills in missing categories where a printer needs them, logs dishes no kitchen
 * takes and hands both jobs to the ticket service. Everything that reads the table happens before
 * the coroutine starts, so the caller's table may go away at once.
 */
#include "routes/cashier/restaurant/MakeOrderPrintService.h"

#include "common/Caught.h"
#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/GoodsMergePrintHandler.h"
#include "routes/common/goods/GoodsService.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/common/goods/OrderPrintCommonHandler.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/TicketPrintGoodsFilter.h"
#include "printing/ticket/TicketPrinterServices.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "utils/ArithmeticComputor.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace {

const QString kMakeOrderPrintServicePlace = QStringLiteral("MakeOrderPrintService");

// Lines with updateType 2 or 3 are left out of both the ordered lines and the sums; getOrder and
// sumOf share this test so that rows and totals cover the same lines.
bool countsOnTicket(const GoodsBean& line)
{
    return line.updateType != 2 && line.updateType != 3;
}

// With no cached configuration the tax counts as switched off.
bool taxOn()
{
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->isRate;
}

QString tableText(const DeskModel& desk)
{
    return Messages::join(desk.areaName.value_or(QString()), desk.deskName.value_or(QString()));
}

// The row's amount: the line and each of its add-ons in cents, as they are charged, so the
// rows add up to the bill's total.
double rowAmount(const GoodsBean& line)
{
    const double quantity = line.number.value_or(0.0);
    double amount = ArithmeticComputor::multiply(line.sellPrice.value_or(0.0), quantity, 2);
    if (line.commodityExtraType != 1 || !line.chargingRelationItems)
        return amount;
    // An add-on's commodityNum is per unit of the dish, so it is multiplied by the line's quantity
    // first. Three dishes at 4.00, each with two add-ons at 0.50, give 12.00 + 0.50 × 6 = 15.00.
    for (const ChargingRelationItem& item : *line.chargingRelationItems)
        amount = ArithmeticComputor::add(
            amount,
            ArithmeticComputor::multiply(item.sellPrice.value_or(0.0),
                                         ArithmeticComputor::multiply(item.commodityNum.value_or(0.0), quantity), 2));
    return amount;
}

TicketPrintGoodsInfoBean receiptLine(const GoodsBean& line, bool isEdit)
{
    TicketPrintGoodsInfoBean p;
    const double quantity = line.number.value_or(0.0);
    // The printed price is for one unit with its add-ons, while the row's total comes from
    // rowAmount. The total is not the printed price times the quantity, since rounding each part
    // on its own can differ from that by a cent.
    const double price = MakeOrderPrintService::computeGoodsSellPrice(line);
    p.goodsId = line.id;
    p.categoryId = line.parentId;
    p.goodsName = line.name;
    p.number = NumberUtil::fixed(quantity, line.isWeighed() ? 3 : 2);
    p.price = NumberUtil::money(price);
    p.totalAmount = NumberUtil::money(rowAmount(line));
    const std::optional<QString> practice
        = OrderCommonHandler::formatPracticeStringFromJson(GoodsCommonHandler::generationGoodsPracticeJsonString(line));
    if (practice && !practice->isEmpty())
        p.practice = practice;
    if (std::optional<TicketPrintGoodsInfoBean> addOns
        = OrderPrintCommonHandler::getRelationInfo(line.chargingRelationItems))
        p.chargingData = std::make_shared<TicketPrintGoodsInfoBean>(std::move(*addOns));
    // Only an edit marks its rows: updateType 1 becomes 2 and anything else 1. Otherwise the field
    // is left as it was. kitchenLines uses the same rule, so both tickets agree.
    if (isEdit)
        p.modityStatus = line.updateType == 1 ? 2 : 1;
    return p;
}

// Lines read back from the server, and a returned dish, hold their add-ons under the main line
// only; the kitchen text looks them up among the lines, so they are listed there as well.
std::vector<GoodsBean> withListedAddOns(const std::vector<GoodsBean>& lines)
{
    std::vector<GoodsBean> all = lines;
    // Holds the ids of add-ons that already stand as lines of their own. It is filled from the
    // whole list before anything is appended, so the order of the lines does not matter.
    QSet<QString> listed;
    for (const GoodsBean& line : lines)
        if (line.commodityExtraType == 2 && line.addMaterialId)
            listed.insert(*line.addMaterialId);
    for (const GoodsBean& line : lines) {
        if (line.commodityExtraType != 1 || !line.chargings)
            continue;
        for (const GoodsBean& item : *line.chargings) {
            if (!item.addMaterialId || listed.contains(*item.addMaterialId))
                continue;
            // The id is noted at once, so an add-on id found under two main lines is appended only
            // once. With a listed already, a dish holding a and b adds just b.
            listed.insert(*item.addMaterialId);
            GoodsBean copy = item;
            copy.commodityExtraType = 2;
            all.push_back(std::move(copy));
        }
    }
    return all;
}

// Merges the main lines first and numbers them afterwards, so the serial numbers run 1, 2, 3
// without gaps. The add-on texts are looked up in the full, unmerged list, because mains holds no
// add-on lines. The merge works on copies and leaves the caller's lines alone.
std::vector<TicketPrintGoodsInfoBean> kitchenLines(const std::vector<GoodsBean>& lines, bool isEdit)
{
    std::vector<GoodsBean> mains;
    for (const GoodsBean& line : lines)
        if (line.commodityExtraType == 1)
            mains.push_back(line);
    GoodsMergePrintHandler::mergeWithGoodsBeans(mains);
    const std::optional<std::vector<GoodsBean>> all = withListedAddOns(lines);
    std::vector<TicketPrintGoodsInfoBean> out;
    out.reserve(mains.size());
    for (GoodsBean& line : mains) {
        line.relationInfoForKitchen = GoodsCommonHandler::getRelationInfoForKitchen(line, all);
        line.relationInfoCommodity = GoodsCommonHandler::getRelationInfoForCommodity(line, all);
        TicketPrintGoodsInfoBean p = GoodsCommonHandler::convertRestaurantGoodsInfo(line);
        if (isEdit)
            p.modityStatus = line.updateType == 1 ? 2 : 1;
        p.serialNumber = QString::number(out.size() + 1);
        out.push_back(std::move(p));
    }
    return out;
}

// A dish no enabled kitchen printer serves reaches no kitchen; the receipt still lists it.
void logUnservedDishes(const std::vector<TicketPrintGoodsInfoBean>& lines)
{
    QList<TicketPrinterConfiguration> kitchens;
    for (const TicketPrinterConfiguration& c : PrinterConfigurationHandler::queryEnableConfigurations())
        if (c.ticketPointType == TicketPointType::kitchen && c.status != PrinterConfigurationStatus::disable)
            kitchens.append(c);
    if (kitchens.isEmpty())
        return;
    for (const TicketPrintGoodsInfoBean& line : lines) {
        // Each dish goes through the filter alone, so an empty result tells that this very dish is
        // refused by that printer.
        const std::vector<TicketPrintGoodsInfoBean> one{line};
        const bool served = std::any_of(kitchens.begin(), kitchens.end(), [&](const TicketPrinterConfiguration& c) {
            return !TicketPrintGoodsFilter::doFilter(c, one).empty();
        });
        if (!served)
            MLog::d(kMakeOrderPrintServicePlace, QStringLiteral("no kitchen printer for goods"),
                    QString::number(line.goodsId.value_or(0)));
    }
}

// An unset category and a 0 mean the same here; one of the two levels being set is enough.
bool lacksCategory(const TicketPrintGoodsInfoBean& line)
{
    return line.categoryId.value_or(0) == 0 && line.subCategoryId.value_or(0) == 0;
}

// The look-up costs a query, so it is made only if at least one active kitchen printer has
// printGoodtype 2. An unset printGoodtype counts as 1 and does not ask for it.
bool kitchenChoosesByCategory()
{
    const QList<TicketPrinterConfiguration> printers = PrinterConfigurationHandler::queryEnableConfigurations();
    return std::any_of(printers.begin(), printers.end(), [](const TicketPrinterConfiguration& c) {
        return c.ticketPointType == TicketPointType::kitchen && c.status != PrinterConfigurationStatus::disable
            && c.printGoodtype.value_or(1) == 2;
    });
}

// Lines read back from the server may not carry their goods' categories; a kitchen printer
// that takes dishes by category would never get them, so the goods are asked for them, those
// taken off sale since they were ordered too.
QCoro::Task<> lookUpCategories(std::vector<TicketPrintGoodsInfoBean>& lines)
{
    // Each goods id is asked for once, however many lines carry it. The lines are held by
    // reference across the co_await below, so the caller has to keep them alive until this task
    // ends; printJobs does, as it awaits the task with the jobs in its own frame.
    std::vector<qint64> ids;
    for (const TicketPrintGoodsInfoBean& line : lines)
        if (lacksCategory(line) && line.goodsId && std::find(ids.begin(), ids.end(), *line.goodsId) == ids.end())
            ids.push_back(*line.goodsId);
    if (ids.empty())
        co_return;
    QCoro::Task<std::vector<GoodsBean>> query = GoodsService::queryGoodsByIds(std::move(ids), false);
    const Caught<std::vector<GoodsBean>> answer = co_await caught(std::move(query));
    // A failed query does not stop the print: the lines keep their empty categories and the
    // tickets go on to the printers.
    if (!answer.value) {
        MLog::d(kMakeOrderPrintServicePlace, QStringLiteral("categories of the kitchen lines not found"));
        co_return;
    }
    for (TicketPrintGoodsInfoBean& line : lines) {
        if (!lacksCategory(line))
            continue;
        for (const GoodsBean& goods : *answer.value)
            if (goods.id == line.goodsId) {
                line.categoryId = goods.parentId;
                line.subCategoryId = goods.childId;
                break;
            }
    }
}

// Takes the jobs by value because it runs detached, after the caller has returned. The categories
// are filled in before the check for unserved dishes, or a dish that merely lacked its category
// could be logged as unserved. Both steps come before the jobs are moved into the service.
QCoro::Task<> printJobs(MakeOrderPrintService::Jobs jobs)
{
    if (jobs.kitchen.commodities && kitchenChoosesByCategory())
        co_await lookUpCategories(*jobs.kitchen.commodities);
    if (jobs.kitchen.commodities)
        logUnservedDishes(*jobs.kitchen.commodities);
    auto service = std::make_shared<DeskOrderTicketPrinterService>(std::move(jobs.kitchen), std::move(jobs.receipt));
    PrintOptions options;
    options.isRestaurant = true;
    co_await service->print(options);
}

} // namespace

DeskOrderType MakeOrderPrintService::getOrder(const DeskModel& desk)
{
    DeskOrderType order;
    // Set to an empty list even when the table has no groups, since buildJobs dereferences it
    // without a check.
    order.goods = std::vector<GoodsBean>{};
    if (!desk.orderGroups)
        return order;
    for (const DeskOrderType& group : *desk.orderGroups) {
        // Only a group whose isDelete is exactly 0 counts; an unset one reads as -1 and is
        // skipped. With groups 11 (0), 12 (1) and 13 (0), the result holds the lines of 11 and 13
        // under id 13.
        if (group.isDelete.value_or(-1) != 0)
            continue;
        order.id = group.id;
        order.createTime = group.createTime;
        if (group.goods)
            for (const GoodsBean& line : *group.goods)
                if (countsOnTicket(line))
                    order.goods->push_back(line);
    }
    return order;
}

// Adds up amounts and taxes line by line. The tax switch is read once for the whole sum; with
// taxesOnly and the switch off nothing is added and the result is 0.
double MakeOrderPrintService::sumOf(const std::vector<GoodsBean>& lines, bool original, bool taxesOnly)
{
    const bool tax = taxOn();
    double total = 0.0;
    for (const GoodsBean& line : lines) {
        if (!countsOnTicket(line))
            continue;
        if (!taxesOnly)
            total = ArithmeticComputor::add(total, lineAmount(line, original));
        if (tax)
            total = ArithmeticComputor::add(total, lineTaxes(line, original));
    }
    return total;
}

// The cart's own amount function does the arithmetic and only the price it asks for is swapped, so
// the ticket's sums follow the cart's.
double MakeOrderPrintService::lineAmount(const GoodsBean& line, bool original)
{
    return ShopCartSeam::lineAmountAt(line, [original](const GoodsBean& g) {
        return original ? g.priceBeforeDiscount() : g.sellPrice.value_or(0.0);
    });
}

double MakeOrderPrintService::lineTaxes(const GoodsBean& line, bool original)
{
    // The tax is worked out on a copy, so the caller's line stays untouched. At current prices an
    // add-on's averagePrice goes before its sellPrice.
    GoodsBean copy = line;
    const double taxes = GoodsCommonHandler::computeGoodsTaxAmount(copy, original);
    return ArithmeticComputor::add(taxes, ShopCartSeam::addOnTaxesAt(line, [original](const GoodsBean& addOn) {
                                       return original ? addOn.priceBeforeDiscount()
                                                       : addOn.averagePrice.value_or(addOn.sellPrice.value_or(0.0));
                                   }));
}

double MakeOrderPrintService::getTotalAmount(const std::vector<GoodsBean>& lines)
{
    return sumOf(lines, true);
}

double MakeOrderPrintService::getPaidAmount(const std::vector<GoodsBean>& lines)
{
    return sumOf(lines, false);
}

double MakeOrderPrintService::getTotalTaxes(const std::vector<GoodsBean>& lines)
{
    return sumOf(lines, true, true);
}

double MakeOrderPrintService::computeGoodsSellPrice(const GoodsBean& line)
{
    double price = line.sellPrice.value_or(0.0);
    if (line.commodityExtraType != 1 || !line.chargingRelationItems)
        return price;
    for (const ChargingRelationItem& item : *line.chargingRelationItems)
        price = ArithmeticComputor::add(
            price, ArithmeticComputor::multiply(item.sellPrice.value_or(0.0), item.commodityNum.value_or(0.0)));
    return price;
}

std::optional<MakeOrderPrintService::Jobs> MakeOrderPrintService::buildJobs(const DeskModel& desk,
                                                                            const std::optional<QString>& reason,
                                                                            bool isEdit,
                                                                            const std::optional<DeskModel>& newDesk)
{
    const DeskOrderType ordered = getOrder(desk);
    const qint64 kind = desk.handleType.value_or(0);
    const QString deskNumber = kind == 5 && newDesk
        ? Messages::text(QStringLiteral("str_zhuanzhi"), {tableText(desk), tableText(*newDesk)})
        : tableText(desk);
    // Kinds 4, 5 and 8 print what the table has already ordered; other kinds print only the lines
    // of this operation, in makeOrderGoods. The order number below comes from the ordered groups
    // in either case.
    const std::vector<GoodsBean> lines
        = kind == 4 || kind == 5 || kind == 8 ? *ordered.goods : desk.makeOrderGoods.value_or(std::vector<GoodsBean>{});
    if (lines.empty())
        return std::nullopt;
    Jobs jobs;
    RestandPrintParam& r = jobs.receipt;
    r.shopName = Global::getShopName();
    r.cashierName = Global::getUserName();
    if (const auto service = TicketTemplateConfigurationService::current()) {
        r.headerAdContent = service->getTopAdText();
        r.footerAdContent = service->getBottomAdText();
    }
    r.isOpenBox = false;
    r.orderNo = ordered.id ? std::optional<QString>(QString::number(*ordered.id)) : std::nullopt;
    r.settleDate = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.deskNumber = deskNumber;
    r.type = desk.handleType;
    r.dinnerType = 0;
    r.refundReason = reason;
    r.isNeedPrint = true;
    r.commodities = std::vector<TicketPrintGoodsInfoBean>{};
    for (const GoodsBean& line : lines)
        if (line.commodityExtraType != 2)
            r.commodities->push_back(receiptLine(line, isEdit));
    // The receivable at the original prices and the discount given (member, activity or typed
    // prices), so the guests see what they were given. The discount is taken between the
    // printed figures, so the three lines always add up.
    const QString receivable = NumberUtil::money(getTotalAmount(lines));
    const QString actual = NumberUtil::money(getPaidAmount(lines));
    // Taken at the original prices and already part of the receivable, so it is shown beside the
    // sums and not added again. At 0 the field stays unset.
    const double taxes = getTotalTaxes(lines);
    if (taxes != 0.0)
        r.taxAmount = NumberUtil::money(taxes);
    r.shouldReceiveAmount = receivable;
    r.preferentialAmount = NumberUtil::money(ArithmeticComputor::subtract(receivable.toDouble(), actual.toDouble()));
    r.actualReceiveAmount = actual;

    KitchenTicketParam& k = jobs.kitchen;
    // Copies the part both tickets share. The assignments below have to follow it, so that the
    // kitchen's own values have the last word.
    static_cast<TicketPrintBaseParam&>(k) = static_cast<const TicketPrintBaseParam&>(r);
    k.orderNo = r.orderNo;
    k.settleDate = r.settleDate;
    k.deskNumber = r.deskNumber;
    k.type = r.type;
    k.refundReason = r.refundReason;
    k.isNeedPrint = true;
    k.dinnerType = 2;
    k.orderSource = 1;
    // The pre-checkout bill is the guests' only: on a kitchen ticket kind 8 would read as a
    // refund of every dish.
    std::vector<TicketPrintGoodsInfoBean> kitchen
        = kind == 8 ? std::vector<TicketPrintGoodsInfoBean>{} : kitchenLines(lines, isEdit);
    // With no kitchen lines the field stays unset rather than empty; printJobs tests for that to
    // skip the category look-up and the log.
    if (!kitchen.empty())
        k.commodities = std::move(kitchen);
    return jobs;
}

void MakeOrderPrintService::singleDeskMakeOrderPrint(const DeskModel& desk, std::optional<QString> reason, bool isEdit,
                                                     const std::optional<DeskModel>& newDesk) const
{
    MLog::d(kMakeOrderPrintServicePlace, QStringLiteral("singleDeskMakeOrderPrint"),
            QStringLiteral("table %1 kind %2").arg(desk.id.value_or(0)).arg(desk.handleType.value_or(0)));
    std::optional<Jobs> jobs = buildJobs(desk, reason, isEdit, newDesk);
    if (!jobs)
        return;
    // Turning both jobs into JSON is spared when logging is off. It has to come before the jobs
    // are moved into the coroutine.
    if (MLog::isEnabled()) {
        MLog::d(kMakeOrderPrintServicePlace, QStringLiteral("receipt"), rk::dumpQ(toJson(jobs->receipt)));
        MLog::d(kMakeOrderPrintServicePlace, QStringLiteral("kitchen"), rk::dumpQ(toJson(jobs->kitchen)));
    }
    startDetached(printJobs(std::move(*jobs)), nullptr, QStringLiteral("deskMakeOrderPrint"));
}

// Starts each table's print without waiting for the one before. None of them is an edit or names a
// second table, and the reason is the same on all.
void MakeOrderPrintService::deskMakeOrderPrint(const std::vector<DeskModel>& desks, std::optional<QString> reason) const
{
    for (const DeskModel& desk : desks)
        if (desk.isRelationDeskFlag != true)
            singleDeskMakeOrderPrint(desk, reason, false);
}
