#pragma once
// Saves the logged-in user's own data (avatar, birthday, gender): the whole account record
// is sent again with the one value that changed.
#include "models/AccountModel.h"
#include "routes/base/CommonLoadingProxy.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

class UserInfoModifyService {
public:
    UserInfoModifyService(AccountInfoModel record, CommonLoadingProxy loading);

    // The record's "username", "name", "headImageUrl", "sex" and "birthday", each replaced by
    // the value given; "shopId" null.
    ModifyAccountInfoParam createModifyParam(std::optional<QString> headImageUrl = std::nullopt,
                                             std::optional<qint64> sex = std::nullopt,
                                             std::optional<QString> birthday = std::nullopt) const;
    // POST "EsShopEmployee/updateAccountInfo" under the loading overlay. A refusal or failure
    // is toasted over context; true when saved.
    QCoro::Task<bool> modifyUserInfo(ModifyAccountInfoParam param, QWidget* context) const;

private:
    AccountInfoModel _record;
    CommonLoadingProxy _loading;
};
