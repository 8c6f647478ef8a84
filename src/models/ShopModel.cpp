/*
 * Answers whether mobile payment can be offered, reads the cashier switches from an answer, and
 * holds the kit code of the header's records.
 */
#include "models/ShopModel.h"

#include "models/RecordKitCode.h"

bool MobilePayConfigurationBean::isMobilePayUsable() const
{
    if (mobilePaymentFlag == true)
        return true;
    const bool hasCode
        = (wechatQRCodeUrl && !wechatQRCodeUrl->isEmpty()) || (alipayQRCodeUrl && !alipayQRCodeUrl->isEmpty());
    // A null shopCodeFlag is unequal to 1, so it gives false even with a filled wechatQRCodeUrl,
    // as 0 does.
    return shopCodeFlag == 1 && hasCode;
}

std::optional<std::vector<ButtonConfig>> ButtonConfig::listFrom(const Json& data, ReadError* err)
{
    // The empty vector counts as a successful read, unlike nullopt, and err stays untouched.
    if (!data.is_array())
        return std::vector<ButtonConfig>{};
    return listFromJson<ButtonConfig>(data, err);
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(ShopInfoBean);
RECORD_KIT_CODE(CreateShopParam);
RECORD_KIT_CODE(ShopInfoAttrBean);
RECORD_KIT_CODE(HandOverInfoModel);
RECORD_KIT_CODE(MobilePayConfigurationBean);
RECORD_KIT_CODE(NumberPlateStatusBean);
RECORD_KIT_CODE(ButtonConfig);
