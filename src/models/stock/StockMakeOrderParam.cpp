/*
 * Builds the stock record body from the cart's input, turning each settle line into a list entry
 * and summing the entries' cost totals.
 */
#include "models/stock/StockMakeOrderParam.h"

#include "models/RecordKitCode.h"
#include "utils/ArithmeticComputor.h"

StockMakeOrderParam StockMakeOrderParam::make(const Input& in)
{
    StockMakeOrderParam p;
    p.shopId = in.shopId;
    p.remarks = in.remarks;
    p.userId = in.userId.value_or(0);
    p.userName = in.userName;
    p.status = in.status;
    p.accessTime = in.today.toString(QStringLiteral("yyyy-MM-dd"));
    p.hqId = in.hqId.value_or(0);
    // Two empty optionals compare equal, so without has_value() a shop with neither id would count
    // as head office.
    p.isHq = in.hqId.has_value() && in.hqId == in.shopId;
    // Set even when there are no lines, so the body holds an empty list instead of a null one.
    p.list = std::vector<StockGoodsInfoBean>{};
    double total = 0.0;
    for (const GoodsBean& line : in.settleLines) {
        StockGoodsInfoBean item = StockGoodsInfoBean::fromGoods(line, in.cartLineCount);
        total = ArithmeticComputor::add(total, item.totalPrice.value_or(0.0));
        p.list->push_back(std::move(item));
    }
    p.totalPrice = total;
    p.macNo = in.macNo;
    p.createTime = in.createTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return p;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(StockMakeOrderParam);
