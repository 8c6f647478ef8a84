/*
 * Turns the calls that end a shift into awaitable tasks and does the local work around them: the
 * ticket, the cash drawer and wiping the login. Apart from logout, which is passed on to
 * account::logout, each request builds its call and lets requestOutcome turn the answer into a
 * value. printTicket and clearLocalUser both read the login held in Global, so the ticket has to
 * be printed before the login is cleared.
 */
#include "routes/user/HandOverRequests.h"

#include "common/Global.h"
#include "common/RequestParams.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/account/AccountRequests.h"
#include "models/print/HandOverTicketParamFactory.h"
#include "routes/common/PettyCashService.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/UnpaidOrders.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "utils/Clock.h"

#include <QDateTime>

namespace {

// The hook sits in a function-local static, created on first use, and stays empty until
// setTicketPrinter fills it.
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
    return requestOutcome(HttpCall::get(QStringLiteral("EsHandover/find"), requestparams::shopUserDevice()));
}

QCoro::Task<HandOverOutcome> unbind()
{
    Json body = requestparams::shop();
    body["macNo"] = requestparams::macNo();
    body["status"] = 2;
    return requestOutcome(HttpCall::post(QStringLiteral("EsShopMac/unbundled"), body));
}

QCoro::Task<HandOverOutcome> signOff()
{
    return requestOutcome(
        HttpCall::put(QStringLiteral("EsHandover/updateBySignOutTime"), {}, requestparams::shopUserDevice()));
}

QCoro::Task<HandOverOutcome> logout()
{
    return account::logout();
}

std::optional<HandOverInfoModel> readRecord(const HandOverOutcome& answer)
{
    return answer.record<HandOverInfoModel>();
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

bool keptAtLogout(const QString& parkedOrderId)
{
    // Both lookups go by sale, so the parked order's id is mapped to its sale first; an entry in
    // either one is enough to keep the order.
    const QString sale = postattempts::cartSale(parkedOrderId);
    return postattempts::ofSale(sale).has_value() || unpaidorders::of(sale).has_value();
}

void clearLocalUser()
{
    // Has to come before cleanUserCacheData, because the user and shop ids that select the orders
    // are read from Global here.
    HangOrderService().deleteOrderByUserId(Global::getUserId(), Global::getShopId(), keptAtLogout);
    PettyCashService::getInstance().setupSubmitStatus(false);
    Global::cleanUserCacheData();
}

} // namespace handover
