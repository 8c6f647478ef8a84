#pragma once
// The requests of the goods line editor, priced for the member logged in at this terminal.
// Each gives the answer or the failure; the editor hides its loading overlay before it
// reports a failure through report().
#include "models/GoodsModel.h"
#include "models/GoodsSpecModel.h"

#include <QCoroTask>

#include <exception>
#include <optional>
#include <vector>

class QWidget;

namespace goodsinforequests {

template <class T>
struct Outcome {
    T value{};
    std::exception_ptr failure;
};

// GET "CommSpCommodity/appList": goods on sale with those ids, in answer order.
QCoro::Task<Outcome<std::vector<GoodsBean>>> goodsByIds(std::vector<qint64> ids);
// GET "CommSpCommodity/getPosSpessProperties": the specification structure of a multi-size
// goods; an empty structure when the answer has no data.
QCoro::Task<Outcome<GoodsSpecModel>> specStructure(std::optional<qint64> id, std::optional<QString> barcode);
// GET "CommSpCommodity/getGoodsBySpec": the goods of some specification values ("12,41"); an
// empty list when there is none or the answer is not a list.
QCoro::Task<Outcome<std::vector<GoodsBean>>> goodsBySpec(QString specs, std::optional<QString> barcode);

// Logs a failure; an HttpError's message is also shown as a toast, other failures only when
// toastAny.
void report(std::exception_ptr failure, const QString& step, QWidget* context, bool toastAny = false);

} // namespace goodsinforequests
