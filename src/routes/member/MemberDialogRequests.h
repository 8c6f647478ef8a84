#pragma once
// The requests of the member list, points deduction and member form dialogs. The list and
// the point rule use the callback style; the form's requests are awaited and throw the
// request's HttpError (an answer of the wrong shape throws std::runtime_error).
#include "http/HttpError.h"
#include "models/member/MembeRegisterParam.h"
#include "models/member/MemberInfoBean.h"
#include "models/member/MemberLevelBean.h"
#include "models/member/ModifyMemberInfoParam.h"
#include "models/member/ShopMemberGrowthSettingModel.h"
#include "utils/Json.h"

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

namespace memberdialogrequests {

using ErrorCallback = std::function<void(const HttpError&)>;
using SuccessCallback = std::function<void(const Json&)>;

// One page of the shop's members whose phone holds the key; only those with deposits when
// isDeposit is set.
void queryMemberList(int page, int size, const QString& key, bool isDeposit, ErrorCallback onError,
                     SuccessCallback onSuccess);
// The money value of these points under the shop's point rule.
void queryPointRule(qint64 point, ErrorCallback onError, SuccessCallback onSuccess);

// The shop's member login type ("loginType", 1 when the answer leaves it out); none when
// the answer has no data.
QCoro::Task<std::optional<qint64>> queryLoginType();
QCoro::Task<std::vector<MemberLevelBean>> queryLevels();
// None when the answer has no data.
QCoro::Task<std::optional<ShopMemberGrowthSettingModel>> queryGrowthSetting();

// The bodies of a member record, in the server's key order.
MembeRegisterParam registerBody(const MemberInfoBean& member);
ModifyMemberInfoParam modifyBody(const MemberInfoBean& member);

// None on success, else the server's refusal. The password travels only in the body.
QCoro::Task<std::optional<HttpError>> registerMember(MembeRegisterParam body);
QCoro::Task<std::optional<HttpError>> modifyMember(ModifyMemberInfoParam body);

} // namespace memberdialogrequests
