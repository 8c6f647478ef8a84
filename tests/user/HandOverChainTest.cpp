// The end-of-shift chains against the stub: the order of the requests, the refusals, the
// hand-over amount, the expired-login answers, and the local logout that always follows.
#include "UserTestSupport.h"
#include "common/Global.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/database/DataBaseManager.h"
#include "routes/common/database/hangorder/service/HangOrderService.h"
#include "routes/user/HandOverChains.h"
#include "routes/common/PostAttempts.h"
#include "routes/user/HandOverRequests.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "utils/Clock.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QCoroTask>
#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Reply = BackOfficeStub::Reply;

// These have the form that sent() builds, method, space and path, so the lists in the tests
// compare directly with what the stub received.
const QString kFind = QStringLiteral("GET EsHandover/find");
const QString kUnbind = QStringLiteral("POST EsShopMac/unbundled");
const QString kSignOff = QStringLiteral("PUT EsHandover/updateBySignOutTime");
const QString kLogout = QStringLiteral("POST logout");

// Without an amount the key is left out altogether, not written as null. That is the record of a
// shift whose hand-over amount has not been saved yet.
Json shiftRecord(std::optional<double> handoverAmount = std::nullopt)
{
    Json r{{"id", 41},
           {"signinTime", "2026-12-14 08:00:00"},
           {"orderCount", 3},
           {"orderPaidAmount", 120.5},
           {"cashPayAmount", 60},
           {"pettyCash", 200}};
    if (handoverAmount)
        r["handoverAmount"] = *handoverAmount;
    return r;
}

HandOverInfoModel heldRecord()
{
    return *fromJson<HandOverInfoModel>(shiftRecord());
}

using usertest::text;

// Runs the real chains against a local stub server, a temporary database and the process-wide
// preferences. What the chains do to the outside (tickets, drawer, toasts, dialogs, login page) is
// caught in the members at the end, and a test compares those after each run. A test with several
// cases calls logIn() before each one to start from the same state.
class Chain : public ::testing::Test {
protected:
    // logIn() comes last because it writes parked orders and needs the store open. The failing
    // steps use ASSERT, so a broken setup stops here instead of showing up as odd results in the
    // chain.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(SpUtil::init());
        ASSERT_TRUE(DataBaseManager::getInstance().initStore(dir.path()));
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        // The catch-all accepts any request with code 0 and no data. The answer for the record is
        // registered after it, and the tests count on the later registration winning where two
        // match.
        stub.on("*", "*", [](const BackOfficeStub::Request&) { return Reply::envelope(nullptr, 0); });
        stub.onJson("GET", "EsHandover/find", Json{{"code", 0}, {"data", shiftRecord()}});
        // Both hooks capture this fixture, so they must not outlive it; TearDown() takes them out
        // again.
        handover::setTicketPrinter([this](const HandOverTicketPrintParam& p) { tickets << p; });
        handover::setCashDrawerOpener([this] { ++drawers; });
        WorkBenchHandOver::setCartChecks({}, {});
        logIn();
    }

    // The printer, the drawer opener and the cart checks are held outside the fixture. Leaving
    // them in place would let a later test call into a destroyed object or stop at this test's
    // cart.
    void TearDown() override
    {
        handover::setTicketPrinter(nullptr);
        handover::setCashDrawerOpener(nullptr);
        // Empty checks would leave this test's in place for the next tests of the process.
        WorkBenchHandOver::setCartChecks([] { return false; }, [] { return false; });
        DataBaseManager::getInstance().closeStore();
    }

    // A logged-in cashier (user 7) with a parked order, beside a colleague's parked order.
    void logIn()
    {
        Global::cleanUserCacheData();
        // Parked orders stay in the store from one case to the next. Without these two deletions
        // the second case would find two orders for a user, and the checks for exactly one would
        // fail.
        HangOrderService().deleteOrderByUserId(7, 11);
        HangOrderService().deleteOrderByUserId(8, 11);
        SpUtil::putInt(QStringLiteral("shopId"), 11);
        // The order of the users matters: an order is parked for whoever is the current user, and
        // 7 has to come last so that it is the one left logged in. The shop is set before the loop
        // for the same reason, since orders are looked up by user and shop.
        for (qint64 user : {8, 7}) {
            SpUtil::putInt(QStringLiteral("userId"), user);
            HangOrderCart cart;
            GoodsBean tea;
            tea.id = 1;
            tea.name = QStringLiteral("tea");
            tea.number = 1;
            tea.sellPrice = 3;
            cart.lines = {tea};
            ASSERT_TRUE(HangOrderService().hangOrder(cart));
        }
        SpUtil::putString(QStringLiteral("deviceId"), QStringLiteral("dev-1"));
        SpUtil::putString(QStringLiteral("userName"), QStringLiteral("Lin"));
        SpUtil::putString(QStringLiteral("shopName"), QStringLiteral("Riverside"));
        SpUtil::putString(QStringLiteral("accessToken"), QStringLiteral("tok-1"));
        SpUtil::putBool(QStringLiteral("isLogin"), true);
        SpUtil::putBool(QStringLiteral("pettyCashSubmitStatus"), true);
        // Drops the recorded requests but keeps the registered answers; SetUp() registers the
        // record's answer before calling logIn(), and the tests still receive it. After a loop,
        // the stub therefore holds just the last case's requests.
        stub.clear();
        tickets.clear();
        toasts.clear();
        dialogIds.clear();
        questions.clear();
        drawers = 0;
        logins = 0;
        overlay = 0;
        overlayShown = 0;
        // Starts at the failing value, so expectLoggedOut() passes only if toLogin really ran and
        // found the login flag already cleared.
        loggedInAtLoginPage = true;
    }

    // Built afresh for each run. The lambdas read the fixture's members when they are called,
    // except for the test on answer, which is made here: a test must set answer before it starts
    // the run.
    HandOverContext context()
    {
        HandOverContext c;
        // The first counter goes up and down and must end at 0, which shows that each overlay
        // shown was also hidden. The second only goes up and tells how many were shown.
        c.loading = CommonLoadingProxy([this] { ++overlay, ++overlayShown; }, [this] { --overlay; });
        c.toast = [this](const QString& t) { toasts << t; };
        // Samples the login flag at the moment the login page is asked for. Checking it after the
        // run could not tell whether the wipe came before or after the page.
        c.toLogin = [this] {
            ++logins;
            loggedInAtLoginPage = SpUtil::getBool(QStringLiteral("isLogin"), true).value_or(true);
        };
        c.amountSwitch = [this] { return amountSwitch; };
        if (answer)
            c.ask = [this](QString question) -> QCoro::Task<bool> {
                questions << question;
                co_return *answer;
            };
        // Plays the three ends of the amount dialog: no value for closed without saving, false for
        // a failed save, true for a saved one. Only the last reports an amount, 88.5, through the
        // callback, and does so before the dialog returns.
        c.amountDialog = [this](qint64 id, std::function<void(double)> saved) -> QCoro::Task<std::optional<bool>> {
            dialogIds << id;
            if (dialogResult == true && saved)
                saved(88.5);
            co_return dialogResult;
        };
        return c;
    }

    // Unless the test brings its own record hook, the chain gets the fixture's held record. The
    // hook reads it at the time of the call, so a record replaced by a requery during the run is
    // seen. The call returns only once the chain has finished, so results can be checked straight
    // after it.
    void runWorkbench(WorkBenchHandOver::Hooks hooks = {})
    {
        if (!hooks.record)
            hooks.record = [this] { return held; };
        QCoro::waitFor(WorkBenchHandOver::logout(context(), std::move(hooks)));
    }

    // Takes no hooks: unlike the workbench chain, which is handed its record, the service fetches
    // it with its own find request. That is why kFind leads the expected lists for the service.
    void runService(bool needUnBindShop, bool printTicket)
    {
        QCoro::waitFor(CommonLogoutAndUnbindService::run(context(), needUnBindShop, printTicket));
    }

    // Lists the requests in the order they arrived, without query or body; tests that care about
    // those look at the stub's requests themselves.
    QStringList sent() const
    {
        QStringList out;
        for (const auto& r : stub.requests())
            out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return out;
    }

    // The user is forgotten: no login values, the parked orders gone, colleagues' kept.
    void expectLoggedOut() const
    {
        EXPECT_EQ(logins, 1);
        EXPECT_FALSE(loggedInAtLoginPage) << "the login page came before the wipe";
        EXPECT_FALSE(Global::getUserId().has_value());
        EXPECT_FALSE(Global::getShopId().has_value());
        // The fallback is the opposite of the expected value, so a key that is merely absent does
        // not pass for a stored false. The line below works the same way.
        EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), true), false);
        EXPECT_EQ(SpUtil::getBool(QStringLiteral("pettyCashSubmitStatus"), true), false);
        EXPECT_TRUE(HangOrderService().queryOrdersByUserId(7, 11).empty());
        EXPECT_EQ(HangOrderService().queryOrdersByUserId(8, 11).size(), 1u);
    }

    // The counterpart of expectLoggedOut() for a chain that stopped: no login page, the same user,
    // and the user's one parked order still in the store.
    void expectStillLoggedIn() const
    {
        EXPECT_EQ(logins, 0);
        EXPECT_EQ(Global::getUserId(), 7);
        EXPECT_EQ(SpUtil::getBool(QStringLiteral("isLogin"), false), true);
        EXPECT_EQ(HangOrderService().queryOrdersByUserId(7, 11).size(), 1u);
    }

    QTemporaryDir dir;
    BackOfficeStub stub;
    // The record the workbench page would be holding. A requery hook may overwrite it, so a test
    // with several cases has to put it back itself; logIn() does not.
    std::optional<HandOverInfoModel> held = heldRecord();
    QList<HandOverTicketPrintParam> tickets;
    QStringList toasts;
    QList<qint64> dialogIds;
    bool amountSwitch = false;
    std::optional<bool> dialogResult;
    // The answer to the chain's own questions; none: the context asks nothing.
    std::optional<bool> answer;
    QStringList questions;
    int drawers = 0;
    int logins = 0;
    int overlay = 0;
    int overlayShown = 0;
    bool loggedInAtLoginPage = true;
};

} // namespace

// Neither refusal keeps the cashier logged in. A refused sign-off still leads on to the logout
// request and the ticket, while a refused logout costs the ticket but not the local wipe.
TEST_F(Chain, WorkbenchAlwaysEndsLoggedOutAndPrintsOnlyAfterALogout)
{
    // A refusal shows the server's own message, except for code -1, where a fixed text replaces
    // it: "gone" must not reach the cashier.
    const struct {
        const char* name;
        Reply signOff;
        Reply logout;
        int tickets;
        QStringList toasts;
    } cases[] = {
        {"both succeed", Reply::envelope(nullptr, 0), Reply::envelope(nullptr, 0), 1, {}},
        {"sign-off refused",
         Reply::envelope(nullptr, 500, "Shift closed"),
         Reply::envelope(nullptr, 0),
         1,
         {"Shift closed"}},
        {"sign-off 401",
         Reply::envelope(nullptr, 401, "Login expired"),
         Reply::envelope(nullptr, 0),
         1,
         {"Login expired"}},
        {"sign-off -1", Reply::envelope(nullptr, -1, "gone"), Reply::envelope(nullptr, 0), 1, {text("str_qxyzsb")}},
        {"logout refused", Reply::envelope(nullptr, 0), Reply::envelope(nullptr, 500, "Busy"), 0, {"Busy"}},
        {"logout -1", Reply::envelope(nullptr, 0), Reply::envelope(nullptr, -1, "gone"), 0, {text("str_qxyzsb")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        // Registered again for each row, which replaces the answers of the row before. The lambdas
        // hold the row by reference; the table lives until the end of the test.
        stub.on("PUT", "EsHandover/updateBySignOutTime", [&](const BackOfficeStub::Request&) { return c.signOff; });
        stub.on("POST", "logout", [&](const BackOfficeStub::Request&) { return c.logout; });
        runWorkbench();
        EXPECT_EQ(sent(), (QStringList{kSignOff, kLogout}));
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(drawers, 1);
        EXPECT_EQ(overlay, 0);
        // One overlay for each of the two requests. With the balance of 0 above, both were closed
        // again, also when the request was refused.
        EXPECT_EQ(overlayShown, 2);
        ASSERT_EQ(tickets.size(), c.tickets);
        if (!tickets.isEmpty()) {
            // Names taken before the wipe.
            EXPECT_EQ(tickets[0].shopName, "Riverside");
            EXPECT_EQ(tickets[0].cashierName, "Lin");
            EXPECT_EQ(tickets[0].orderNumber, "3");
        }
        expectLoggedOut();
    }
    const auto signOff = stub.requests(QStringLiteral("EsHandover/updateBySignOutTime"));
    ASSERT_EQ(signOff.size(), 1);
    EXPECT_EQ(signOff[0].query.queryItemValue(QStringLiteral("shopId")), QStringLiteral("11"));
    EXPECT_EQ(signOff[0].query.queryItemValue(QStringLiteral("userId")), QStringLiteral("7"));
    // The device id travels as Base64: "dev-1" becomes "ZGV2LTE=". The closing equals sign may
    // arrive percent-encoded in a query, hence the full decoding before the comparison.
    EXPECT_EQ(signOff[0].query.queryItemValue(QStringLiteral("macNo"), QUrl::FullyDecoded),
              QString::fromLatin1(QByteArray("dev-1").toBase64()));
}

// These stops come before the chain has any effect: no request, no drawer, no ticket, and the
// login and the parked order stay.
TEST_F(Chain, WorkbenchStopsForGoodsInACartOrACancelledQuestion)
{
    // With goods in both carts only the retail text appears, so the retail check is made first and
    // ends the chain. The confirm value of true in the first two rows shows that it is the cart
    // that stops them, not the answer.
    const struct {
        const char* name;
        bool retail;
        bool stock;
        bool confirm;
        QStringList toasts;
    } cases[] = {
        {"both carts", true, true, true, {text("str_czwjsddbnjjb")}},
        {"stock-in cart", false, true, true, {text("str_czwrkspbnjjb")}},
        {"cancelled", false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        // By value: the checks stay installed after this test.
        WorkBenchHandOver::setCartChecks([retail = c.retail] { return retail; }, [stock = c.stock] { return stock; });
        bool asked = false;
        WorkBenchHandOver::Hooks hooks;
        hooks.confirm = [&]() -> QCoro::Task<bool> {
            asked = true;
            co_return c.confirm;
        };
        runWorkbench(hooks);
        EXPECT_EQ(toasts, c.toasts);
        // The question is put only when both carts are empty. A row with a toast was stopped by a
        // cart and must never have reached it.
        EXPECT_EQ(asked, c.toasts.isEmpty());
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_EQ(drawers, 0);
        EXPECT_TRUE(tickets.isEmpty());
        expectStillLoggedIn();
    }
}

// With the switch on, the dialog decides how the chain goes on. Closing it ends the chain with the
// cashier logged in, whereas a failed save does not: the shift is signed off and the ticket says
// 0.00. Only a successful save makes the chain call the requery hook, seen as the find request at
// the head of the list.
TEST_F(Chain, WorkbenchAsksForTheHandOverAmountWhenTheShopWantsIt)
{
    amountSwitch = true;
    const struct {
        const char* name;
        std::optional<bool> result;
        Json requeryAnswer;
        QStringList sent;
        std::optional<QString> ticketAmount;
    } cases[] = {
        {"closed without saving", std::nullopt, nullptr, {}, std::nullopt},
        {"saved", true, Json{{"code", 0}, {"data", shiftRecord(88.5)}}, {kFind, kSignOff, kLogout}, "88.50"},
        // The amount it saved, though the record read again failed to come.
        {"saved, re-query fails", true, Json{{"code", 500}, {"msg", "Later"}}, {kFind, kSignOff, kLogout}, "88.50"},
        // Nothing handed over is recorded: 0.00, never a blank.
        {"saving failed", false, nullptr, {kSignOff, kLogout}, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        // The "saved" row leaves a record with 88.5 in it. Without this reset, the next row would
        // print 88.50 from that old record and prove nothing about a failed requery.
        held = heldRecord();
        dialogResult = c.result;
        // The rows without an answer send no find request, so the answer still registered from an
        // earlier row has no effect on them.
        if (!c.requeryAnswer.is_null())
            stub.onJson("GET", "EsHandover/find", c.requeryAnswer);
        WorkBenchHandOver::Hooks hooks;
        // What the page does: the record is queried again and kept when it came.
        hooks.requery = [this]() -> QCoro::Task<> {
            // On a refusal the held record stays as it was, without a hand-over amount. The 88.50
            // on the ticket can then come only from the dialog's callback.
            const HandOverOutcome o = co_await handover::queryRecord();
            if (o.ok)
                held = handover::readRecord(o);
        };
        runWorkbench(hooks);
        EXPECT_EQ(dialogIds, QList<qint64>{41});
        // Holds for the closed dialog too: the drawer is opened before the dialog, so that the
        // cash can be counted, and the chain may still stop after it.
        EXPECT_EQ(drawers, 1);
        EXPECT_EQ(sent(), c.sent);
        if (c.sent.isEmpty()) {
            expectStillLoggedIn();
            continue;
        }
        ASSERT_EQ(tickets.size(), 1);
        EXPECT_EQ(tickets[0].handoverAmount, c.ticketAmount);
        expectLoggedOut();
    }
}

// A phone change neither unbinds nor prints. An unbind sends its request after the record has come
// and before the sign-off.
TEST_F(Chain, UnbindAndPhoneChangeRunTheirVariants)
{
    // The carts never stop the service.
    WorkBenchHandOver::setCartChecks([] { return true; }, [] { return true; });
    // In the "amount saved" row the record is fetched once and carries no amount, so 88.50 comes
    // from the dialog without a second find. Where nothing was saved, the ticket shows 0.00.
    const struct {
        const char* name;
        bool unbind;
        bool print;
        bool amountSwitch;
        std::optional<bool> result;
        QStringList sent;
        std::optional<QString> ticketAmount; // none: no ticket
    } cases[] = {
        {"phone change", false, false, false, std::nullopt, {kFind, kSignOff, kLogout}, std::nullopt},
        {"unbind", true, true, false, std::nullopt, {kFind, kUnbind, kSignOff, kLogout}, "0.00"},
        {"unbind, amount saved", true, true, true, true, {kFind, kUnbind, kSignOff, kLogout}, "88.50"},
        {"unbind, saving failed", true, true, true, false, {kFind, kUnbind, kSignOff, kLogout}, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        // logIn() resets neither of these two, so each case has to set both or it would run with
        // the values of the one before.
        amountSwitch = c.amountSwitch;
        dialogResult = c.result;
        runService(c.unbind, c.print);
        EXPECT_EQ(sent(), c.sent) << sent().join('|').toStdString();
        EXPECT_TRUE(toasts.isEmpty()) << toasts.join('|').toStdString();
        EXPECT_EQ(drawers, 1);
        EXPECT_EQ(dialogIds, c.amountSwitch ? QList<qint64>{41} : QList<qint64>{});
        EXPECT_EQ(overlay, 0);
        ASSERT_EQ(tickets.size(), c.ticketAmount ? 1 : 0);
        if (c.ticketAmount) {
            // An absent amount turns into an empty string, which matches no row and fails instead
            // of being dereferenced.
            EXPECT_EQ(tickets[0].handoverAmount.value_or(QString()), *c.ticketAmount);
            EXPECT_EQ(tickets[0].cashierName, "Lin");
        }
        expectLoggedOut();
    }
    // The last case's requests.
    const auto unbind = stub.requests(QStringLiteral("EsShopMac/unbundled"));
    ASSERT_EQ(unbind.size(), 1);
    // The body carries the same Base64 form of the device id as the sign-off query does.
    EXPECT_EQ(unbind[0].json(),
              (Json{{"shopId", 11}, {"macNo", QByteArray("dev-1").toBase64().toStdString()}, {"status", 2}}));
    const auto find = stub.requests(QStringLiteral("EsHandover/find"));
    ASSERT_EQ(find.size(), 1);
    EXPECT_EQ(find[0].query.queryItemValue(QStringLiteral("userId")), QStringLiteral("7"));
}

// Which refusal stops the service depends on the step. At the record, 401 logs out at once without
// a word and other codes stop with a toast. A refused unbind stops as well. From the sign-off on,
// nothing stops it: the cashier ends logged out whatever the answer, and only a refused logout
// costs the ticket.
TEST_F(Chain, ServiceStopsOrClearsByTheAnswer)
{
    const auto refuse = [](int code, const char* msg) { return Json{{"code", code}, {"msg", msg}}; };
    const struct {
        const char* name;
        const char* method;
        const char* path;
        Json answer;
        QStringList sent;
        QStringList toasts;
        bool loggedOut;
        int tickets;
        int drawers;
    } cases[] = {
        {"record 401", "GET", "EsHandover/find", refuse(401, "Login expired"), {kFind}, {}, true, 0, 0},
        {"record refused", "GET", "EsHandover/find", refuse(500, "Down"), {kFind}, {"Down"}, false, 0, 0},
        {"record -1", "GET", "EsHandover/find", refuse(-1, "gone"), {kFind}, {text("str_qxyzsb")}, false, 0, 0},
        {"record without data",
         "GET",
         "EsHandover/find",
         Json{{"code", 0}, {"data", nullptr}},
         {kFind, kUnbind, kSignOff, kLogout},
         {},
         true,
         0,
         1},
        {"unbind refused",
         "POST",
         "EsShopMac/unbundled",
         refuse(500, "Bound elsewhere"),
         {kFind, kUnbind},
         {"Bound elsewhere"},
         false,
         0,
         1},
        {"sign-off 401",
         "PUT",
         "EsHandover/updateBySignOutTime",
         refuse(401, "Login expired"),
         {kFind, kUnbind, kSignOff, kLogout},
         {"Login expired"},
         true,
         1,
         1},
        {"sign-off -1",
         "PUT",
         "EsHandover/updateBySignOutTime",
         refuse(-1, "gone"),
         {kFind, kUnbind, kSignOff, kLogout},
         {text("str_qxyzsb")},
         true,
         1,
         1},
        {"logout 401",
         "POST",
         "logout",
         refuse(401, "Login expired"),
         {kFind, kUnbind, kSignOff, kLogout},
         {"Login expired"},
         true,
         0,
         1},
        {"logout refused",
         "POST",
         "logout",
         refuse(500, "Busy"),
         {kFind, kUnbind, kSignOff, kLogout},
         {"Busy"},
         true,
         0,
         1},
    };
    // Each row changes the answer of a single request and leaves the others successful, so the
    // outcome can be put down to that one step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        // Puts the good answers back before the row's own is added. The rows before have left
        // refusals behind, and these later registrations must win over them; the row's refusal has
        // to come last for the same reason.
        stub.onJson("GET", "EsHandover/find", Json{{"code", 0}, {"data", shiftRecord()}});
        for (const char* path : {"EsShopMac/unbundled", "EsHandover/updateBySignOutTime", "logout"})
            stub.onJson("*", path, Json{{"code", 0}, {"data", nullptr}});
        stub.onJson(c.method, c.path, c.answer);
        runService(true, true);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(tickets.size(), c.tickets);
        // Tells where the drawer comes in the service: not yet opened when the record is refused,
        // already open when the unbind is.
        EXPECT_EQ(drawers, c.drawers);
        EXPECT_EQ(overlay, 0);
        if (c.loggedOut)
            expectLoggedOut();
        else
            expectStillLoggedIn();
    }
}

// Before a hand-over or an unbind drops anything, the cashier reads what goes (the parked orders
// counted, the till's cart) and may stop: then nothing is sent, opened or deleted. With nothing
// to drop, or on a phone-number change that has ended the login already, nothing is asked.
TEST_F(Chain, AHandOverOrUnbindSaysWhatItDropsAndACancelKeepsIt)
{
    enum Run { Workbench, Unbind, PhoneChange };
    // Each parked order is named with its goods ("{order}": the cashier's parked tea).
    const QString oneParked = punctuation::captioned(text("str_drop_parked_orders"), QStringLiteral("1")) + "\n{order}";
    // The caption for an order that is kept in spite of the hand-over, used by the unconfirmed
    // sale below.
    const QString oneKept = punctuation::captioned(text("str_keep_parked_orders"), QStringLiteral("1")) + "\n{order}";
    const QString goOn = text("str_drop_go_on");
    // The cart's goods as the retail cart names them.
    WorkBenchHandOver::setRetailCartGoods([] { return QStringList{QStringLiteral("Americano x2")}; });
    const QString cartGoods = text("str_drop_cart_goods") + QStringLiteral("\n\u00B7 Americano x2");
    // The question lists the cart's goods first, then the parked orders, then the closing line. No
    // hand-over row has goods in the cart, because the cart check would stop it before the
    // question. The phone change has both and an answer of false, yet runs to the end, as it asks
    // nothing.
    const struct {
        const char* name;
        Run run;
        bool parked;
        bool cartGoods;
        bool answer;
        QStringList questions;
        QStringList sent;
        // The parked order is the cart of a sale whose payment is not confirmed: it is kept.
        bool unconfirmed = false;
    } cases[] = {
        {"hand-over, cancelled", Workbench, true, false, false, {oneParked + "\n" + goOn}, {}},
        {"hand-over, gone on", Workbench, true, false, true, {oneParked + "\n" + goOn}, {kSignOff, kLogout}},
        {"hand-over, nothing parked", Workbench, false, false, false, {}, {kSignOff, kLogout}},
        {"unbind, cancelled", Unbind, true, true, false, {cartGoods + "\n" + oneParked + "\n" + goOn}, {}},
        {"unbind of an empty cart, gone on",
         Unbind,
         true,
         false,
         true,
         {oneParked + "\n" + goOn},
         {kFind, kUnbind, kSignOff, kLogout}},
        {"unbind, nothing to drop", Unbind, false, false, false, {}, {kFind, kUnbind, kSignOff, kLogout}},
        {"phone change", PhoneChange, true, true, false, {}, {kFind, kSignOff, kLogout}},
        {"hand-over of a parked unconfirmed sale, cancelled",
         Workbench,
         true,
         false,
         false,
         {oneKept + "\n" + goOn},
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn();
        if (!c.parked)
            HangOrderService().deleteOrderByUserId(7, 11);
        // The number of the parked order exists only once logIn() has parked it, so the table
        // holds a "{order}" mark and the real line is filled in for each case. With nothing parked
        // the number stays empty and no expected question uses it.
        const std::vector<HangOrderInfo> parked = HangOrderService().queryOrdersByUserId(7, 11);
        const QString orderNo = parked.empty() ? QString() : parked.front().orderId.value_or(QString());
        const QString order = punctuation::captioned(text("str_dingdanhao"), orderNo) + QStringLiteral(" · ")
            + punctuation::times(QStringLiteral("tea"), QStringLiteral("1"));
        // Attempts are kept outside the fixture. One left from an earlier case could make this
        // case's order count as unconfirmed; the second call below cleans up after the case.
        postattempts::forgetAll();
        if (c.unconfirmed) {
            postattempts::Attempt sale;
            // The key made from the parked order's number ties the attempt to that order. The
            // attempt is held first and then marked as unknown by its id, which is the state that
            // turns "drop" into "keep" in the question.
            sale.saleKey = postattempts::cartSale(orderNo);
            sale.id = postattempts::idOf(sale.kind, QStringLiteral("2026-12-15 09:00:00"), sale.saleKey);
            postattempts::hold(sale);
            postattempts::markUnknown(sale.id);
        }
        QStringList expected = c.questions;
        expected.replaceInStrings(QStringLiteral("{order}"), order);
        // By value: the checks stay installed after this test.
        WorkBenchHandOver::setCartChecks([goods = c.cartGoods] { return goods; }, [] { return false; });
        // Set for each case, also where no question is expected. The context can therefore ask,
        // and an empty list of questions means that the chain chose not to.
        answer = c.answer;
        if (c.run == Workbench)
            runWorkbench();
        else
            runService(c.run == Unbind, false);
        EXPECT_EQ(questions, expected);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_TRUE(toasts.isEmpty()) << toasts.join('|').toStdString();
        postattempts::forgetAll();
        if (c.sent.isEmpty()) {
            // Unlike a closed amount dialog, a cancelled question leaves the drawer shut: it is
            // asked before the drawer opens.
            EXPECT_EQ(drawers, 0);
            expectStillLoggedIn();
        } else {
            expectLoggedOut();
        }
    }
    answer.reset();
    // The checks and the list of goods are shared by the process, so they are put back to an empty
    // till for the tests that follow.
    WorkBenchHandOver::setCartChecks([] { return false; }, [] { return false; });
    WorkBenchHandOver::setRetailCartGoods({});
    Clock::set({});
}
