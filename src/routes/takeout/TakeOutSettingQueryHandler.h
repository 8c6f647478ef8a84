#pragma once
// The shop's takeout settings ("wechat/getMiniproparmSetting"): the acceptance time, whether
// mall orders are accepted by hand, the server's time and who delivers.
#include "models/takeout/TakeOutSettingModel.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class QWidget;

class TakeOutSettingQueryHandler {
public:
    struct Answer {
        RequestOutcome outcome;
        // None after a failure or an answer without data (or one that does not read).
        std::optional<TakeOutSettingModel> settings;
    };

    // The settings, or none after a failure (its message toasted over context) or an empty answer.
    static QCoro::Task<std::optional<TakeOutSettingModel>> doQueryAsync(QWidget* context = nullptr);
    // The same in callback style.
    static void doQuery(std::function<void(std::optional<TakeOutSettingModel>)> callback, QWidget* context = nullptr);
    // The query without any toast; the caller decides what to show.
    static QCoro::Task<Answer> query();
};
