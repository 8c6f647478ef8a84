/*
 * Holds the account records' logic that is more than field lists: copying a profile into a change
 * body, completing a shop's ids after reading, and finding or clearing the selected guide.
 */
#include "models/AccountModel.h"

#include "models/RecordKitCode.h"

ModifyAccountInfoParam ModifyAccountInfoParam::fromProfile(const AccountInfoModel& profile)
{
    // The profile's id is not copied and shopId stays null.
    ModifyAccountInfoParam p;
    p.username = profile.username;
    p.name = profile.name;
    p.headImageUrl = profile.headImageUrl;
    p.sex = profile.sex;
    p.birthday = profile.birthday;
    return p;
}

bool ShopInfoModel::afterRead(const Json& obj, ReadError* err)
{
    // The second key is tried only while the id is still null, so a value read from "hqId" wins
    // over "hq_id". A failed read ends the whole step.
    if (!hqId && !readKey(obj, "hq_id", hqId, err))
        return false;
    if (!shopId && !readKey(obj, "shop_id", shopId, err))
        return false;
    return true;
}

const ShopSaleManBean* ShopSaleManBean::getSelected(const std::optional<std::vector<ShopSaleManBean>>& guides)
{
    if (!guides)
        return nullptr;
    // A null mark does not equal true, so it counts as not selected. The returned pointer refers
    // into the caller's list and lasts only as long as that list is unchanged.
    for (const auto& guide : *guides)
        if (guide.isSelect == true)
            return &guide;
    return nullptr;
}

void ShopSaleManBean::cancelAllSelectStatus(std::optional<std::vector<ShopSaleManBean>>& guides)
{
    if (!guides)
        return;
    for (auto& guide : *guides)
        guide.isSelect = false;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(LoginModel);
RECORD_KIT_CODE(AccountInfoModel);
RECORD_KIT_CODE(ModifyAccountInfoParam);
RECORD_KIT_CODE(InvitationInfoModel);
RECORD_KIT_CODE(ShopInfoModel);
RECORD_KIT_CODE(BindedShopInfoModel);
RECORD_KIT_CODE(ShopSaleManBean);
RECORD_KIT_CODE(SignBillPersonBean);
