// Feeds arbitrary text to the JSON record readers. Reading must never crash or hit undefined
// behaviour, whatever the text; a record that reads must write a form that reads back to the
// same record.
#include "models/AccountModel.h"
#include "models/AddCommodityParam.h"
#include "models/CashierModel.h"
#include "models/EmployeeInfoModel.h"
#include "models/GoodsModel.h"
#include "models/GoodsSpecModel.h"
#include "models/MemberRechargeInfoBean.h"
#include "models/PageModel.h"
#include "models/PaySuccessDialogParams.h"
#include "models/SettleInfoParam.h"
#include "models/ShopModel.h"
#include "models/TasteDto.h"
#include "models/desk/CrossOutGoodsParam.h"
#include "models/desk/CrossOutParam.h"
#include "models/desk/DeskCategoryModel.h"
#include "models/desk/DeskModel.h"
#include "models/desk/DeskOrderModel.h"
#include "models/desk/MakeDeskOrderParam.h"
#include "models/desk/OrderDetail.h"
#include "models/desk/QueryDeskListParam.h"
#include "models/member/MembeRegisterParam.h"
#include "models/member/MemberArchivesListBean.h"
#include "models/member/MemberCustomAttr.h"
#include "models/member/MemberGrowthConditionDTOsBean.h"
#include "models/member/MemberInfoAttrBean.h"
#include "models/member/MemberInfoAttrShowInfoBean.h"
#include "models/member/MemberInfoBean.h"
#include "models/member/MemberInfoStatisticsInfoBean.h"
#include "models/member/MemberLevelBean.h"
#include "models/member/ModifyMemberInfoParam.h"
#include "models/member/ShopMemberGrowthSettingModel.h"
#include "models/order/CallNumberOrderGoodsInfoBean.h"
#include "models/order/CallNumberOrderInfoBean.h"
#include "models/order/CommodityDetail.h"
#include "models/order/OfflineOrderSimpleBean.h"
#include "models/order/OrderDetailBean.h"
#include "models/order/OrderGoodsCallInfoBean.h"
#include "models/order/OrderGoodsInfoBean.h"
#include "models/order/OrderInfoGoodsBean.h"
#include "models/order/OrderOfflineField.h"
#include "models/order/OrderRefundOriginalOrderInfo.h"
#include "models/order/QueryOfflineOrdersParam.h"
#include "models/order/RefundDetailsEntity.h"
#include "models/order/RefundSettleMakeOrderParam.h"
#include "models/order/SettleMakeOrderParam.h"
#include "models/order/SettleOrderInfoBean.h"
#include "models/print/HandOverTicketPrintParam.h"
#include "models/print/KitchenTicketParam.h"
#include "models/print/MemberRechargeTicketPrintParam.h"
#include "models/print/RefundOrderTicketPrintParam.h"
#include "models/print/RestandPrintParam.h"
#include "models/print/TicketAttrBean.h"
#include "models/print/TicketPrintCountBean.h"
#include "models/print/TicketPrintGoodsInfoBean.h"
#include "models/print/TicketPrintParam.h"
#include "models/print/TicketPrinterConfiguration.h"
#include "models/print/TicketTemplateConfigBean.h"
#include "models/setting/AppVersionInfo.h"
#include "models/setting/CommConfigBean.h"
#include "models/setting/CommonMoreSelectBean.h"
#include "models/setting/EsBalanceConfiguration.h"
#include "models/setting/PriceLabelModel.h"
#include "models/setting/PriceLabelPrinter.h"
#include "models/setting/ReceiveOrderConfigModel.h"
#include "models/setting/TasteBean.h"
#include "models/setting/WeightGoodsHotkeyModel.h"
#include "models/stock/GoodsInfo.h"
#include "models/stock/StockGoodsInfoBean.h"
#include "models/stock/StockMakeOrderParam.h"
#include "models/stock/StorageGoodsInfo.h"
#include "models/stock/SupplierBean.h"
#include "models/subscreen/SettleInfoMessage.h"
#include "models/subscreen/SettleOrderGoodsInfo.h"
#include "models/subscreen/ShopCartOrderInfoMessage.h"
#include "models/subscreen/SubScreenMessage.h"
#include "models/takeout/OfflineField.h"
#include "models/takeout/QueryTakeOutOrdersParam.h"
#include "models/takeout/TakeOutCommodityVOS.h"
#include "models/takeout/TakeOutOrderDetailModel.h"
#include "models/takeout/TakeOutOrderModel.h"
#include "models/takeout/TakeOutSettingModel.h"

#include <cstdlib>

namespace {

// Reads the JSON into a T, writes that, reads the written form and writes once more. The two
// written forms are compared, not the input with the first: the input may hold keys that T does
// not know or leave out ones it writes, and that is no error. T needs only fromJson and toJson.
template <class T>
void roundTrip(const Json& json)
{
    // A refusal is a valid outcome, since most types will not match an arbitrary text. Only a
    // record that was accepted has to keep the round-trip rule.
    const auto record = fromJson<T>(json);
    if (!record)
        return;
    // From here on this is the reference form: what T itself writes must be readable by T,
    // whatever the first input looked like.
    const Json written = toJson(*record);
    const auto again = fromJson<T>(written);
    // The test for an empty result comes first, so the dereference after it is reached only with a
    // record. Comparing the dumped texts means the record types need no equality operator of their
    // own, and a field that is lost or altered on the second reading shows up as a different text.
    // The abort is what makes the fuzzer report the input and keep it.
    if (!again || rk::dump(toJson(*again)) != rk::dump(written))
        std::abort();
}

// The fold over the comma operator runs roundTrip for the types one after another, left to right,
// on the same unchanged JSON. An abort ends the process, so types later in the list are not tried
// for that input.
template <class... T>
void roundTripAll(const Json& json)
{
    (roundTrip<T>(json), ...);
}

} // namespace

// The fuzzer calls this function by its C name, again and again in one process, so nothing should
// be kept from one call to the next. The data is not null-terminated and size may be 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The view takes its length from size and copies nothing, so no byte past the input is read.
    // It is valid only during this call.
    const auto json = rk::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Text that is not JSON stops here, because the readers take parsed values only. Valid JSON of
    // any shape goes on, a bare number or an empty array included, so the readers must cope with
    // more than objects.
    if (!json)
        return 0;
    // The list is kept by hand: a new record type is fuzzed only once it is added here and its
    // header is included above. Every type gets the same value, so a text shaped for one record
    // also tests how the others handle fields that are absent or of the wrong kind.
    roundTripAll<
        LoginModel, AccountInfoModel, ModifyAccountInfoParam, InvitationInfoModel, ShopInfoModel, BindedShopInfoModel,
        ShopSaleManBean, SignBillPersonBean, TaxBean, PracticeInfo, PracticeBean, AssociatedGoodsBean, AssociatedBean,
        Spec, SpecGroup, MediaResource, CombinedCommodityDetailModel, QueryShopGoodsInventoryBean, HangOrderGoodsInfo,
        HangOrderInfo, QueryCallNumberOrdersParam, TaxesConfigInfoBean, AddCommodityParam, CardPayBankModel,
        CashPaySuccessDialogParam, StoredValuePaySuccessDialogParam, MobilePaySuccessDialogParam,
        SignBillPaySuccessDialogParam, RefundSuccessDialogParam, EmployeeInfoModel, GoodsBaseBean, ChargingRelationItem,
        GoodsBean, GoodsCategoryBean, GoodsQueryParam, GoodsStorageParam, GoodsSpecModel, MemberRechargeInfoBean,
        PageModel, SettleInfoParam, ShopInfoBean, CreateShopParam, ShopInfoAttrBean, HandOverInfoModel,
        MobilePayConfigurationBean, NumberPlateStatusBean, ButtonConfig, TasteDto, CrossOutGoodsParam, CrossOutParam,
        DeskCategoryModel, DeskModel, DeskOrderModel, MakeDeskOrderParam, OrderDetail, QueryDeskListParam,
        MembeRegisterParam, MemberArchivesListBean, MemberCustomAttr, MemberGrowthConditionDTOsBean, MemberInfoAttrBean,
        MemberInfoAttrShowInfoBean, MemberInfoBean, MemberInfoStatisticsInfoBean, MemberLevelBean,
        ModifyMemberInfoParam, ShopMemberGrowthSettingModel, CallNumberOrderGoodsInfoBean, CallNumberOrderInfoBean,
        CommodityDetail, OfflineOrderSimpleBean, OrderDetailBean, OrderGoodsCallInfoBean, OrderGoodsInfoBean,
        OrderInfoGoodsBean, OrderOfflineField, OrderRefundOriginalOrderInfo, QueryOfflineOrdersParam,
        RefundDetailsEntity, RefundSettleMakeOrderParam, SettleMakeOrderParam, SettleOrderInfoBean,
        HandOverTicketPrintParam, KitchenTicketParam, MemberRechargeTicketPrintParam, RefundOrderTicketPrintParam,
        RestandPrintParam, TicketAttrBean, TicketPrintCountBean, TicketPrintGoodsInfoBean, TicketPrintParam,
        TicketPrinterConfiguration, TicketTemplateConfigBean, AppVersionInfo, CommConfigBean, CommonMoreSelectBean,
        EsBalanceConfiguration, PriceLabelModel, SubLabelItem, PriceLabelPrinter, ReceiveOrderConfigModel, TasteBean,
        WeightGoodsHotkeyModel, GoodsInfo, StockGoodsInfoBean, StockMakeOrderParam, StorageGoodsInfo, SupplierBean,
        SettleInfoMessage, SettleOrderGoodsInfo, ShopCartOrderInfoMessage, SubScreenMessage, OfflineField,
        QueryTakeOutOrdersParam, TakeOutCommodityVOS, TakeOutOrderDetailModel, TakeOutOrderModel, TakeOutSettingModel>(
        *json);
    // Zero tells the fuzzer that the input ran normally and may be kept in its corpus; failures
    // are signalled by the abort in roundTrip, not by the return value.
    return 0;
}
