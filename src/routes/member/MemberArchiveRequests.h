#pragma once
// The requests of the member list, points deduction and member form dialogs. The list page
// and the form's queries throw the request's HttpError (an answer of the wrong shape throws
// std::runtime_error); the point rule and the form's saves give the answer as a value.
#include "http/HttpError.h"
#include "models/member/MembeRegisterParam.h"
#include "models/member/MemberInfoBean.h"
#include "models/member/MemberLevelBean.h"
#include "models/member/ModifyMemberInfoParam.h"
#include "models/member/ShopMemberGrowthSettingModel.h"
#include "routes/common/RequestOutcome.h"
#include "utils/Json.h"

#include <QCoroTask>

#include <optional>
#include <vector>

namespace memberarchive {

// GET "EsMember/list": one page of the shop's members whose phone holds the key; only those
// with deposits when isDeposit is set.
QCoro::Task<Json> queryMemberList(int page, int size, QString key, bool isDeposit);
// GET "ActivityMemberActivity/searchPointRule": the money value of these points under the
// shop's point rule.
QCoro::Task<RequestOutcome> queryPointRule(qint64 point);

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

} // namespace memberarchive
