/*
 * Pairs each filter code with its text from TakeOutOrderCommonHandler and finds a name by scanning
 * a freshly built list.
 */
#include "routes/takeout/TakeOutOrderTypeDatasource.h"

#include "languagepack/Messages.h"
#include "routes/takeout/TakeOutOrderCommonHandler.h"

std::vector<TakeOutOrderStatus> TakeOutOrderTypeDatasource::getOrderAllStatus()
{
    std::vector<TakeOutOrderStatus> all{{0, Messages::text("str_take_out_order_status_all")}};
    // Code 1 is skipped, so looking it up matches nothing and gives the fallback text.
    for (qint64 code = 2; code <= 12; ++code)
        all.push_back({code, TakeOutOrderCommonHandler::getOrderStatus(code)});
    return all;
}

QString TakeOutOrderTypeDatasource::findStatusNameByCode(qint64 code)
{
    for (const TakeOutOrderStatus& status : getOrderAllStatus())
        if (status.code == code)
            return status.name;
    return Messages::text("str_weizhizhuangtai");
}
