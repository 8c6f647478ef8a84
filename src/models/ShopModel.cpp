#include "models/ShopModel.h"

bool MobilePayConfigurationBean::isMobilePayUsable() const
{
    if (mobilePaymentFlag == true)
        return true;
    const bool hasCode
        = (wechatQRCodeUrl && !wechatQRCodeUrl->isEmpty()) || (alipayQRCodeUrl && !alipayQRCodeUrl->isEmpty());
    return shopCodeFlag == 1 && hasCode;
}

std::optional<std::vector<ButtonConfig>> ButtonConfig::listFrom(const Json& data, ReadError* err)
{
    if (!data.is_array())
        return std::vector<ButtonConfig>{};
    return listFromJson<ButtonConfig>(data, err);
}
