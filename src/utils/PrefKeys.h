#pragma once
// Every key the terminal keeps in the preference store, listed once. The strings are the
// names already stored on terminals (their spelling included): never change one.
#include <QString>

struct PrefKey {
    const char* name;
    QString text() const { return QString::fromLatin1(name); }
};

namespace PrefKeys {
// The logged-in user.
inline constexpr PrefKey userId{"userId"};
inline constexpr PrefKey userName{"userName"};
inline constexpr PrefKey userPhone{"userPhone"};
inline constexpr PrefKey userHeaderImageUrl{"userHeaderImageUrl"};
inline constexpr PrefKey userRoleName{"userRoleName"};
inline constexpr PrefKey userLoginInfo{"userLoginInfo"};
inline constexpr PrefKey account{"account"};
inline constexpr PrefKey lastLoginUserAccount{"lastLoginUserAccount"};
inline constexpr PrefKey accessToken{"accessToken"};
inline constexpr PrefKey isLogin{"isLogin"};
inline constexpr PrefKey isAdmin{"isAdmin"};
// The shop the terminal works in.
inline constexpr PrefKey hqId{"hqId"};
inline constexpr PrefKey shopId{"shopId"};
inline constexpr PrefKey shopName{"shopName"};
inline constexpr PrefKey shopShortName{"shopShortName"};
inline constexpr PrefKey shopLogoUrl{"shopLogoUrl"};
inline constexpr PrefKey shopInfo{"shopInfo"};
inline constexpr PrefKey isChain{"isChain"};
// The terminal and its settings.
inline constexpr PrefKey deviceId{"deviceId"};
inline constexpr PrefKey baseUrl{"baseUrl"};
inline constexpr PrefKey backStageUrl{"backStageUrl"};
inline constexpr PrefKey appSettingLanguage{"appSettingLanguage"};
inline constexpr PrefKey appSettingCurrencyUnit{"appSettingCurrencyUnit"};
inline constexpr PrefKey appSettingShowGoodsImage{"appSettingShowGoodsImage"};
inline constexpr PrefKey ticketPrinterConfigrations{"ticketPrinterConfigrations"};
inline constexpr PrefKey ticketPrinterConfigrationsDamaged{"ticketPrinterConfigrations.damaged"};
inline constexpr PrefKey esBalanceConfigrations{"esBalanceConfigrations"};
inline constexpr PrefKey aiSwitchFlag{"AI_SWITCH_FLAG"};
inline constexpr PrefKey speechBroadcastSwitch{"speechBroadcastSwitch"};
inline constexpr PrefKey subScreenUiDirection{"subScreenUiDirection"};
inline constexpr PrefKey enableReceiveTakeOutOrderMessage{"enableReceiveTakeOutOrderMessage"};
inline constexpr PrefKey pettyCashSubmitStatus{"pettyCashSubmitStatus"};
// The settlement page: the last pay mode chosen and its two print switches.
inline constexpr PrefKey lastTimeSettlePayMode{"lastTimeSettlePayMode"};
inline constexpr PrefKey settlePagePrintTicketSwitch{"settlePagePrintTicketSwitch"};
inline constexpr PrefKey settlePagePrintLabelSwitch{"settlePagePrintLabelSwitch"};
// Table lines not yet saved when the login expired, kept until their table is read again.
inline constexpr PrefKey keptDeskLines{"keptDeskLines"};
// Saves whose booking was unknown, as an older till kept them per cashier and shop; moved into
// postAttempts once at start.
inline constexpr PrefKey heldSaves{"heldSaves"};
// Posts of this till whose booking may be unknown (sales, refunds, recharges, deposits,
// pick-ups, stock-ins), with the sale each is for and its shop.
inline constexpr PrefKey postAttempts{"postAttempts"};
// The last "createTime" this till gave a post, and the latest ones given, as an older till kept
// them: they move to a file of their own beside the preferences at the next post.
inline constexpr PrefKey lastAttemptTime{"lastAttemptTime"};
inline constexpr PrefKey givenAttemptTimes{"givenAttemptTimes"};
// The card or mobile orders saved unpaid, one per sale, with the body each was saved from.
inline constexpr PrefKey unpaidOrders{"unpaidOrders"};
// Per table party: the dishes this till placed on the table's order and what the kitchen has
// been sent of each, until the party ends.
inline constexpr PrefKey tableKitchen{"tableKitchen"};
} // namespace PrefKeys
