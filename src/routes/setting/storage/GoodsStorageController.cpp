/*
 * Keeps the lines of a goods deposit and works out their quantities and prices. applyScannedCode()
 * sets the weight or price of scanned goods first; add() then merges them into a line or appends
 * one, asking for a weight that is missing. add() and removeLine() refuse while held() is true,
 * and a change ends in notify() so that the views can redraw.
 */
#include "routes/setting/storage/GoodsStorageController.h"

#include "models/RecordKit.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "utils/ArithmeticComputor.h"
#include "utils/SafeUtil.h"
#include "utils/UidGenerator.h"

#include <algorithm>

namespace {

constexpr int kScaleWeightCodeLength = 12;
constexpr int kPriceLabelLength = 18;

// Characters from..from+count-1 of a code (counted from 1) as a number, 0 when not one.
double storageCodeDigits(const QString& code, int from, int count)
{
    return SafeUtil::stringToDouble(code.mid(from - 1, count));
}

} // namespace

GoodsStorageController::GoodsStorageController(QObject* parent) : DepositLines(GoodsStorageParam::typeDeposit, parent)
{
}

void GoodsStorageController::applyScannedCode(GoodsBean& goods, const QString& code)
{
    goods.fromScanCodeAdd = true;
    // Goods of other types take nothing from the code: they count as one piece at the price the
    // common handler sets.
    if (goods.type != 2) {
        goods.commodityExtraType = 1;
        goods.number = 1.0;
        GoodsCommonHandler::initSingleGoodsInfo(goods);
        GoodsCommonHandler::updateCommoditySalePrice(goods);
        return;
    }
    // Attribute 4 is sold by the piece even within type 2, so any weight or price in the code is
    // passed over.
    if (goods.attribute == 4) {
        goods.number = 1.0;
        return;
    }
    // Shorter codes carry no weight: it is asked when the goods are added.
    if (code.size() < kScaleWeightCodeLength) {
        goods.number = 0.0;
        return;
    }
    // Characters 8 to 12 are the weight in thousandths: 210000100550 gives 00550, so 0.55.
    const double weight = ArithmeticComputor::divide(storageCodeDigits(code, 8, 5), 1000.0);
    goods.number = weight;
    if (code.size() != kPriceLabelLength)
        return;
    // Characters 13 to 17 are a price in hundredths, so 01250 is 12.50. The prefix decides whether
    // it is a unit price (23) or a total (24).
    const double labelled = ArithmeticComputor::divide(storageCodeDigits(code, 13, 5), 100.0);
    if (code.startsWith(QLatin1String("23"))) {
        goods.originalSellPrice = goods.sellPrice;
        goods.sellPrice = labelled;
    } else if (code.startsWith(QLatin1String("24")) && weight > 0.0) {
        // A total label: the unit price that gives it, unless the list price already does.
        const double listTotal = ArithmeticComputor::multiply(goods.sellPrice.value_or(0.0), weight, 2);
        // With a label of 12.50, a weight of 0.5 and a list price of 20.00, the list total is
        // 10.00, so the unit price becomes 25.00 and 20.00 is kept as the original. Dividing only
        // on a difference keeps the list price free of rounding.
        if (labelled != listTotal) {
            goods.originalSellPrice = goods.sellPrice;
            goods.sellPrice = ArithmeticComputor::divideDecimal(labelled, weight, 2);
        }
    }
}

QCoro::Task<> GoodsStorageController::add(GoodsBean goods)
{
    if (held())
        co_return;
    GoodsBean copy = copyOf(goods);
    // removeLine() finds a line by this id, as several weighed lines can share one goods id. When
    // the goods merge, the line keeps its first id.
    copy.addMaterialId = UidGenerator::getInstance().generateUid();
    if (copy.type == 2) {
        if (copy.number.value_or(0.0) <= 0.0) {
            QPointer<GoodsStorageController> self(this);
            QPointer<QWidget> context = dialogContext;
            const std::optional<double> weight = co_await StockGoodsWeightDialog::show(context, copy, false);
            // Checked again after the wait: the controller may be gone or the lines held by now.
            if (!self || !weight || held())
                co_return;
            copy.number = *weight;
        }
        goodsList.push_back(std::move(copy));
    } else if (GoodsBean* line = GoodsCommonHandler::findGoodsById(goodsList, copy.id)) {
        // A merge adds exactly one, whatever number the goods came with.
        line->number = ArithmeticComputor::add(line->number.value_or(0.0), 1.0);
    } else {
        copy.number = 1.0;
        goodsList.push_back(std::move(copy));
    }
    notify();
}

void GoodsStorageController::removeLine(const QString& lineId)
{
    if (held())
        return;
    const auto it = std::find_if(goodsList.begin(), goodsList.end(),
                                 [&](const GoodsBean& g) { return g.addMaterialId.value_or(QString()) == lineId; });
    if (it == goodsList.end())
        return;
    goodsList.erase(it);
    notify();
}

double GoodsStorageController::getGoodsNumber() const
{
    double pieces = 0.0;
    // A weighed line of 1.2 and a counted line of 3 give 4 pieces.
    for (const GoodsBean& line : goodsList)
        pieces = ArithmeticComputor::add(pieces, line.type == 2 ? 1.0 : line.number.value_or(0.0));
    return pieces;
}

double GoodsStorageController::getGoodsAmount() const
{
    // What the rows show, each in cents, added up.
    double amount = 0.0;
    for (const GoodsBean& line : goodsList) {
        const double unit = GoodsCommonHandler::checkGoodsContainAssociatedGoods(line)
            ? GoodsCommonHandler::computeAssociatedGoodsSellPrice(line)
            : line.sellPrice.value_or(0.0);
        amount = ArithmeticComputor::add(amount, ArithmeticComputor::multiply(unit, line.number.value_or(0.0), 2));
    }
    return amount;
}

#include "moc_GoodsStorageController.cpp"
