#pragma once
// The shop's mobile-payment settings and the logged-in user's discount authority.
#include "models/EmployeeInfoModel.h"
#include "models/ShopModel.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

class MobilePayConfigurationService : public QObject {
    Q_OBJECT
public:
    explicit MobilePayConfigurationService(QObject* parent = nullptr);

    // Failures are logged; only request errors are toasted.
    QCoro::Task<> queryConfiguration();
    QCoro::Task<> queryUserMaxDiscount();
    // The employee who authorises a discount beyond the cashier's limit; none on failure.
    // The password goes only to the server, never into a log line.
    QCoro::Task<std::optional<EmployeeInfoModel>> queryMaxDiscount(QString userName, QString password);

    bool canUseMobilePay() const;
    bool checkPersonalMobilePayOk() const;

    std::optional<MobilePayConfigurationBean> mobilePayConfiguration;
    std::optional<EmployeeInfoModel> userEmployeeInfo;
};
