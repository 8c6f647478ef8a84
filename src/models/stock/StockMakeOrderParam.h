#pragma once
// Body of POST "CommInventoryRecord/save": one stock record (written only).
#include "models/GoodsModel.h"
#include "models/RecordKit.h"
#include "models/stock/StockGoodsInfoBean.h"

#include <QDate>
#include <QDateTime>

#include <nlohmann/json.hpp> // Json fields are held by value

struct StockMakeOrderParam {
    std::optional<qint64> shopId;
    std::optional<qint64> type = 206;
    std::optional<QString> remarks;
    std::optional<std::vector<StockGoodsInfoBean>> list;
    Json orderNumber2; // never set; always written as null
    std::optional<qint64> userId;
    std::optional<QString> userName;
    // Kind of stock record chosen when confirming.
    std::optional<qint64> status;
    std::optional<qint64> payStatus = 0;
    // yyyy-MM-dd
    std::optional<QString> accessTime;
    std::optional<double> totalPrice;
    std::optional<qint64> hqId;
    std::optional<bool> isHq;
    // This terminal and the local time of the attempt: together they name one stock-in, so a
    // body sent again after an unanswered post is known as the same record.
    std::optional<QString> macNo;
    // yyyy-MM-dd HH:mm:ss
    std::optional<QString> createTime;

    struct Input {
        std::optional<qint64> shopId;
        std::optional<qint64> userId;
        std::optional<QString> userName;
        std::optional<qint64> hqId;
        std::optional<QString> remarks;
        qint64 status = 0;
        QDate today;
        // The cart's settle lines: its lines each followed by their add-on lines.
        std::vector<GoodsBean> settleLines;
        // Lines in the cart, add-on lines not counted.
        qint64 cartLineCount = 0;
        QString macNo;
        QDateTime createTime;
    };
    // The body as the stock-in cart sends it: missing user and head-office ids go as 0, the
    // total is the exact sum of cost x quantity over the settle lines.
    static StockMakeOrderParam make(const Input& in);

    template <class V>
    void fields(V& v)
    {
        v("shopId", shopId);
        v("type", type);
        v("remarks", remarks);
        v("list", list);
        v("orderNumber2", orderNumber2);
        v("userId", userId);
        v("userName", userName);
        v("status", status);
        v("payStatus", payStatus);
        v("accessTime", accessTime);
        v("totalPrice", totalPrice);
        v("hqId", hqId);
        v("isHq", isHq);
        v("macNo", macNo);
        v("createTime", createTime);
    }
};
