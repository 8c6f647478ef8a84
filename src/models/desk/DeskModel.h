#pragma once
// One restaurant table with the local state of its cart ("EsShopDesk/list",
// "OrderPre/getDeskListByCommodityId").
#include "models/GoodsModel.h"
#include "models/RecordKit.h"
#include "models/desk/DeskOrderType.h"

#include <utility>

// Goods lines by text key, in the order the server sent them.
using GoodsLinesByKey = std::vector<std::pair<QString, std::vector<GoodsBean>>>;

namespace deskjson {
bool readGoodsLinesByKey(const Json* value, std::optional<GoodsLinesByKey>& out);
Json writeGoodsLinesByKey(const std::optional<GoodsLinesByKey>& map);
} // namespace deskjson

struct DeskModel {
    std::optional<qint64> id;
    std::optional<qint64> areaId;
    std::optional<QString> areaName;
    std::optional<QString> deskName;
    // 1 free, 2 opened without order, 3 ordered, 4 and 5 checked out (7 and 8 are the server's).
    std::optional<qint64> status;
    std::optional<qint64> capacity;
    // Where null, the table pages use capacity instead.
    std::optional<qint64> dinersNum;
    std::optional<QString> useTime;
    std::optional<QString> stime;
    // Joined tables: id of their group.
    std::optional<qint64> relationDesk;
    // Merged tables: their ids joined by commas.
    std::optional<QString> spellIds;
    // 0 single table, 1 member of joined tables, 2 merged tables, 3 group record of joined tables.
    std::optional<qint64> isRelation;
    std::optional<QString> relationName;
    std::optional<bool> select;
    // The local record standing for a whole group of joined tables.
    std::optional<bool> isRelationDeskFlag;
    // 1 first order, 2 dishes added, 3 dish returned, 4 order cancelled, 5 table changed,
    // 7 line edited, 8 pre-checkout.
    std::optional<qint64> handleType;
    std::optional<std::vector<GoodsBean>> makeOrderGoods;
    std::optional<GoodsLinesByKey> makeOrderGoodsMap;
    std::optional<GoodsBean> modifyBeforeGood;
    std::optional<GoodsBean> modifyAfterGood;
    std::optional<QString> changeTableInfo;
    std::optional<bool> showNumberOfDiners;
    std::optional<double> count;
    std::optional<double> alreadyCount;
    std::optional<bool> isPartPay;
    std::optional<double> amount;
    std::optional<qint64> memberId;
    std::optional<QString> memberPhone;

    // Local state of the table cart; not part of the JSON form, so a copy leaves them null.
    std::optional<bool> isExpand;
    std::optional<bool> isSelectAll;
    std::optional<std::vector<DeskOrderType>> orderGroups;

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("areaId", areaId);
        v("areaName", areaName);
        v("deskName", deskName);
        v("status", status);
        v("capacity", capacity);
        v("dinersNum", dinersNum);
        v("useTime", useTime);
        v("stime", stime);
        v("relationDesk", relationDesk);
        v("spellIds", spellIds);
        v("isRelation", isRelation);
        v("relationName", relationName);
        v("select", select);
        v("isRelationDeskFlag", isRelationDeskFlag);
        v("handleType", handleType);
        v("makeOrderGoods", makeOrderGoods);
        v("makeOrderGoodsMap", makeOrderGoodsMap, rk::readWith(deskjson::readGoodsLinesByKey),
          rk::writeWith(deskjson::writeGoodsLinesByKey));
        v("modifyBeforeGood", modifyBeforeGood);
        v("modifyAfterGood", modifyAfterGood);
        v("changeTableInfo", changeTableInfo);
        v("showNumberOfDiners", showNumberOfDiners);
        v("count", count);
        v("alreadyCount", alreadyCount);
        v("isPartPay", isPartPay);
        v("amount", amount);
        v("memberId", memberId);
        v("memberPhone", memberPhone, rk::masked);
    }
};
