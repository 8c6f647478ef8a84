#include "routes/user/HandOverChains.h"

#include "common/Global.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/account/LoginPage.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/Navigator.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/PettyCashService.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "utils/NumberUtil.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace {

std::function<bool()>& retailCheck()
{
    static std::function<bool()> f;
    return f;
}

std::function<bool()>& stockCheck()
{
    static std::function<bool()> f;
    return f;
}

std::function<QStringList()>& retailGoods()
{
    static std::function<QStringList()> f;
    return f;
}

void toast(const HandOverContext& c, const QString& text)
{
    if (c.toast)
        c.toast(text);
}

bool amountSwitchOn(const HandOverContext& c)
{
    if (c.amountSwitch)
        return c.amountSwitch();
    const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
    return config && config->pettyCashSwitch;
}

QCoro::Task<std::optional<bool>> askAmount(const HandOverContext& c, qint64 id, std::function<void(double)> saved)
{
    if (c.amountDialog)
        co_return co_await c.amountDialog(id, std::move(saved));
    co_return co_await PettyCashService::getInstance().showHandOverAmountDialog(id, std::move(saved));
}

// One request with the overlay around it; a failure is toasted unless `quiet`.
template <class Request>
QCoro::Task<HandOverOutcome> step(const HandOverContext& c, Request request, bool quiet = false)
{
    c.loading.showLoading();
    HandOverOutcome o = co_await request();
    c.loading.hideLoading();
    if (!o.ok && !quiet)
        toast(c, o.error.messageText());
    co_return o;
}

// "Order number: 1702 · Americano ×2, Latte ×1": a parked order and its goods (add-ons are
// part of their lines).
QString parkedOrderLine(const HangOrderInfo& order)
{
    QStringList goods;
    for (const HangOrderGoodsInfo& line : order.detail.value_or(std::vector<HangOrderGoodsInfo>{})) {
        if (line.commodityExtraType == 2 || !line.commodityName)
            continue;
        goods << punctuation::times(
            *line.commodityName,
            NumberUtil::formatDoubleNumber(line.commodityNumber.value_or(0.0), 3, false).value_or(QStringLiteral("0")));
    }
    const QString number = punctuation::captioned(Messages::text("str_dingdanhao"), order.orderId.value_or(QString()));
    return goods.isEmpty() ? number : number + QStringLiteral(" · ") + goods.join(punctuation::listSeparator());
}

// The end of a login deletes the user's parked orders but those of a sale whose payment is not
// confirmed (kept until it is), and the unbind leaves the till's cart behind: the cashier hears
// what goes and what stays, order by order, and may stop here. True when nothing goes or stays,
// or the cashier goes on.
QCoro::Task<bool> confirmDrops(const HandOverContext& c, bool cartGoods)
{
    QStringList drops;
    if (cartGoods) {
        drops << Messages::text("str_drop_cart_goods");
        // Named as the cart shows them, so the cashier knows which sale goes.
        if (const QStringList goods = retailGoods() ? retailGoods()() : QStringList(); !goods.isEmpty())
            drops << QStringLiteral("\u00B7 ") + goods.join(punctuation::comma());
    }
    QStringList deleted;
    QStringList kept;
    for (const HangOrderInfo& order :
         HangOrderService().queryOrdersByUserId(Global::getUserId(), Global::getShopId())) {
        (handover::keptAtLogout(order.orderId.value_or(QString())) ? kept : deleted) << parkedOrderLine(order);
    }
    if (!deleted.isEmpty())
        drops << punctuation::captioned(Messages::text("str_drop_parked_orders"), QString::number(deleted.size()))
              << deleted;
    if (!kept.isEmpty())
        drops << punctuation::captioned(Messages::text("str_keep_parked_orders"), QString::number(kept.size())) << kept;
    if (drops.isEmpty() || !c.ask)
        co_return true;
    drops << Messages::text("str_drop_go_on");
    const QString question = drops.join(QLatin1Char('\n'));
    co_return co_await c.ask(question);
}

void finishLocally(const HandOverContext& c, bool signOffLost = false)
{
    handover::clearLocalUser();
    if (c.toLogin)
        c.toLogin();
    // The sign-off never reached the server, so the shift is still open there; the cashier
    // hears it on the login page.
    if (signOffLost)
        toast(c, Messages::text("str_jjbwjldfwq"));
}

} // namespace

HandOverContext handOverContextOf(BaseWidget* page)
{
    const QPointer<BaseWidget> self(page);
    HandOverContext c;
    c.loading = page->loadingProxy();
    c.toast = [self](const QString& text) { ToastMan::show(text, self); };
    c.ask = [self](QString question) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await CommonDialogHandler::confirm(self, question);
    };
    c.toLogin = [root = QPointer<Navigator>(Navigator::rootOf(page))] {
        if (root)
            root->pushAndRemoveUntil(new LoginPage);
    };
    return c;
}

void WorkBenchHandOver::setRetailCartGoods(std::function<QStringList()> goods)
{
    retailGoods() = std::move(goods);
}

void WorkBenchHandOver::setCartChecks(std::function<bool()> retailHasGoods, std::function<bool()> stockHasGoods)
{
    // Each cart installs its own check; an empty one leaves the other cart's in place.
    if (retailHasGoods)
        retailCheck() = std::move(retailHasGoods);
    if (stockHasGoods)
        stockCheck() = std::move(stockHasGoods);
}

QCoro::Task<> WorkBenchHandOver::logout(HandOverContext c, Hooks h)
{
    const auto retail = h.retailCartHasGoods ? h.retailCartHasGoods : retailCheck();
    const auto stock = h.stockCartHasGoods ? h.stockCartHasGoods : stockCheck();
    if (retail && retail()) {
        toast(c, Messages::text("str_czwjsddbnjjb"));
        co_return;
    }
    if (stock && stock()) {
        toast(c, Messages::text("str_czwrkspbnjjb"));
        co_return;
    }
    if (h.confirm && !co_await h.confirm())
        co_return;
    if (!co_await confirmDrops(c, false))
        co_return;
    handover::openCashDrawer();
    // The amount saved here, for the ticket when the record read again does not carry it.
    auto saved = std::make_shared<std::optional<double>>();
    if (amountSwitchOn(c)) {
        const auto record = h.record ? h.record() : std::nullopt;
        const qint64 id = record && record->id ? *record->id : 0;
        std::function<void(double)> keep = [saved](double amount) { *saved = amount; };
        const std::optional<bool> result = co_await askAmount(c, id, keep);
        if (!result)
            co_return;
        // Saved: read the record again so the ticket carries the saved amount.
        if (*result && h.requery)
            co_await h.requery();
    }
    std::function<std::optional<HandOverInfoModel>()> record;
    if (h.record)
        record = [read = h.record, saved] {
            std::optional<HandOverInfoModel> r = read();
            if (r && *saved && !r->handoverAmount)
                r->handoverAmount = **saved;
            return r;
        };
    co_await handoverLogout(std::move(c), record);
}

QCoro::Task<> WorkBenchHandOver::handoverLogout(HandOverContext c,
                                                std::function<std::optional<HandOverInfoModel>()> record)
{
    // A failed sign-off is shown; the logout is still sent.
    const HandOverOutcome signOff = co_await step(c, [] { return handover::signOff(); });
    const HandOverOutcome out = co_await step(c, [] { return handover::logout(); });
    if (out.ok) {
        if (const auto r = record ? record() : std::nullopt)
            handover::printTicket(*r);
    }
    finishLocally(c, signOff.unanswered());
}

QCoro::Task<> CommonLogoutAndUnbindService::run(HandOverContext c, bool needUnBindShop, bool printTicket)
{
    // The phone-number change has changed the login name already: its logout is not a choice.
    if (needUnBindShop) {
        const bool cartGoods = retailCheck() && retailCheck()();
        if (!co_await confirmDrops(c, cartGoods))
            co_return;
    }
    const HandOverOutcome query = co_await step(
        c, [] { return handover::queryRecord(); }, true);
    if (!query.ok) {
        if (query.unauthorized()) {
            finishLocally(c);
        } else {
            toast(c, query.error.messageText());
        }
        co_return;
    }
    auto record = std::make_shared<std::optional<HandOverInfoModel>>(handover::readRecord(query));

    handover::openCashDrawer();
    if (amountSwitchOn(c)) {
        const qint64 id = *record && (*record)->id ? *(*record)->id : 0;
        // Named, not a temporary inside the co_await: the record must outlive the dialog.
        std::function<void(double)> saved = [record](double amount) {
            if (*record)
                (*record)->handoverAmount = amount;
        };
        const std::optional<bool> result = co_await askAmount(c, id, saved);
        if (!result)
            co_return;
    }
    if (needUnBindShop) {
        const HandOverOutcome unbind = co_await step(c, [] { return handover::unbind(); });
        if (!unbind.ok)
            co_return;
    }
    // From here on the session ends locally whatever the server answers.
    const HandOverOutcome signOff = co_await step(c, [] { return handover::signOff(); });
    const HandOverOutcome out = co_await step(c, [] { return handover::logout(); });
    if (out.ok && printTicket && *record)
        handover::printTicket(**record);
    finishLocally(c, signOff.unanswered());
}
