#pragma once
// The two ways a shift ends on this terminal. Both open the cash drawer, may ask for the
// hand-over amount, sign the shift off, log the account out, print the hand-over ticket,
// forget the user and show the login page. Once the sign-off has been tried, the local
// logout always completes, so a failed request never leaves a dead session on screen.
#include "routes/base/CommonLoadingProxy.h"
#include "routes/user/HandOverRequests.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>

class BaseWidget;

// What a chain needs from the page that starts it.
struct HandOverContext {
    CommonLoadingProxy loading;
    std::function<void(const QString&)> toast;
    // Removes every route and shows the login page.
    std::function<void()> toLogin;
    // Hand-over amount dialog for the record id; the callback gets the saved amount.
    // Result: none closed, true saved, false failed.
    std::function<QCoro::Task<std::optional<bool>>(qint64 id, std::function<void(double)> saved)> amountDialog;
    // Whether the shop asks for the hand-over amount; the shop configuration by default.
    std::function<bool()> amountSwitch;
    // Asks a yes/no question over the page; true to go on. None: the chain does not ask.
    std::function<QCoro::Task<bool>(QString question)> ask;
};

// The context for a chain started by a page: the page's loading overlay, toasts and questions
// over the page, and the login page on the page's root navigator (taken now, so the login page
// still comes when the page is gone by the end of the chain).
HandOverContext handOverContextOf(BaseWidget* page);

// The workbench's hand-over button.
class WorkBenchHandOver {
public:
    struct Hooks {
        std::function<bool()> retailCartHasGoods;
        std::function<bool()> stockCartHasGoods;
        std::function<QCoro::Task<bool>()> confirm;
        // Queries the record again (with the overlay) and keeps it on the page.
        std::function<QCoro::Task<>()> requery;
        // The page's record at the time of the call.
        std::function<std::optional<HandOverInfoModel>()> record;
    };
    // Cart checks of the cashier modules, installed by them; none means empty, and an empty
    // argument keeps the check installed before.
    static void setCartChecks(std::function<bool()> retailHasGoods, std::function<bool()> stockHasGoods);
    // The retail cart's goods as its rows name them ("Americano x2"), for the questions that
    // say what goes.
    static void setRetailCartGoods(std::function<QStringList()> goods);

    static QCoro::Task<> logout(HandOverContext context, Hooks hooks);
    // Sign-off then logout; the end of the chain after the amount step.
    static QCoro::Task<> handoverLogout(HandOverContext context,
                                        std::function<std::optional<HandOverInfoModel>()> record);
};

// The chain of the user centre's unbind and of the phone-number change.
class CommonLogoutAndUnbindService {
public:
    // Runs the whole chain; the task ends when it has stopped or reached the login page.
    static QCoro::Task<> run(HandOverContext context, bool needUnBindShop, bool printTicket);
};
