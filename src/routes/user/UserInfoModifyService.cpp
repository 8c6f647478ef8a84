/*
 * Builds the parameter of an account update from the stored record and posts it as a coroutine.
 * Neither method changes that record, so a parameter made after a save still starts from the old
 * values.
 */
#include "routes/user/UserInfoModifyService.h"

#include "models/RecordKit.h"
#include "routes/common/RequestOutcome.h"

#include <QPointer>
#include <QWidget>

UserInfoModifyService::UserInfoModifyService(AccountInfoModel record, CommonLoadingProxy loading)
    : _record(std::move(record))
    , _loading(std::move(loading))
{
}

ModifyAccountInfoParam UserInfoModifyService::createModifyParam(std::optional<QString> headImageUrl,
                                                                std::optional<qint64> sex,
                                                                std::optional<QString> birthday) const
{
    ModifyAccountInfoParam param = ModifyAccountInfoParam::fromProfile(_record);
    if (headImageUrl)
        param.headImageUrl = headImageUrl;
    if (sex)
        param.sex = sex;
    if (birthday)
        param.birthday = birthday;
    param.shopId = std::nullopt;
    return param;
}

QCoro::Task<bool> UserInfoModifyService::modifyUserInfo(ModifyAccountInfoParam param, QWidget* context) const
{
    // Copied into the coroutine frame, so the overlay can be hidden after the wait without
    // touching the service.
    const CommonLoadingProxy loading = _loading;
    // The widget may be destroyed during the request; the pointer then reads null and the toast is
    // skipped.
    const QPointer<QWidget> where(context);
    loading.showLoading();
    HttpCall call = HttpCall::post(QStringLiteral("EsShopEmployee/updateAccountInfo"), toJson(param));
    const RequestOutcome outcome = co_await requestOutcome(std::move(call));
    loading.hideLoading();
    if (!outcome.ok && where)
        outcome.toastFailure(where);
    co_return outcome.ok;
}
