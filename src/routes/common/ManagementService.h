#pragma once
// The shop's common configuration and the currency symbol every amount is written with.
#include "models/setting/CommConfigBean.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class ManagementService {
public:
    // "appSettingCurrencyUnit" when it is a non-empty text, else "¥".
    static QString getCurrencyUnit();
    static void saveCurrencyUnitSetting(const QString& name);

    // The common configuration; none on failure (logged only).
    static QCoro::Task<std::optional<CommConfigBean>> queryCommonConfig();
    // Stores the name of the first currency with that id and a non-empty name.
    static QCoro::Task<> queryCurrencyUnitList(qint64 currencyId);
    // Both in turn; the splash, login and shop choice wait for it.
    static QCoro::Task<> doQueryCommConfiguration();
};
