/*
 * Prints the price labels of one request over USB. convert and orderConvert bring goods and order
 * lines into one GoodsParam form, buildJob joins that with the template, and executePrint writes
 * the bytes once per copy. printLabel hands a copy of the request to run, which checks that a
 * printer is set and queues printAll; that connects, waits, prints, waits again and disconnects.
 * The settle time is shared by all requests.
 */
#include "printing/label/PrintProcessor.h"

#include "common/Global.h"
#include "languagepack/Messages.h"
#include "printing/ticket/PrintFeedback.h"
#include "routes/common/goods/SupplierService.h"
#include "printing/label/LabelTemplate.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/UsbAdapter.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"
#include "utils/NumberUtil.h"

#include <QCoroTimer>

#include <exception>

namespace {

const QString kPrintProcessorPlace = QStringLiteral("PrintProcessor");
std::chrono::milliseconds settleTime{500};

// Only the cache is asked and nothing is fetched, so a supplier that is unset, not cached or
// nameless gives an empty text.
QString supplierNameOf(std::optional<qint64> supplierId)
{
    if (!supplierId)
        return QString();
    const auto it = SupplierService::supplierCache.constFind(*supplierId);
    if (it == SupplierService::supplierCache.constEnd())
        return QString();
    return it->supplierName.value_or(QString());
}

} // namespace

PrintProcessor::PrintProcessor(PriceLabelModel labelTemplate, PriceLabelPrinter printer, Goods goods)
    : _template(std::move(labelTemplate))
    , _printer(std::move(printer))
    , _goods(std::move(goods))
{
}

void PrintProcessor::setSettleTime(std::chrono::milliseconds time)
{
    settleTime = time;
}

// Status 1 takes memberDiscount as a percentage of the original price: 20.00 with 85 gives 20.00 *
// 0.85 = 17.00. Status 2 uses the stored member price, and any other status shows the original
// price. Missing numbers count as 0.
std::optional<QString> PrintProcessor::getMemberPrice(const GoodsBean& goods)
{
    const double original = goods.originalSellPrice.value_or(0);
    switch (goods.useMemberFoldOrPriceStatus) {
    case 1: {
        const double rate = ArithmeticComputor::divide(goods.memberDiscount.value_or(0), 100.0);
        return NumberUtil::moneyOrNone(ArithmeticComputor::multiply(original, rate, 2));
    }
    case 2: return NumberUtil::moneyOrNone(goods.memberPrice.value_or(0));
    default: return NumberUtil::moneyOrNone(original);
    }
}

GoodsParam PrintProcessor::convert(const GoodsBean& goods)
{
    GoodsParam p;
    p.shopName = Global::getShopName();
    p.goodsName = goods.name;
    p.barcode = goods.barcode;
    p.specification = goods.spec;
    p.unit = goods.unit;
    p.retailPrice = NumberUtil::moneyOrNone(goods.sellPrice);
    p.memberPrice = getMemberPrice(goods);
    p.supplierName = supplierNameOf(goods.supplierId);
    const double number = goods.number.value_or(0);
    p.quantity = NumberUtil::fixed(number, 2);
    // The total uses the selling price, not the member price: 3 at 2.50 give 7.50. A missing
    // number counts as 0 for both quantity and total.
    p.totalPrice = NumberUtil::moneyOrNone(ArithmeticComputor::multiply(number, goods.sellPrice.value_or(0), 2));
    p.goodsType = goods.type;
    return p;
}

// Here the member price field carries the line's discountPrice, and the total is built from it
// too. Price 10, discountPrice 8 and count 2 print 10.00 as retail price and 16.00 as total.
GoodsParam PrintProcessor::orderConvert(const CommodityDetail& line)
{
    GoodsParam p;
    p.shopName = Global::getShopName();
    p.goodsName = line.name;
    p.barcode = line.barcode;
    p.specification = line.specification;
    p.unit = line.unit;
    p.retailPrice = NumberUtil::moneyOrNone(line.price);
    p.memberPrice = NumberUtil::moneyOrNone(line.discountPrice);
    p.supplierName = supplierNameOf(line.supplierId);
    // A refunded line is labelled with the refunded count in place of the sold one.
    const double quantity = (line.isRefunded == 1 ? line.refundCount : line.count).value_or(0);
    p.quantity = NumberUtil::fixed(quantity, 2);
    p.totalPrice = NumberUtil::moneyOrNone(ArithmeticComputor::multiply(quantity, line.discountPrice.value_or(0), 2));
    p.goodsType = line.type;
    return p;
}

// Fixed sample values that need no goods. They also fill number plate, remark and add-ons, which
// convert and orderConvert leave unset, so those template fields can be seen in a test print.
GoodsParam PrintProcessor::createTestGoodsParam()
{
    GoodsParam p;
    p.shopName = Messages::text(QStringLiteral("str_xxxbld"));
    p.goodsName = Messages::text(QStringLiteral("str_cscjs"));
    p.barcode = QStringLiteral("1234567890");
    p.specification = Messages::text(QStringLiteral("str_500ML/ping"));
    p.unit = Messages::text(QStringLiteral("str_ping"));
    p.retailPrice = QStringLiteral("3.50");
    p.memberPrice = QStringLiteral("2.50");
    p.supplierName = Messages::text(QStringLiteral("str_xxxgongyingshang"));
    p.numberPlate = QStringLiteral("88");
    p.remark = Messages::text(QStringLiteral("str_zscsdbzxx"));
    p.addOnText = Messages::text(QStringLiteral("str_zscsdjlspxx"));
    return p;
}

QByteArray PrintProcessor::buildJob(const GoodsParam& goods, const PriceLabelModel& labelTemplate)
{
    return LabelTemplate::makeTemplate(LabelParam::make(goods, labelTemplate));
}

// Not a coroutine itself: it copies the object into run and returns that task, so the caller's
// PrintProcessor may be destroyed while the labels still wait.
QCoro::Task<> PrintProcessor::printLabel() const
{
    return run(*this);
}

// Takes the request by value so that it lives in the coroutine's own frame. A reference could
// dangle while the job waits in the queue.
QCoro::Task<> PrintProcessor::run(PrintProcessor request)
{
    if (request._printer.usbDeviceName.isEmpty()) {
        PrintFeedback::toast(Messages::text(QStringLiteral("str_wszdysb")));
        co_return;
    }
    // One USB adapter for every printer: the queue keeps label jobs and tickets apart.
    PrintQueue::Job job = [&request]() { return request.printAll(); };
    // The job refers to the request in this frame, so it is awaited here; the frame has to outlive
    // the job.
    co_await PrintQueue::instance().run(job);
}

QCoro::Task<> PrintProcessor::printAll() const
{
    UsbAdapter& adapter = UsbAdapter::instance();
    const bool open = co_await adapter.connectWithDevice(_printer.usbProductId, _printer.usbVendorId);
    if (!open) {
        PrintFeedback::toast(Messages::text(QStringLiteral("str_lianjiebushnag"), {_printer.usbDeviceName}));
        co_return;
    }
    // A standard exception ends the remaining labels but is only logged, so the disconnect after
    // the block still runs. It stands there because co_await is not allowed inside a catch
    // handler.
    try {
        co_await QCoro::sleepFor(settleTime);
        if (_goods.isPrintTest) {
            co_await executePrint(createTestGoodsParam());
        } else {
            // Both lists may be set: the goods are printed first, then the order lines. A test
            // print ignores both.
            if (_goods.goodsList) {
                for (const auto& goods : *_goods.goodsList)
                    co_await executePrint(convert(goods));
            }
            if (_goods.commodityList) {
                for (const auto& line : *_goods.commodityList)
                    co_await executePrint(orderConvert(line));
            }
        }
        co_await QCoro::sleepFor(settleTime);
    } catch (const std::exception& e) {
        MLog::d(kPrintProcessorPlace, QStringLiteral("printLabel failed"), QString::fromUtf8(e.what()));
    }
    co_await adapter.disconnect();
}

QCoro::Task<> PrintProcessor::executePrint(GoodsParam goods) const
{
    // The job is built once and the same bytes are sent for each copy; a count of 0 or less sends
    // nothing.
    const QByteArray bytes = buildJob(goods, _template);
    for (qint64 copy = 0; copy < _goods.printCount; ++copy)
        co_await UsbAdapter::instance().write(bytes);
}
