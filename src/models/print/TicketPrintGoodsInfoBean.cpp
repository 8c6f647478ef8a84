/*
 * Reads and writes a goods line's nested add-on line. An absent line is written as null and read
 * back as none, and a malformed one makes the read return false.
 */
#include "models/print/TicketPrintGoodsInfoBean.h"

#include "models/RecordKitCode.h"

bool TicketPrintGoodsInfoBean::readChargingData(const Json* value, std::shared_ptr<TicketPrintGoodsInfoBean>& out)
{
    out.reset();
    if (!value || value->is_null())
        return true;
    // Runs the same fields list again, so nested lines are read to any depth.
    auto line = fromJson<TicketPrintGoodsInfoBean>(*value);
    if (!line)
        return false;
    out = std::make_shared<TicketPrintGoodsInfoBean>(std::move(*line));
    return true;
}

Json TicketPrintGoodsInfoBean::writeChargingData(const std::shared_ptr<TicketPrintGoodsInfoBean>& value)
{
    return value ? toJson(*value) : Json(nullptr);
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(TicketPrintGoodsInfoBean);
