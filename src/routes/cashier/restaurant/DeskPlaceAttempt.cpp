// A table's Place order as an attempt: held while its save is on its way, listed when its
// answer is lost, and finished from the list once a look-up finds it saved.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "models/RecordKit.h"
#include "routes/cashier/restaurant/DeskCommonHandler.h"
#include "routes/cashier/restaurant/MakeOrderPrintService.h"
#include "routes/common/PlaceOrderAttempt.h"

#include <QSet>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// The table as its kitchen ticket needs it, without its member's phone: the attempt is stored.
Json printedDeskOf(const DeskModel& desk)
{
    DeskModel copy = desk;
    copy.memberPhone.reset();
    copy.memberId.reset();
    return toJson(copy);
}

} // namespace

QString DeskShopCartController::placeOrderKey() const
{
    if (deskList.empty() || !deskList.front().id)
        return {};
    return placeorder::tableKey(*deskList.front().id);
}

QString DeskShopCartController::holdPlaceAttempt(const std::vector<MakeDeskOrderParam>& bodies, const Json& sent) const
{
    QSet<QString> sentIds;
    std::vector<placeorder::Read> reads;
    for (const MakeDeskOrderParam& body : bodies) {
        for (const OrderDetail& detail : body.details.value_or(std::vector<OrderDetail>{}))
            if (detail.addMaterialId)
                sentIds.insert(*detail.addMaterialId);
        const bool fictitious = body.isFictitious == true;
        const qint64 table = fictitious ? body.fictitiousId.value_or(0) : body.tableId.value_or(0);
        if (std::none_of(reads.begin(), reads.end(),
                         [&](const placeorder::Read& r) { return r.tableId == table && r.fictitious == fictitious; }))
            reads.push_back({table, fictitious});
    }
    // The dishes it sends to the kitchen: the not-ordered lines of each table, as sent.
    QStringList placed;
    std::vector<GoodsBean> lines;
    Json goods = Json::array();
    Json desks = Json::array();
    for (const DeskModel& desk : deskList) {
        bool printed = false;
        for (const GoodsBean& line : desk.makeOrderGoods.value_or(std::vector<GoodsBean>{})) {
            if (!line.addMaterialId || !sentIds.contains(*line.addMaterialId))
                continue;
            placed << *line.addMaterialId;
            printed = true;
            if (line.commodityExtraType == 2)
                continue;
            lines.push_back(line);
            goods.push_back(
                Json{{"name", line.name.value_or(QString()).toStdString()}, {"number", line.number.value_or(0.0)}});
        }
        if (printed && desk.isRelationDeskFlag != true)
            desks.push_back(printedDeskOf(desk));
    }
    postattempts::Attempt attempt;
    attempt.kind = postattempts::Kind::placeOrder;
    attempt.path = QStringLiteral("OrderPre/save");
    attempt.body = sent;
    attempt.saleKey = placeOrderKey();
    attempt.time = bodies.empty() ? QString() : bodies.front().createTime.value_or(QString());
    attempt.id = postattempts::idOf(attempt.kind, attempt.time, attempt.saleKey);
    attempt.place = deskList.empty() ? QString() : deskList.front().deskName.value_or(QString());
    attempt.amountCents
        = postattempts::centsIn(Json{{"total", DeskCommonHandler::getOrderParamTotalAmount(lines)}}, "total")
              .value_or(0);
    placeorder::keepPlaced(attempt, reads, placed);
    attempt.extra["goods"] = std::move(goods);
    attempt.extra["desks"] = std::move(desks);
    // An earlier Place order of the table whose dishes all go again now is this one.
    const QSet<QString> now(placed.begin(), placed.end());
    for (const postattempts::Attempt& earlier : postattempts::unknownHere()) {
        if (earlier.kind != attempt.kind || earlier.saleKey != attempt.saleKey || earlier.id == attempt.id)
            continue;
        const QStringList before = placeorder::placedIn(earlier.extra);
        if (now.contains(QSet<QString>(before.begin(), before.end())))
            postattempts::end(earlier.id);
    }
    postattempts::hold(attempt);
    return attempt.id;
}

QCoro::Task<QString> DeskShopCartController::finishFoundPlace(postattempts::Attempt attempt, postattempts::LookUp found,
                                                              QWidget* context)
{
    Q_UNUSED(context);
    const QStringList ordered = placeorder::placedIn(found.order);
    const QSet<QString> ids(ordered.begin(), ordered.end());
    DeskShopCartController* cart = current();
    const Json desks = attempt.extra.is_object() ? attempt.extra.value("desks", Json::array()) : Json::array();
    for (const Json& json : desks.is_array() ? desks : Json::array()) {
        std::optional<DeskModel> desk = fromJson<DeskModel>(json);
        if (!desk || !desk->makeOrderGoods)
            continue;
        // Only what the back office holds as ordered goes to the kitchen.
        std::erase_if(*desk->makeOrderGoods,
                      [&](const GoodsBean& line) { return !line.addMaterialId || !ids.contains(*line.addMaterialId); });
        if (desk->makeOrderGoods->empty())
            continue;
        if (cart && cart->singleDeskMakeOrderPrint)
            cart->singleDeskMakeOrderPrint(*desk, QString(), false);
        else
            MakeOrderPrintService().singleDeskMakeOrderPrint(*desk, QString(), false);
    }
    // The table open meanwhile shows its dishes as the back office holds them: ordered.
    if (cart && !cart->deskList.empty() && cart->placeOrderKey() == attempt.saleKey)
        cart->getDeskOrder(cart->getCurDesk());
    co_return QString();
}
