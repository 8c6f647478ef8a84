#pragma once
// The logged-in account's record for the user centre and the pages of its right pane.
// The user centre registers one while it lives; pages find it through current().
#include "models/AccountModel.h"

#include <QObject>
#include <QPointer>

#include <optional>

class UserCenterController : public QObject {
    Q_OBJECT
public:
    explicit UserCenterController(QObject* parent = nullptr);
    ~UserCenterController() override;

    static UserCenterController* current();

    const std::optional<AccountInfoModel>& accountInfo() const { return _accountInfo; }
    void setAccountInfo(std::optional<AccountInfoModel> info);

signals:
    void accountInfoChanged();

private:
    std::optional<AccountInfoModel> _accountInfo;
};
