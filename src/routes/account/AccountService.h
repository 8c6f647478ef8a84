#pragma once
// The account road's sequences, written once for the login page and the shop list. After a
// login: the terminal's binding, then the bound shop among the account's shops. On the shop
// list: any earlier binding released, the terminal bound to the chosen shop. Then for both:
// the shop made current on the server, a new shift, the shop stored, its configuration
// loaded and "/main" opened.
#include "models/AccountModel.h"
#include "routes/account/AccountRequests.h"
#include "routes/base/CommonLoadingProxy.h"

#include <QCoroTask>

class BaseWidget;

#include <functional>
#include <optional>

// What a sequence needs from the page that starts it.
struct AccountContext {
    CommonLoadingProxy loading;
    std::function<void(const QString&)> toast;
    // False once the page is gone; the sequence then stops before its next step.
    std::function<bool()> alive;
    std::function<void()> toShopList;
    // Opens "/main" in place of every other route.
    std::function<void()> toMain;
};

// The login's answer: the user and the token, none of them when the answer lacks either.
struct LoginAnswer {
    RequestOutcome request;
    std::optional<LoginModel> user;
    QString token;
};

class AccountService {
public:
    // POST "login"; nothing is stored.
    static QCoro::Task<LoginAnswer> login(QString phone, QString password);
    // Sets up the client with the back-office address chosen by the arguments (see
    // HttpManager::resolveBaseUrl); a refused address is warned about. Answers the address.
    static QString initClient(const QStringList& arguments);
    // The client sends the stored access token from now on.
    static void useStoredToken();
    // The login page reads answers by the strict envelope and adds its own word to a failed
    // current-shop or shift step; the shop list reads them by the lenient one.
    enum class Road { Login, ShopList };

    // Runs after a successful login, under the overlay. The answer is the bound shop when it
    // was found among the account's shops; without one the shop list is opened.
    static QCoro::Task<std::optional<ShopInfoModel>> afterLogin(AccountContext c);
    // The login's first two steps; a failure is toasted and answers none.
    static QCoro::Task<std::optional<BindedShopInfoModel>> queryDeviceBindShopInfo(AccountContext c);
    static QCoro::Task<std::optional<ShopInfoModel>> queryShopInfoFromList(AccountContext c, qint64 shopId);

    // The shop list's choice: releases any binding (always, even to this shop), binds the
    // terminal to shop and enters it. Shows the overlay; true once "/main" is open.
    static QCoro::Task<bool> bindAndEnter(AccountContext c, ShopInfoModel shop);
    // POST "EsShopMac/unbundled" then "EsShopMac/bind"; true when both succeeded.
    static QCoro::Task<bool> unbindDeviceWithShop(AccountContext c, qint64 bindingId, qint64 shopId);
    static QCoro::Task<bool> bindDeviceWithShop(AccountContext c, qint64 shopId);

    // The shared end: current shop, shift, stored shop, configuration, "/main".
    static QCoro::Task<bool> enterShop(AccountContext c, ShopInfoModel shop, qint64 shopId, Road road);
    static QCoro::Task<bool> updateUserCurrentShopId(AccountContext c, qint64 shopId, Road road);
    static QCoro::Task<bool> createHandoverRecord(AccountContext c, qint64 shopId, Road road);

    // The overlay, toasts and lifetime of a page; the page adds where it goes next.
    static AccountContext contextOf(BaseWidget* page);

    // Ends a session that never reached "/main", as a logout does: the logout request goes
    // out with the token while the back office is reachable, then the login is wiped.
    static void endSession();
};
