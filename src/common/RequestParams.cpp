/*
 * Builds the common request parameters from the values Global reads at the time of the call.
 */
#include "common/RequestParams.h"

#include "common/Global.h"

#include <nlohmann/json.hpp>

namespace requestparams {

// Without a device id this is "", so macNo is still sent, but empty.
std::string macNo()
{
    return Global::getDeviceIdWithBase64Encode().toStdString();
}

Json device()
{
    Json params = Json::object();
    params["macNo"] = macNo();
    return params;
}

Json shop()
{
    Json params = Json::object();
    if (const auto shopId = Global::getShopId())
        params["shopId"] = *shopId;
    return params;
}

Json shopUserDevice()
{
    Json params = shop();
    if (const auto userId = Global::getUserId())
        params["userId"] = *userId;
    params["macNo"] = macNo();
    return params;
}

Json shopUserDevice(qint64 shopId)
{
    const auto userId = Global::getUserId();
    Json params = Json::object();
    params["shopId"] = shopId;
    // Json() is null, which keeps the userId key present; the other overload leaves the key out.
    params["userId"] = userId ? Json(*userId) : Json();
    params["macNo"] = macNo();
    return params;
}

} // namespace requestparams
