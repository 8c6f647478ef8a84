#include "routes/user/HandOverRequests.h"

#include "common/Global.h"
#include "common/RequestParams.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/account/AccountRequests.h"
#include "models/print/HandOverTicketParamFactory.h"
#include "routes/common/PettyCashService.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "utils/Clock.h"

#include <QDateTime>

namespace {

std::function<void(const HandOverTicketPrintParam&)>& ticketPrinter()
{
    static std::function<void(const HandOverTicketPrintParam&)> printer;
    return printer;
}

std::function<void()>& drawerOpener()
{
    static std::function<void()> opener;
    return opener;
}

} // namespace

namespace handover {

QCoro::Task<HandOverOutcome> queryRecord()
{
    const Json params = requestparams::shopUserDevice();
    return awaitRequest([params](auto onError, auto onSuccess) {
        HttpManager::instance().get(onError, onSuccess, QStringLiteral("EsHandover/find"), params);
    });
}

QCoro::Task<HandOverOutcome> unbind()
{
    Json body = requestparams::shop();
    body["macNo"] = requestparams::macNo();
    body["status"] = 2;
    return awaitRequest([body](auto onError, auto onSuccess) {
        HttpManager::instance().post(onError, onSuccess, QStringLiteral("EsShopMac/unbundled"), HttpData(body));
    });
}

QCoro::Task<HandOverOutcome> signOff()
{
    const Json params = requestparams::shopUserDevice();
    return awaitRequest([params](auto onError, auto onSuccess) {
        HttpManager::instance().put(onError, onSuccess, QStringLiteral("EsHandover/updateBySignOutTime"), HttpData(),
                                    params);
    });
}

QCoro::Task<HandOverOutcome> logout()
{
    return account::logout();
}

bool isEmptyAnswer(const Json& data)
{
    if (data.is_null())
        return true;
    return data.is_object() && (data.contains("code") || data.contains("status")) && data.contains("data")
        && data["data"].is_null();
}

std::optional<HandOverInfoModel> readRecord(const Json& data)
{
    if (!data.is_object() || isEmptyAnswer(data))
        return std::nullopt;
    return fromJson<HandOverInfoModel>(data);
}

void setTicketPrinter(std::function<void(const HandOverTicketPrintParam&)> printer)
{
    ticketPrinter() = std::move(printer);
}

void setCashDrawerOpener(std::function<void()> opener)
{
    drawerOpener() = std::move(opener);
}

void openCashDrawer()
{
    if (drawerOpener())
        drawerOpener()();
}

void printTicket(const HandOverInfoModel& record)
{
    if (!ticketPrinter())
        return;
    // The names are read here, before the chain wipes the login.
    ticketPrinter()(HandOverTicketParamFactory::fromHandOverInfo(record, Global::getShopName(), Global::getUserName(),
                                                                 Clock::now()));
}

void clearLocalUser()
{
    HangOrderService().deleteOrderByUserId(Global::getUserId());
    PettyCashService::getInstance().setupSubmitStatus(false);
    Global::cleanUserCacheData();
}

} // namespace handover
