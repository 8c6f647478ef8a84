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
#include "utils/JsonText.h"
#include "utils/MLog.h"

#include <nlohmann/json.hpp>

namespace {

const QString kDeskMemberSyncPlace = QStringLiteral("DeskShopCartController");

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

QCoro::Task<> DeskShopCartController::sendMemberChange(Callback callback, std::optional<qint64> memberId,
                                                       std::optional<QString> phone)
{
    QPointer<DeskShopCartController> self(this);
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
    const qint64 tableId = *desk->id;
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
            table.memberId = memberId;
            table.memberPhone = phone;
            break;
        }
    report(true);
}

void DeskShopCartController::editeDinerPep(const DeskModel& desk, Callback callback)
{
    const Json body{{"id", desk.id ? Json(*desk.id) : Json()},
                    {"status", desk.status ? Json(*desk.status) : Json()},
                    {"dinersNum", desk.dinersNum ? Json(*desk.dinersNum) : Json()}};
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
        if (done)
            done(answer.ok());
    };
    startDetached(send(this, body, std::move(callback)), this, QStringLiteral("editeDinerPep"));
}

QCoro::Task<std::optional<std::vector<GoodsBean>>>
DeskShopCartController::queryGoodsActivityInfo(std::vector<GoodsBean> goods)
{
    if (goods.empty())
        co_return std::nullopt;
    std::vector<qint64> ids;
    for (const GoodsBean& line : goods)
        if (line.isNoCode != true && line.fromScanCodeAdd != true)
            ids.push_back(line.id.value_or(0));
    if (ids.empty())
        co_return std::nullopt;
    QPointer<DeskShopCartController> self(this);
    std::optional<std::vector<GoodsBean>> changedLines;
    try {
        QCoro::Task<std::vector<GoodsBean>> request = GoodsService::queryGoodsByIds(std::move(ids));
        const std::vector<GoodsBean> fresh = co_await std::move(request);
        if (!self)
            co_return std::nullopt;
        changedLines = checkGoodsActivityInfo(fresh);
    } catch (const HttpError& error) {
        MLog::d(kDeskMemberSyncPlace, QStringLiteral("queryGoodsActivityInfo"), error.toString());
        if (self)
            ToastMan::show(error.messageText(), self->dialogContext.data());
    } catch (const std::exception& e) {
        MLog::d(kDeskMemberSyncPlace, QStringLiteral("queryGoodsActivityInfo"), QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return std::nullopt;
    update();
    co_return changedLines;
}

std::vector<GoodsBean> DeskShopCartController::checkGoodsActivityInfo(const std::vector<GoodsBean>& fresh)
{
    std::vector<GoodsBean> changedLines;
    for (DeskModel& desk : deskList) {
        if (!desk.orderGroups)
            continue;
        for (DeskOrderType& group : *desk.orderGroups) {
            if (group.isDelete == 1 || !group.goods)
                continue;
            for (GoodsBean& line : *group.goods) {
                if (line.updateType == 2 || line.updateType == 3)
                    continue;
                const auto record
                    = std::find_if(fresh.begin(), fresh.end(), [&](const GoodsBean& r) { return r.id == line.id; });
                if (record == fresh.end() || !record->newPrice || *record->newPrice == 0)
                    continue;
                if (line.sellPrice == record->newPrice) {
                    MLog::d(kDeskMemberSyncPlace, QStringLiteral("checkGoodsActivityInfo"),
                            QStringLiteral("unchanged"));
                } else {
                    line.newPrice = record->newPrice;
                    MLog::d(kDeskMemberSyncPlace, QStringLiteral("checkGoodsActivityInfo"),
                            QString::number(*line.newPrice));
                    if (line.isPriceEdit != true) {
                        line.sellPrice = record->newPrice;
                        if (line.originalSellPrice && line.number)
                            GoodsCommonHandler::updateCommodityDisscountAmount(line);
                        changedLines.push_back(line);
                    }
                }
                line.activityId = record->activityId;
                line.activityName = record->activityName;
                line.activityType = record->activityType;
            }
        }
    }
    return changedLines;
}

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
    hideLoading();
    // An open settlement of this cart must start again from the new prices.
    if (_settlementOpen && changedLines && !changedLines->empty())
        setGoodsActivityChanged(true);
}
