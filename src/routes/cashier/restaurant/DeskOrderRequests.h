#pragma once
// The table order's requests, each awaited as an answer or an error.
#include "http/HttpError.h"
#include "http/HttpManager.h"

#include <QCoroTask>

#include <optional>

#include <nlohmann/json.hpp>

namespace deskrequests {

struct Answer {
    std::optional<Json> data;
    std::optional<HttpError> error;
    bool ok() const { return !error.has_value(); }
};

QCoro::Task<Answer> get(QString path, Json query);
QCoro::Task<Answer> post(QString path, QString jsonBody);
QCoro::Task<Answer> put(QString path, Json query, std::optional<Json> body = std::nullopt);
QCoro::Task<Answer> patch(QString path);
QCoro::Task<Answer> postJson(QString path, Json body);

} // namespace deskrequests
