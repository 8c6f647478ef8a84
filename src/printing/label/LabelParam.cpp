/*
 * Merges the goods texts with a label template into the data for one label. Goods values are
 * copied first, then unit and prices are adjusted for weighed goods, and the template's layout
 * settings come last.
 */
#include "printing/label/LabelParam.h"

#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"

#include <stdexcept>

namespace {

// Half of a price text for 500 g and catty labels; an absent price becomes "".
QString halved(const std::optional<QString>& price)
{
    try {
        std::optional<std::string> text;
        if (price)
            text = price->toStdString();
        return QString::fromStdString(ArithmeticComputor::divideRound(text));
    } catch (const std::invalid_argument&) {
        // A price that cannot be read as a number is logged and printed as empty text, so one bad
        // price does not stop the label.
        MLog::d(QStringLiteral("LabelParam"), QStringLiteral("price not a number"), price.value_or(QString()));
        return QString();
    }
}

} // namespace

LabelParam LabelParam::make(const GoodsParam& goods, const PriceLabelModel& t)
{
    LabelParam p;
    p.shopName = goods.shopName;
    p.goodsName = goods.goodsName;
    p.specification = goods.specification;
    p.barcode = goods.barcode;
    p.supplierName = goods.supplierName;
    p.numberPlate = goods.numberPlate;
    p.remark = goods.remark;
    p.addOnText = goods.addOnText;
    p.quantity = goods.quantity;
    p.totalPrice = goods.totalPrice;
    p.unitName = goods.unit;
    p.retailPrice = goods.retailPrice;
    p.memberPrice = goods.memberPrice;
    // Only type 2 is converted; a null type compares unequal. With units 1 and 2 a price of 10
    // becomes half of that, while quantity and totalPrice stay as copied.
    if (goods.goodsType == 2) {
        const qint64 unit = t.unit.value_or(-1);
        if (unit == 1 || unit == 2) {
            p.unitName = t.unitName;
            p.retailPrice = halved(goods.retailPrice);
            p.memberPrice = halved(goods.memberPrice);
        } else if (unit == 3) {
            // Unit 3 keeps the price and takes the template's unit name even when it is null; the
            // branch below, also reached without a unit, replaces the goods unit only with a
            // non-empty name.
            p.unitName = t.unitName;
        } else if (t.unitName && !t.unitName->isEmpty()) {
            p.unitName = t.unitName;
        }
    }
    p.labelData = t.labelData;
    p.labelWidth = t.labelWidth.value_or(0);
    p.labelHeight = t.labelHeight.value_or(0);
    p.labelInterval = t.labelInterval.value_or(0);
    // Direction and printerDpi stay null when the template has none, unlike the sizes, which fall
    // back to 0.
    p.direction = t.direction;
    p.isTaiBanDevice = t.isTaiBanDevice.value_or(false);
    p.printerDpi = t.printerDpi;
    p.paperType = t.paperType.value_or(0);
    return p;
}
