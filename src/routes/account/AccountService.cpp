/*
 * Takes a terminal from a login, or from a choice in the shop list, to the main page through a
 * chain of server requests. Both roads meet in enterShop, which makes its two server updates
 * before it stores anything locally. The steps are coroutines that get their AccountContext by
 * value, so the callbacks last as long as the step, while the page behind them may vanish during
 * an await. The sequences therefore ask alive() after an await before they take the next step. A
 * failed request is toasted near where it is noticed, and the caller learns only that it must
 * stop.
 */
#include "routes/account/AccountService.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountCacheService.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/ToastMan.h"
#include "routes/common/ManagementService.h"

namespace {

using account::Style;

Style styleOf(AccountService::Road road)
{
    return road == AccountService::Road::Login ? Style::Strict : Style::Lenient;
}

// A context without an alive callback counts as alive, so its sequence is never cut short by this
// test.
bool alive(const AccountContext& c)
{
    return !c.alive || c.alive();
}

void toast(const AccountContext& c, const QString& text)
{
    if (c.toast)
        c.toast(text);
}

// A failed request: its message, unless it only went to the log.
void toastFailure(const AccountContext& c, const RequestOutcome& o)
{
    if (!o.silent)
        toast(c, o.error.messageText());
}

// A failed step that ends the sequence: overlay down, the failure, and the login's own word.
void stopWith(const AccountContext& c, const RequestOutcome& o, AccountService::Road road, const char* loginKey)
{
    c.loading.hideLoading();
    toastFailure(c, o);
    // The request's own message comes first and the login's word second; on the ShopList road
    // loginKey is not used.
    if (road == AccountService::Road::Login)
        toast(c, Messages::text(QString::fromLatin1(loginKey)));
}

// After a step of the shop list's binding: true to go on; a failure takes the overlay down
// and is shown.
bool carriesOn(const AccountContext& c, const RequestOutcome& o)
{
    // A vanished page ends the sequence even when the request succeeded, and its overlay is then
    // left alone.
    if (!alive(c))
        return false;
    if (!o.ok) {
        c.loading.hideLoading();
        toastFailure(c, o);
    }
    return o.ok;
}

void toShopList(const AccountContext& c)
{
    c.loading.hideLoading();
    if (c.toShopList)
        c.toShopList();
}

} // namespace

// The strings are taken by value because the coroutine can suspend and must not depend on the
// caller's copies.
QCoro::Task<LoginAnswer> AccountService::login(QString phone, QString password)
{
    LoginAnswer out;
    out.request = co_await account::login(phone, password);
    if (!out.request.ok)
        co_return out;
    const Json& answer = out.request.data;
    // Without the user or a text token the answer is useless.
    const Json* user = nullptr;
    // Each level is checked before it is indexed, because a const Json must not be indexed with a
    // missing key.
    if (answer.is_object() && answer.contains("userInfo") && answer["userInfo"].is_object()
        && answer["userInfo"].contains("user"))
        user = &answer["userInfo"]["user"];
    std::optional<LoginModel> model = user ? fromJson<LoginModel>(*user) : std::nullopt;
    // User and token are set together or not at all. request.ok stays true when they are missing,
    // so a caller has to test user too before it treats the login as done.
    if (model && answer.contains("token") && answer["token"].is_string()) {
        out.user = std::move(model);
        out.token = QString::fromStdString(answer["token"].get<std::string>());
    }
    co_return out;
}

QString AccountService::initClient(const QStringList& arguments)
{
    const HttpManager::BaseUrlChoice choice = HttpManager::resolveBaseUrl(arguments);
    // A refused address does not stop the start: the client is set up with the url the choice
    // carries, and that same url is returned.
    if (!choice.error.isEmpty())
        qWarning("Refused back-office address: %s", qPrintable(choice.error));
    HttpManager::instance().init(choice.url);
    return choice.url;
}

void AccountService::useStoredToken()
{
    HttpManager::instance().setCookies();
}

QCoro::Task<std::optional<ShopInfoModel>> AccountService::afterLogin(AccountContext c)
{
    c.loading.showLoading();
    const std::optional<BindedShopInfoModel> binding = co_await queryDeviceBindShopInfo(c);
    if (!alive(c))
        co_return std::nullopt;
    // None stands for a failed request, already toasted, as well as for an answer without a
    // binding; both lead to the shop list.
    if (!binding) {
        toShopList(c);
        co_return std::nullopt;
    }
    // The binding's shopId wins over its id: shopId 12 with id 7 gives 12, a missing shopId with
    // id 7 gives 7, and neither gives 0.
    const qint64 boundShopId = binding->shopId ? *binding->shopId : binding->id.value_or(0);
    std::optional<ShopInfoModel> shop = co_await queryShopInfoFromList(c, boundShopId);
    if (!alive(c))
        co_return std::nullopt;
    if (!shop) {
        toShopList(c);
        co_return std::nullopt;
    }
    const qint64 shopId = shop->shopId.value_or(0);
    // The result is dropped, so the shop is returned even when a step of enterShop failed. Only
    // toMain tells that the main page was reached.
    co_await enterShop(c, *shop, shopId, Road::Login);
    co_return shop;
}

QCoro::Task<std::optional<BindedShopInfoModel>> AccountService::queryDeviceBindShopInfo(AccountContext c)
{
    const RequestOutcome o = co_await account::queryBindInfo(Style::Strict);
    if (!o.ok) {
        toastFailure(c, o);
        co_return std::nullopt;
    }
    co_return account::readBinding(o);
}

QCoro::Task<std::optional<ShopInfoModel>> AccountService::queryShopInfoFromList(AccountContext c, qint64 shopId)
{
    const RequestOutcome o = co_await account::queryShopsOfUser();
    if (!o.ok) {
        toastFailure(c, o);
        co_return std::nullopt;
    }
    co_return account::findShop(o.data, shopId);
}

QCoro::Task<bool> AccountService::bindAndEnter(AccountContext c, ShopInfoModel shop)
{
    const qint64 shopId = shop.effectiveShopId().value_or(0);
    c.loading.showLoading();
    const RequestOutcome binding = co_await account::queryBindInfo(Style::Lenient);
    if (!alive(c))
        co_return false;
    bool bound = false;
    if (binding.ok) {
        const std::optional<BindedShopInfoModel> record = binding.record<BindedShopInfoModel>();
        // unbind needs the binding's own id, while shopId is carried along for the bind that
        // follows. With a binding of id 7 and a chosen shop 12, 7 is released and then 12 is
        // bound.
        bound = co_await unbindDeviceWithShop(c, record ? record->id.value_or(0) : 0, shopId);
    } else if (binding.code() == QStringLiteral("1203")) {
        // Bound to no shop: no word about it, straight to the binding.
        bound = co_await bindDeviceWithShop(c, shopId);
    } else {
        // Called for its effects: binding.ok is false here, so it hides the overlay and shows the
        // failure.
        carriesOn(c, binding);
        co_return false;
    }
    // If a request failed, carriesOn has already hidden the overlay and shown the reason.
    if (!bound || !alive(c))
        co_return false;
    co_return co_await enterShop(c, shop, shopId, Road::ShopList);
}

QCoro::Task<bool> AccountService::unbindDeviceWithShop(AccountContext c, qint64 bindingId, qint64 shopId)
{
    const RequestOutcome o = co_await account::unbind(bindingId);
    if (!carriesOn(c, o))
        co_return false;
    co_return co_await bindDeviceWithShop(c, shopId);
}

QCoro::Task<bool> AccountService::bindDeviceWithShop(AccountContext c, qint64 shopId)
{
    const RequestOutcome o = co_await account::bind(shopId);
    co_return carriesOn(c, o);
}

QCoro::Task<bool> AccountService::enterShop(AccountContext c, ShopInfoModel shop, qint64 shopId, Road road)
{
    const bool updated = co_await updateUserCurrentShopId(c, shopId, road);
    if (!updated || !alive(c))
        co_return false;
    const bool opened = co_await createHandoverRecord(c, shopId, road);
    if (!opened || !alive(c))
        co_return false;
    // Stored only after both requests succeeded, so a failed step leaves the previously stored
    // shop in place.
    AccountCacheService::saveShopInfo(shop);
    co_await ManagementService::doQueryCommConfiguration();
    // The page can still vanish here; the shop is then stored and the shift open, but no route is
    // changed.
    if (!alive(c))
        co_return false;
    c.loading.hideLoading();
    if (c.toMain)
        c.toMain();
    co_return true;
}

QCoro::Task<bool> AccountService::updateUserCurrentShopId(AccountContext c, qint64 shopId, Road road)
{
    const RequestOutcome o = co_await account::updateCurrentShop(shopId, styleOf(road));
    // Without a page nothing is shown, yet o.ok is still returned as it is; enterShop makes its
    // own alive check.
    if (!o.ok && alive(c))
        stopWith(c, o, road, "str_dlycgxzhszdpsb");
    co_return o.ok;
}

QCoro::Task<bool> AccountService::createHandoverRecord(AccountContext c, qint64 shopId, Road road)
{
    const RequestOutcome o = co_await account::openShift(shopId, styleOf(road));
    if (!o.ok && alive(c))
        stopWith(c, o, road, "str_dlyccjjjbjlsb");
    co_return o.ok;
}

AccountContext AccountService::contextOf(BaseWidget* page)
{
    // The callbacks hold a guarded pointer, which turns null when the page is deleted, so alive
    // answers false instead of reaching a dead widget.
    QPointer<BaseWidget> self(page);
    AccountContext c;
    c.loading = page->loadingProxy();
    c.toast = [self](const QString& text) { ToastMan::show(text, self); };
    c.alive = [self] { return !self.isNull(); };
    return c;
}

void AccountService::endSession()
{
    // Started before the wipe, so it still carries the token; nobody waits for its answer.
    startDetached(account::logout(), nullptr, QStringLiteral("endSession"));
    Global::cleanUserCacheData();
}
