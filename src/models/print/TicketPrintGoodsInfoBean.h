#pragma once
// One goods line on a ticket, every value already formatted by the job's builder.
#include "models/print/PrintNumbers.h"

#include <memory>

struct TicketPrintGoodsInfoBean {
    std::optional<QString> serialNumber;
    std::optional<qint64> goodsId;
    std::optional<qint64> categoryId;
    std::optional<QString> goodsName;
    std::optional<QString> number;
    std::optional<QString> price;
    std::optional<QString> totalAmount;
    std::optional<QString> memberFold;
    std::optional<QString> memberDiscountAmount;
    std::optional<QString> taste;
    std::optional<QString> charging;
    // The add-ons as one nested line (its goodsName is the receipt's add-on line).
    std::shared_ptr<TicketPrintGoodsInfoBean> chargingData;
    std::optional<qint64> modityStatus;
    std::optional<qint64> commodityType;
    std::optional<QString> spec;
    std::optional<QString> practice;
    std::optional<QString> taxesInfo;
    // The goods' second-level category, for the kitchen printers' category scope (a printer may
    // be given second-level categories); local to the till, not part of the JSON form.
    std::optional<qint64> subCategoryId;

    template <class V>
    void fields(V& v)
    {
        const auto num = rk::readWith(printnum::intFromNumber);
        v("serialNumber", serialNumber);
        v("goodsId", goodsId, num);
        v("categoryId", categoryId, num);
        v("goodsName", goodsName);
        v("number", number);
        v("price", price);
        v("totalAmount", totalAmount);
        v("memberFold", memberFold);
        v("memberDiscountAmount", memberDiscountAmount);
        v("taste", taste);
        v("charging", charging);
        v("chargingData", chargingData, rk::readWith(readChargingData), rk::writeWith(writeChargingData));
        v("modityStatus", modityStatus, num);
        v("commodityType", commodityType, num);
        v("spec", spec);
        v("practice", practice);
        v("taxesInfo", taxesInfo);
    }

    static bool readChargingData(const Json* value, std::shared_ptr<TicketPrintGoodsInfoBean>& out);
    static Json writeChargingData(const std::shared_ptr<TicketPrintGoodsInfoBean>& value);
};
