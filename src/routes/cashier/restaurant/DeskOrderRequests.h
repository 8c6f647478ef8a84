#pragma once
// The table order's requests, each awaited as an answer or an error.
#include "http/HttpError.h"
#include "http/HttpManager.h"
#include "models/desk/DeskOrderModel.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace deskrequests {

struct Answer {
    std::optional<Json> data;
    std::optional<HttpError> error;
    bool ok() const { return !error.has_value(); }
    // No answer came, or one that leaves it unknown whether the back office did it.
    bool unknown() const { return error && RequestOutcome::fateOf(*error) == RequestOutcome::Fate::unknown; }
};

QCoro::Task<Answer> get(QString path, Json query);
QCoro::Task<Answer> post(QString path, QString jsonBody);
QCoro::Task<Answer> put(QString path, Json query, std::optional<Json> body = std::nullopt);
// The parameters (if any) travel in the query, percent-encoded; there is no body.
QCoro::Task<Answer> patch(QString path, Json query = nullptr);
QCoro::Task<Answer> postJson(QString path, Json body);

// Pre-orders of one table with the same state become one: the later ones' details join the
// first's, in the order read.
std::vector<DeskOrderModel> mergeByState(const std::vector<DeskOrderModel>& orders);

} // namespace deskrequests
