#pragma once
// The user centre's own request: the logged-in account's details.
#include "models/AccountModel.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

#include <optional>

namespace usercenter {

struct AccountInfoAnswer {
    RequestOutcome request;
    // None for an empty or unreadable answer.
    std::optional<AccountInfoModel> account;
};

// GET "EsShopEmployee/accountInfo" {"userId", "username": the login phone}. A readable answer
// is stored (name, phone, avatar) and announced with UserInfoRefreshEvent.
QCoro::Task<AccountInfoAnswer> queryAccountInfo();

} // namespace usercenter
