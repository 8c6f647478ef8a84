/*
 * Holds the account record, announces its replacement, and keeps one shared pointer to the
 * controller built last.
 */
#include "routes/user/UserCenterController.h"

namespace {
QPointer<UserCenterController>& registered()
{
    static QPointer<UserCenterController> controller;
    return controller;
}
} // namespace

UserCenterController::UserCenterController(QObject* parent) : QObject(parent)
{
    registered() = this;
}

UserCenterController::~UserCenterController()
{
    // A newer controller may have registered since, and its entry must survive the end of an older
    // one.
    if (registered() == this)
        registered() = nullptr;
}

UserCenterController* UserCenterController::current()
{
    return registered();
}

void UserCenterController::setAccountInfo(std::optional<AccountInfoModel> info)
{
    _accountInfo = std::move(info);
    emit accountInfoChanged();
}

#include "moc_UserCenterController.cpp"
