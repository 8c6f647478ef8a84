// The table's member and diners on the server, and the re-pricing of the cart for a member.
#include "routes/cashier/restaurant/DeskShopCartController.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "models/PageModel.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/restaurant/DeskOrderRequests.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "routes/common/goods/GoodsService.h"
#include "routes/common/member/MemberController.h"
#include "utils/ArithmeticComputor.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

const QString kDeskMemberSyncPlace = QStringLiteral("DeskShopCartController");

// A unit price in ten-thousandths, exact: prices are compared as whole numbers.
qint64 unitPriceUnits(double price)
{
    // 12.5 becomes 125000. Doubles that differ by rounding noise alone, such as 0.3 and 0.1 + 0.2,
    // both become 3000 and count as equal.
    return std::llround(ArithmeticComputor::multiply(price, 10000.0, 0));
}

} // namespace

void DeskShopCartController::bindMember(Callback callback, qint64 memberId, const QString& phone)
{
    MLog::d(kDeskMemberSyncPlace, QStringLiteral("bindMember"), QString::number(memberId));
    startDetached(sendMemberChange(std::move(callback), memberId, phone), this, QStringLiteral("bindMember"));
}

void DeskShopCartController::clearDeskMember(Callback callback)
{
    startDetached(sendMemberChange(std::move(callback), std::nullopt, std::nullopt), this,
                  QStringLiteral("clearDeskMember"));
}

// Binds when memberId is set and clears when it is empty. The callback gets true when the change
// was made or already held, and false when there is no table or the server refused. It is not
// called when the controller has gone before the answer arrives.
QCoro::Task<> DeskShopCartController::sendMemberChange(Callback callback, std::optional<qint64> memberId,
                                                       std::optional<QString> phone)
{
    QPointer<DeskShopCartController> self(this);
    // Capturing by reference holds across the await, since callback is a parameter kept in the
    // coroutine's frame.
    const auto report = [&callback](bool ok) {
        if (callback)
            callback(ok);
    };
    // A joint group's member lives on its virtual table, the first of the list.
    DeskModel* desk = curDesk();
    if (desk && desk->isRelation == 1)
        desk = &deskList.front();
    if (!desk || !desk->id) {
        report(false); // no table to bind to: nothing is sent
        co_return;
    }
    // The id is copied because desk points into deskList, which may be refilled during the await.
    const qint64 tableId = *desk->id;
    // The member is already bound, so nothing is sent. A clear never stops here, as it carries no
    // memberId.
    if (memberId && desk->memberId == memberId) {
        report(true);
        co_return;
    }
    Json query{{"id", tableId}};
    if (memberId)
        query["memberId"] = *memberId;
    const QString path = memberId ? QStringLiteral("EsShopDesk/bindMember") : QStringLiteral("EsShopDesk/clearMember");
    const deskrequests::Answer answer = co_await deskrequests::put(path, query);
    if (!self)
        co_return;
    if (!answer.ok()) {
        MLog::d(kDeskMemberSyncPlace, path, answer.error->toString());
        ToastMan::show(answer.error->messageText(), dialogContext.data());
        report(false);
        co_return;
    }
    MLog::d(kDeskMemberSyncPlace, path, QStringLiteral("ok"));
    // The list may have changed meanwhile: find the table again by id.
    for (DeskModel& table : deskList)
        if (table.id == tableId) {
            // A clear brings both values empty, so this empties the table's member and phone. If
            // the table has left the list nothing is written, yet success is reported, as the
            // server has made the change.
            table.memberId = memberId;
            table.memberPhone = phone;
            break;
        }
    report(true);
}

// Sends the count held by the desk passed in and does not change the cart's own tables. A missing
// id, status or count goes into the body as JSON null.
void DeskShopCartController::editeDinerPep(const DeskModel& desk, Callback callback)
{
    const Json body{{"id", desk.id ? Json(*desk.id) : Json()},
                    {"status", desk.status ? Json(*desk.status) : Json()},
                    {"dinersNum", desk.dinersNum ? Json(*desk.dinersNum) : Json()}};
    // The lambda captures nothing and takes all it needs as parameters. Those are kept in the
    // coroutine's frame, while captures would die with the lambda object when this method returns.
    auto send = [](QPointer<DeskShopCartController> self, Json json, Callback done) -> QCoro::Task<> {
        const deskrequests::Answer answer
            = co_await deskrequests::put(QStringLiteral("EsShopDesk/editStatus"), Json::object(), json);
        if (!self)
            co_return;
        if (!answer.ok()) {
            MLog::d(kDeskMemberSyncPlace, QStringLiteral("editeDinerPep"),
                    QStringLiteral("修改桌台就餐人数操作失败 = ") + answer.error->toString());
            ToastMan::show(answer.error->messageText(), self->dialogContext.data());
        } else {
            MLog::d(kDeskMemberSyncPlace, QStringLiteral("editeDinerPep"), QStringLiteral("ok"));
        }
        // Called after success and failure alike, unless the controller has gone.
        if (done)
            done(answer.ok());
    };
    startDetached(send(this, body, std::move(callback)), this, QStringLiteral("editeDinerPep"));
}

// The lines passed in serve to collect ids; the prices are written to the cart's own lines by
// checkGoodsActivityInfo. An empty optional means that nothing was asked, the query failed or its
// answer was dropped. An empty list means that prices came but no line's sale price changed.
QCoro::Task<std::optional<std::vector<GoodsBean>>>
DeskShopCartController::queryGoodsActivityInfo(std::vector<GoodsBean> goods)
{
    if (goods.empty())
        co_return std::nullopt;
    std::vector<qint64> ids;
    // Lines with isNoCode or fromScanCodeAdd set are not asked about. A missing flag counts as not
    // set.
    for (const GoodsBean& line : goods)
        if (line.isNoCode != true && line.fromScanCodeAdd != true)
            ids.push_back(line.id.value_or(0));
    if (ids.empty())
        co_return std::nullopt;
    QPointer<DeskShopCartController> self(this);
    std::optional<std::vector<GoodsBean>> changedLines;
    // Noted before the await, to be compared with the member priced for when the answer comes.
    const std::optional<qint64> askedFor = GoodsService::pricedMemberId();
    try {
        QCoro::Task<std::vector<GoodsBean>> request = GoodsService::queryGoodsByIds(std::move(ids));
        const std::vector<GoodsBean> fresh = co_await std::move(request);
        if (!self)
            co_return std::nullopt;
        // Prices asked for a member who has gone since are nobody's: the change asks again.
        if (askedFor != GoodsService::pricedMemberId())
            co_return std::nullopt;
        changedLines = checkGoodsActivityInfo(fresh);
    } catch (const HttpError& error) {
        // Prices stay as they were, since checkGoodsActivityInfo runs after a good answer alone.
        // The toast needs the controller, which may have gone while the request ran.
        MLog::d(kDeskMemberSyncPlace, QStringLiteral("queryGoodsActivityInfo"), error.toString());
        if (self)
            ToastMan::show(error.messageText(), self->dialogContext.data());
    } catch (const std::exception& e) {
        MLog::d(kDeskMemberSyncPlace, QStringLiteral("queryGoodsActivityInfo"), QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return std::nullopt;
    // Also reached after a failed query and when no sale price changed; in the latter case the
    // lines' activity fields may still be new.
    update();
    co_return changedLines;
}

// Goes through all tables of the cart, not just the current one, and returns copies of the lines
// whose sale price changed.
std::vector<GoodsBean> DeskShopCartController::checkGoodsActivityInfo(const std::vector<GoodsBean>& fresh)
{
    std::vector<GoodsBean> changedLines;
    for (DeskModel& desk : deskList) {
        if (!desk.orderGroups)
            continue;
        for (DeskOrderType& group : *desk.orderGroups) {
            // A group with isDelete 1 is passed over, except while _collectsUnpaid is set.
            if ((group.isDelete == 1 && !_collectsUnpaid) || !group.goods)
                continue;
            for (GoodsBean& line : *group.goods) {
                if (line.updateType == 2 || line.updateType == 3)
                    continue;
                const auto record
                    = std::find_if(fresh.begin(), fresh.end(), [&](const GoodsBean& r) { return r.id == line.id; });
                // A line the answer does not mention keeps its price and its activity.
                if (record == fresh.end())
                    continue;
                if (repriceLine(line, *record))
                    changedLines.push_back(line);
                // Taken over even when the price stayed the same, so an activity that has ended is
                // cleared from the line too.
                line.activityId = record->activityId;
                line.activityName = record->activityName;
                line.activityType = record->activityType;
            }
        }
    }
    return changedLines;
}

// Returns true when sellPrice changed. A line at list price 20 with a record at 15 gets newPrice
// 15 and sellPrice 15. The same record again changes nothing. A later record without a price, or
// with price 0, empties newPrice and puts sellPrice back to 20.
bool DeskShopCartController::repriceLine(GoodsBean& line, const GoodsBean& record)
{
    const bool priced = record.newPrice && unitPriceUnits(*record.newPrice) != 0;
    // No member or activity price now: a price the cart took from one goes back to the list
    // price, so no one pays the price of a member who has gone.
    const std::optional<double> price = priced ? record.newPrice : std::nullopt;
    // Nothing to take back: the line holds no member or activity price, or has no list price to
    // return to.
    if (!price && (!line.newPrice || !line.originalSellPrice))
        return false;
    const bool same = price && line.sellPrice && unitPriceUnits(*line.sellPrice) == unitPriceUnits(*price);
    // Stored before the checks below, so a line whose price was edited by hand still learns the
    // offered price while its sellPrice stays as edited.
    line.newPrice = price;
    if (same || line.isPriceEdit == true)
        return false;
    line.sellPrice = price ? price : line.originalSellPrice;
    MLog::d(kDeskMemberSyncPlace, QStringLiteral("checkGoodsActivityInfo"),
            QString::number(line.sellPrice.value_or(0.0)));
    if (line.originalSellPrice && line.number)
        GoodsCommonHandler::updateCommodityDisscountAmount(line);
    return true;
}

// The settlement lines decide which goods are asked about. An open settlement is flagged when at
// least one sale price changed; a failed or dropped query does not flag it.
QCoro::Task<> DeskShopCartController::updateGoodsInfoWithMemberLoginStatusChanged()
{
    std::vector<GoodsBean> settle = findSettleGoodsList();
    if (settle.empty())
        co_return;
    QPointer<DeskShopCartController> self(this);
    showLoading();
    const std::optional<std::vector<GoodsBean>> changedLines = co_await queryGoodsActivityInfo(std::move(settle));
    if (!self)
        co_return;
    // Reached after a failed query too, because queryGoodsActivityInfo catches the request's
    // errors itself and returns an empty optional.
    hideLoading();
    // An open settlement of this cart must start again from the new prices.
    if (_settlementOpen && changedLines && !changedLines->empty())
        setGoodsActivityChanged(true);
}
