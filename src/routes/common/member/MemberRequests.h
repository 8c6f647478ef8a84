#pragma once
// The member lookups of the member detail and the settlement's member card. Every call
// throws the request's HttpError; an answer of the wrong shape throws std::runtime_error.
#include "models/member/MemberInfoAttrBean.h"
#include "models/member/MemberInfoBean.h"
#include "models/member/MemberInfoStatisticsInfoBean.h"

#include <QCoroTask>

#include <optional>
#include <vector>

namespace memberrequests {

// The member of the current shop with this phone ("isNfcCardNo" false); the phone goes
// into the path as one encoded segment.
QCoro::Task<MemberInfoBean> findByPhone(QString phone);
// The member of that id whose phone masks to maskedPhone (StringUtil::maskPhone), read again
// from what is kept of them without the phone whole: every page of the shop's member list
// searched by the digits the mask ends in (four, or two of a short phone), then each row of that
// mask read whole and taken when it is that id. None when no such member is found, or the mask
// shows no digits.
QCoro::Task<std::optional<MemberInfoBean>> findAgain(qint64 memberId, QString maskedPhone);
// The shop's member form, labels of built-in fields from the language pack; none when the
// answer is not a list.
QCoro::Task<std::optional<std::vector<MemberInfoAttrBean>>> queryForm();
// "amount" and "count" of the member's purchases; none when the answer has no data.
QCoro::Task<std::optional<MemberInfoStatisticsInfoBean>> queryConsumeTotals(qint64 memberId);
// "recharge" and "integral" of the member; none when the answer has no data.
QCoro::Task<std::optional<MemberInfoStatisticsInfoBean>> queryRechargeTotals(qint64 memberId);

} // namespace memberrequests
