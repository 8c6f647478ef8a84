/*
 * Asks the server for the logged-in account, stores its name, phone and avatar in the preferences
 * and then announces the refresh. The caller gets both the request's outcome and the account, so
 * it can tell a failed request from an unreadable answer.
 */
#include "routes/user/UserCenterRequests.h"

#include "common/Global.h"
#include "routes/user/HandOverRequests.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"

namespace usercenter {

QCoro::Task<AccountInfoAnswer> queryAccountInfo()
{
    HttpCall call;
    call.path = QStringLiteral("EsShopEmployee/accountInfo");
    call.params = Json::object();
    if (const auto userId = Global::getUserId())
        call.params["userId"] = *userId;
    // The login phone: once this answer is stored, "userName" holds the display name.
    call.params["username"] = Global::getUserPhone().value_or(QString()).toStdString();
    AccountInfoAnswer out;
    out.request = co_await requestOutcome(std::move(call));
    out.account = out.request.record<AccountInfoModel>();
    // Leaves before the writes, so the values stored earlier survive an unreadable answer.
    if (!out.account)
        co_return out;
    // A field absent from the answer is stored as an empty string, replacing an older value.
    SpUtil::putString(PrefKeys::userName, out.account->name.value_or(QString()));
    SpUtil::putString(PrefKeys::userPhone, out.account->username.value_or(QString()));
    SpUtil::putString(PrefKeys::userHeaderImageUrl, out.account->headImageUrl.value_or(QString()));
    // Posted after the writes, so a listener that reads the preferences finds the new values.
    EventManager::instance().post(UserInfoRefreshEvent{});
    co_return out;
}

} // namespace usercenter
