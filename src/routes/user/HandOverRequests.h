#pragma once
// The requests of the shift hand-over and logout, awaited one after another. Each answer
// is either the envelope's data or the HttpError; nothing is thrown.
#include "http/HttpManager.h"
#include "models/ShopModel.h"
#include "models/print/HandOverTicketPrintParam.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

#include <functional>
#include <optional>

using HandOverOutcome = RequestOutcome;

namespace handover {

// GET "EsHandover/find" for the logged-in shop, user and device.
QCoro::Task<HandOverOutcome> queryRecord();
// POST "EsShopMac/unbundled" {"shopId", "macNo", "status": 2}.
QCoro::Task<HandOverOutcome> unbind();
// PUT "EsHandover/updateBySignOutTime" with the shop, user and device in the query.
QCoro::Task<HandOverOutcome> signOff();
// POST "logout".
QCoro::Task<HandOverOutcome> logout();

// The record of a successful query; none when the answer holds none.
std::optional<HandOverInfoModel> readRecord(const HandOverOutcome& answer);

// Printing and the cash drawer live in a later folder; the application hands them in.
// Both start their work and return at once; without them nothing is printed or opened.
void setTicketPrinter(std::function<void(const HandOverTicketPrintParam&)> printer);
void setCashDrawerOpener(std::function<void()> opener);
void openCashDrawer();

// Starts printing the hand-over ticket from the record, with the logged-in shop and user
// names read now. Not awaited.
void printTicket(const HandOverInfoModel& record);

// Whether a parked order outlives the end of a login: the parked copy of a sale whose payment
// is not confirmed stays until its fate is known, and one whose order was saved unpaid stays to
// be collected.
bool keptAtLogout(const QString& parkedOrderId);

// Deletes the user's parked orders (but those kept, see keptAtLogout), clears the petty-cash
// status and wipes the login.
void clearLocalUser();

} // namespace handover
