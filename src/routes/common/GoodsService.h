#pragma once
// Goods queries for the pages that need the shop's whole catalogue at once. Failures are
// not shown here: the HttpError reaches the awaiting caller.
#include "models/GoodsModel.h"

#include <QCoroTask>
#include <QList>

#include <optional>

class GoodsService {
public:
    // The shop's goods (first page of up to 9999) for the logged-in member, appended to list
    // in answer order. A catId of -1 means every category. Throws HttpError.
    static QCoro::Task<QList<GoodsBean>> queryGoodsList(std::optional<qint64> catId = std::nullopt,
                                                        std::optional<QString> key = std::nullopt,
                                                        QList<GoodsBean> list = QList<GoodsBean>());
};
