// The list of payments not confirmed, reached from the orders tab: what it shows of each
// attempt of this shop, how it follows the attempts, and what a Look up does with each answer
// of the back office.
#include "OrderFixture.h"

#include "common/Constant.h"
#include "common/RequestParams.h"
#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "routes/common/PostAttempts.h"
#include "routes/common/dialog/UnknownAttemptsDialog.h"
#include "routes/common/goods/OrderCommonHandler.h"
#include "routes/order/page/OrderPage.h"
#include "support/CutTextProbe.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"
#include "widgets/SizeAdapter.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using postattempts::Attempt;
using postattempts::Kind;

// An attempt of kind that went out at createTime for amountCents and was not answered.
Attempt unanswered(Kind kind, const QString& saleKey, const char* createTime, qint64 amountCents)
{
    Attempt a;
    a.kind = kind;
    // The id is built from the kind and the creation time, so two attempts of one kind need
    // different times to be kept apart.
    a.id = postattempts::idOf(kind, QString::fromLatin1(createTime));
    a.path = QStringLiteral("OrderOffline/save");
    a.saleKey = saleKey;
    // The body carries the amount in whole units and the attempt carries it in cents: 4132 goes
    // out as 41.32.
    a.body = Json{{"createTime", createTime}, {"paidAmount", double(amountCents) / 100.0}, {"orderType", 1}};
    // Some tests pass 0 here for kinds whose shown amount is taken from elsewhere, such as the
    // body.
    a.amountCents = amountCents;
    a.payWay = 1;
    return a;
}

// Attempts are held by postattempts and not by the page or the dialog, so the fixture clears them
// on both sides of each test. The helpers open the list through the orders tab and read its rows
// back as plain text.
class UnknownAttemptsList : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        postattempts::forgetAll();
        // Gives the orders tab an empty list of orders. A Look up asks at the same path, which is
        // why the test of its answers replaces this one.
        ok("GET", "OrderOffline/appList", Json{{"totalPages", 1}, {"content", Json::array()}});
    }
    void TearDown() override
    {
        postattempts::forgetAll();
        // A test's finisher may refer to that test's local variables, so it is replaced by an
        // empty one before they could be used again.
        postattempts::setFinisher(Kind::sale, {});
        OrderTest::TearDown();
    }

    // Holding an attempt means that it is on its way; only marking it unknown puts it on the list.
    // With unknown set to false it stays at the first step.
    static void keep(Attempt a, bool unknown = true)
    {
        // Copied first, because the attempt is moved away on the next line and its id is still
        // needed.
        const QString id = a.id;
        postattempts::hold(std::move(a));
        if (unknown)
            postattempts::markUnknown(id);
    }

    // Looked up anew at each call, as the button exists only once an orders page is on nav. Before
    // that the result is null.
    QPushButton* listButton() { return nav.findChild<QPushButton*>(QStringLiteral("unknownAttemptsButton")); }

    // Pushes a new orders page each time, so it is meant for the first opening; a test that
    // reopens the list clicks the button itself.
    UnknownAttemptsDialog* openList()
    {
        nav.push(new OrderPage);
        QPushButton* button = nullptr;
        // The predicate also stores the button it found. The result of the wait is not used: a
        // button that never came is still null and makes the function return null, which the
        // caller asserts on.
        testutil::waitUntil([&] { return (button = listButton()) && button->isVisible(); });
        if (!button)
            return nullptr;
        click(button);
        return waitForDialog<UnknownAttemptsDialog>();
    }

    // Each row's texts: head, detail, amount, then "lookUp" or "booked".
    QList<QStringList> shownRows(UnknownAttemptsDialog* list)
    {
        QList<QStringList> out;
        for (QWidget* row : list->findChildren<QWidget*>(QStringLiteral("unknownAttemptRow"))) {
            // A row taken off the list may still be a child of the dialog for a while, so only
            // visible ones count.
            if (!row->isVisibleTo(list))
                continue;
            QStringList texts;
            for (const char* name : {"unknownAttemptHead", "unknownAttemptDetail", "unknownAttemptAmount"})
                texts << row->findChild<QLabel*>(QString::fromLatin1(name))->text();
            // The state is told by the Look up control alone: a row that no longer offers it is
            // read as booked.
            texts << (row->findChild<QWidget*>(QStringLiteral("unknownAttemptLookUp")) ? QStringLiteral("lookUp")
                                                                                       : QStringLiteral("booked"));
            out << texts;
        }
        return out;
    }

    // Rows carry their attempt's id as a property, so the right one is found wherever it stands.
    // The result is null when the row is gone and also when it is booked.
    QWidget* lookUpOf(UnknownAttemptsDialog* list, const QString& id)
    {
        for (QWidget* row : list->findChildren<QWidget*>(QStringLiteral("unknownAttemptRow")))
            if (row->isVisibleTo(list) && row->property("attemptId").toString() == id)
                return row->findChild<QWidget*>(QStringLiteral("unknownAttemptLookUp"));
        return nullptr;
    }
};

TEST_F(UnknownAttemptsList, ShowsTheShopsUnknownAttemptsOldestFirstAndFollowsThem)
{
    // The later attempt is held first, so the expected order shows sorting by time and not by
    // arrival.
    Attempt table = unanswered(Kind::sale, postattempts::tableSale(QStringLiteral("P88")), "2026-12-15 09:20:00", 8800);
    table.place = QStringLiteral("A05");
    table.member = QStringLiteral("Chen Jia 139****9000");
    // A way other than the default 1, so the two rows cannot pass with each other's payment text.
    table.payWay = 4;
    keep(table);
    keep(unanswered(Kind::sale, postattempts::cartSale(QStringLiteral("c1")), "2026-12-15 09:10:00", 4132));
    // On its way still, and another shop's: neither is listed here.
    keep(unanswered(Kind::refund, postattempts::visitSale(QStringLiteral("v1")), "2026-12-15 09:15:00", 2200), false);
    Attempt elsewhere
        = unanswered(Kind::recharge, postattempts::visitSale(QStringLiteral("v2")), "2026-12-15 09:00:00", 10000);
    // Everything else about it would qualify for the list, and its time would even put it first.
    elsewhere.shopId = kShopId + 1;
    keep(elsewhere);

    UnknownAttemptsDialog* list = openList();
    ASSERT_NE(list, nullptr);
    // Of the four attempts held, two count, and the button agrees with the rows.
    EXPECT_EQ(listButton()->text(), Messages::text(QStringLiteral("str_unknown_attempts_button"), {"2"}));
    const QString cash = OrderCommonHandler::getPayWay(1, std::nullopt);
    const QString way4 = OrderCommonHandler::getPayWay(4, std::nullopt);
    // The detail line joins the way, the place and the member. A cart sale has no table, so it
    // names the cart in that position. The amounts come from cents: 4132 gives 41.32.
    const QList<QStringList> expected{
        {text("str_unknown_attempts_kind_sale") + " · 2026-12-15 09:10:00",
         cash + " · " + text("str_unknown_attempts_cart"), Constant::rmb_sysbol() + "41.32", "lookUp"},
        {text("str_unknown_attempts_kind_table") + " · 2026-12-15 09:20:00", way4 + " · A05 · Chen Jia 139****9000",
         Constant::rmb_sysbol() + "88.00", "lookUp"}};
    EXPECT_EQ(shownRows(list), expected);

    // The refund on its way goes unanswered: the list and the count follow.
    postattempts::markUnknown(postattempts::idOf(Kind::refund, QStringLiteral("2026-12-15 09:15:00")));
    // The open dialog follows without being reopened. At 09:15 the refund takes its place between
    // the other two, hence index 1.
    EXPECT_TRUE(testutil::waitUntil([&] { return shownRows(list).size() == 3; }));
    EXPECT_EQ(shownRows(list).at(1).at(0), text("str_unknown_attempts_kind_refund") + " · 2026-12-15 09:15:00");
    EXPECT_EQ(listButton()->text(), Messages::text(QStringLiteral("str_unknown_attempts_button"), {"3"}));

    // Settled elsewhere (its own answer came): it leaves; with none left the button goes.
    postattempts::end(table.id);
    // Ending the table's sale leaves the cart sale and the refund.
    EXPECT_TRUE(testutil::waitUntil([&] { return shownRows(list).size() == 2; }));
    postattempts::forgetAll();
    // The dialog stays open with nothing left in it and shows its empty text, while the button
    // behind it disappears.
    EXPECT_TRUE(testutil::waitUntil([&] { return shownRows(list).isEmpty(); }));
    EXPECT_TRUE(list->findChild<QLabel*>(QStringLiteral("unknownAttemptsEmpty"))->isVisible());
    EXPECT_FALSE(listButton()->isVisible());
}

// Runs one attempt through four answers. Only an answer that speaks about the order may settle it;
// a failure says nothing about whether the sale was booked.
TEST_F(UnknownAttemptsList, ALookUpSettlesTheAttemptOnlyByWhatTheBackOfficeSays)
{
    const char* const time = "2026-12-15 09:10:00";
    // What the list of orders returns. Its time and amount are the attempt's own, which lets the
    // two be matched.
    const Json row{{"id", 501}, {"createTime", time}, {"paidAmount", 41.32}, {"orderNo", "XS501"}};
    // The full order, asked for by its id. It repeats the time and the amount and names this till
    // through macNo.
    const Json info{{"id", 501},       {"createTime", time}, {"paidAmount", 41.32}, {"macNo", requestparams::macNo()},
                    {"isOrder", true}, {"orderType", 1},     {"payWay", 1},         {"orderNo", "XS501"}};
    // Puts a new answer in place of the last one. The reply is captured by value because the
    // handler is called long after this lambda has returned.
    const auto answerList = [this](BackOfficeStub::Reply reply) {
        stub.on("GET", "OrderOffline/appList", [reply](const BackOfficeStub::Request&) { return reply; });
    };
    // stays means that the attempt is still held afterwards, and booked that its row remains on
    // screen without a Look up.
    struct Case {
        const char* name;
        BackOfficeStub::Reply list;
        const char* toast;
        bool stays;
        bool booked;
    };
    // The order of the cases matters. The first two leave the attempt held for the next, the third
    // removes it and the loop holds it again, and booked comes last because its row stays in the
    // list.
    const std::vector<Case> cases{
        {"no answer", BackOfficeStub::Reply::raw("busy", 500), "str_unknown_attempts_still_unknown", true, false},
        {"login expired", BackOfficeStub::Reply::json(Json{{"code", 401}, {"msg", "login expired"}}),
         "str_unknown_attempts_log_in_again", true, false},
        {"absent", BackOfficeStub::Reply::envelope(Json{{"totalPages", 1}, {"content", Json::array()}}, 0),
         "str_unknown_attempts_not_booked", false, false},
        {"booked", BackOfficeStub::Reply::envelope(Json{{"totalPages", 1}, {"content", Json::array({row})}}, 0),
         "str_unknown_attempts_found_booked", false, true},
    };
    ok("GET", "OrderOffline/info", info);
    // Records every run of the finisher as id=order number, so the end of the test can tell how
    // often it ran and with which order.
    std::vector<QString> finished;
    postattempts::setFinisher(
        Kind::sale, [&finished](Attempt a, postattempts::LookUp found, QWidget*) -> QCoro::Task<QString> {
            finished.push_back(a.id + QLatin1Char('=') + QString::fromStdString(found.order.value("orderNo", "")));
            co_return QString();
        });
    const Attempt sale = unanswered(Kind::sale, postattempts::cartSale(QStringLiteral("c1")), time, 4132);
    keep(sale);
    UnknownAttemptsDialog* list = openList();
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerList(c.list);
        // Without this a message from an earlier case could end the wait too soon.
        toasts.clear();
        click(lookUpOf(list, sale.id));
        ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text(c.toast)); }))
            << toasts.join('|').toStdString();
        // Checked only after the message has come, when the answer has been dealt with.
        EXPECT_EQ(postattempts::find(sale.id).has_value(), c.stays);
        const QList<QStringList> rows = shownRows(list);
        // A booked sale is no longer held but still has its row, so both outcomes leave one row
        // and only its last text differs.
        if (c.stays || c.booked) {
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0].last(), c.booked ? "booked" : "lookUp");
        } else {
            EXPECT_TRUE(rows.isEmpty());
            keep(sale); // held again for the next case
        }
    }
    // The finisher ran once, for the booked case only, and was given the order the back office
    // returned. The absent sale did not reach it.
    EXPECT_EQ(finished, std::vector<QString>{sale.id + "=XS501"});
    EXPECT_TRUE(postattempts::unknownHere().empty());
}

// Goes through three languages at two window sizes, six rounds in all, and checks each time that
// no text in the dialog or on the button is cut off.
TEST_F(UnknownAttemptsList, ReadsWholeInEachLanguageOnALargeAndASmallScreen)
{
    // A long place and name and a six-digit amount, to fill the row's width.
    Attempt table
        = unanswered(Kind::sale, postattempts::tableSale(QStringLiteral("P88")), "2026-12-15 09:20:00", 128800);
    table.place = QStringLiteral("Terrace 12");
    table.member = QStringLiteral("Nurul Aisyah 139****9000");
    table.payWay = 4;
    keep(table);
    keep(unanswered(Kind::stockIn, postattempts::visitSale(QStringLiteral("s1")), "2026-12-15 09:10:00", 4132));
    const QLocale before = Messages::locale();
    // The language and the window size are global. Restoring them in a destructor also covers the
    // early return of a failed ASSERT.
    struct Back {
        QLocale locale;
        ~Back()
        {
            Messages::setLocale(locale);
            SizeAdapter::setWindowSize(QSizeF(1920, 1080));
        }
    } back{before};
    UnknownAttemptsDialog* list = nullptr;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Malay),
                                  QLocale(QLocale::Chinese, QLocale::China)}) {
        Messages::setLocale(locale);
        for (const QSize size : {QSize(1440, 900), QSize(1024, 768)}) {
            nav.resize(size);
            SizeAdapter::setWindowSize(QSizeF(size));
            // The dialog of the last round is closed so that each round checks one built in its
            // own language and size.
            if (list)
                list->closeWith();
            // Without this wait the search for the new dialog could find the old one, which would
            // then be destroyed during the checks.
            testutil::waitUntil([&] { return !nav.findChild<UnknownAttemptsDialog*>(); });
            list = nullptr;
            // Only the first round has to push the orders page. Later ones find its button still
            // there and use it, so pages do not pile up on nav.
            if (!listButton()) {
                list = openList();
            } else {
                click(listButton());
                list = waitForDialog<UnknownAttemptsDialog>();
            }
            ASSERT_NE(list, nullptr);
            const QString where = locale.name() + QLatin1Char(' ') + QString::number(size.width());
            ASSERT_TRUE(testutil::waitUntil([&] { return shownRows(list).size() == 2; })) << where.toStdString();
            // Gives the layout time to settle. The result is not used, since the next line repeats
            // the check and describes what is cut.
            testutil::waitUntil([&] { return cuttext::findWhole(list).isEmpty(); });
            EXPECT_TRUE(cuttext::findWhole(list).isEmpty())
                << where.toStdString() << "\n"
                << cuttext::describe(cuttext::findWhole(list)).toStdString();
            // The probe looks at the whole header around the button; only cuts in the button
            // itself count here.
            QList<cuttext::Cut> header;
            for (const cuttext::Cut& c : cuttext::find(listButton()->parentWidget()))
                if (c.widget.contains(QLatin1String("unknownAttemptsButton")))
                    header << c;
            EXPECT_TRUE(header.isEmpty()) << where.toStdString() << "\n" << cuttext::describe(header).toStdString();
            screenshot(&nav, QStringLiteral("unknown-attempts-%1-%2.png").arg(locale.name()).arg(size.width()));
        }
    }
}

// Each row says what it is, whatever its kind: its goods by name and count or the order it is
// for, what it books (money, or pieces for a deposit or a pick-up, which carry none) and its
// member's phone masked at any length; the stored attempts keep no full phone number.
TEST_F(UnknownAttemptsList, EachRowNamesItsGoodsOrOrderItsAmountAndAMaskedPhone)
{
    const QString sep = punctuation::listSeparator();
    // Stands between a name and its count, as in Americano ×2.
    const QString x = QStringLiteral(" \u00D7");
    const auto money = [](const char* amount) { return Constant::rmb_sysbol() + QString::fromLatin1(amount); };
    struct Case {
        const char* name;
        Attempt attempt;
        QString goods; // empty: no goods line
        QString amount;
        QString memberShown; // part of the detail line; empty: none
        // Has a default, so cases that do not look at the payment way can leave it out.
        QString way = {}; // the detail line's start; empty: not looked at
    };
    Attempt sale = unanswered(Kind::sale, postattempts::cartSale(QStringLiteral("c1")), "2026-12-15 09:01:00", 4132);
    // Counts show without needless zeros: 2 and 1.5, not 2.00 and 1.50.
    sale.body["detailList"]
        = Json::array({Json{{"name", "Americano"}, {"count", 2}}, Json{{"name", "Latte"}, {"count", 1.5}}});
    // The phone stands in the body as well as in the member's text, so both have to be masked
    // before anything is stored.
    sale.body["customerPhone"] = "0123456789";
    sale.member = QStringLiteral("Chen Jia 0123456789");
    Attempt refund
        = unanswered(Kind::refund, postattempts::visitSale(QStringLiteral("r1")), "2026-12-15 09:02:00", 2013);
    refund.path = QStringLiteral("OrderOffline/refund");
    refund.body = Json{{"createTime", "2026-12-15 09:02:00"},
                       {"refundAmount", 20.13},
                       {"originalOrderNo", "TO20261215"},
                       // One of two of each goes back: the row names what it returns.
                       {"detailList",
                        Json::array({Json{{"name", "Americano"}, {"count", 2}, {"refundCount", 1}},
                                     Json{{"name", "Sparkling water"}, {"count", 2}, {"refundCount", 1}}})},
                       // Paid back to the WeChat wallet the sale was paid with: its paper says so too.
                       {"payWay", 2},
                       {"paySoft", 0}};
    // With paySoft 0 in the body the row names the wallet, as getPayWay(2, 0) does. The recharge
    // below has the same payWay without paySoft and gets the general mobile text.
    refund.payWay = 2;
    Attempt deposit = unanswered(Kind::deposit, postattempts::pageSale(Kind::deposit), "2026-12-15 09:03:00", 0);
    // unanswered sets cash by default, but a deposit takes no money and so has no way of payment.
    deposit.payWay.reset();
    // The body holds counts without names, so the amount is 2 + 1 = 3 pieces. The names come from
    // lines in extra, which is JSON text inside a string.
    deposit.body = Json::array({Json{{"inventoryCount", 2}, {"createTime", "2026-12-15 09:03:00"}},
                                Json{{"inventoryCount", 1}, {"createTime", "2026-12-15 09:03:00"}}});
    deposit.extra = Json{{"lines", R"([{"name":"Red wine","number":2},{"name":"Whisky","number":1}])"}};
    // Twelve digits, one more than a mobile number, and still masked to the first three and the
    // last four.
    deposit.member = QStringLiteral("Lee 139001390001");
    // Copied for its member and its missing payment. Kind, sale key, id and time must all be
    // replaced, as with the deposit's id it would not be an attempt of its own.
    Attempt pickup = deposit;
    pickup.kind = Kind::pickup;
    pickup.saleKey = postattempts::pageSale(Kind::pickup);
    pickup.id = postattempts::idOf(Kind::pickup, QStringLiteral("2026-12-15 09:04:00"));
    pickup.time = QStringLiteral("2026-12-15 09:04:00");
    pickup.body = Json::array({Json{{"inventoryCount", 1}, {"createTime", "2026-12-15 09:04:00"}}});
    pickup.extra = Json{{"lines", R"([{"name":"Whisky","number":1}])"}};
    // Five digits are too few to keep seven, so only the last two remain: ****45.
    pickup.member = QStringLiteral("Lee 12345");
    Attempt stockIn = unanswered(Kind::stockIn, postattempts::pageSale(Kind::stockIn), "2026-12-15 09:05:00", 0);
    stockIn.payWay.reset();
    // amountCents is 0 for this one, so the 62.40 expected on its row can only come from
    // totalPrice. Its goods are named by other keys than a sale's, commodityName and qty.
    stockIn.body = Json{{"createTime", "2026-12-15 09:05:00"},
                        {"totalPrice", 62.4},
                        {"list", Json::array({Json{{"commodityName", "Milk"}, {"qty", 12}}})}};
    Attempt placed = unanswered(Kind::placeOrder, QStringLiteral("table:102/place order"), "2026-12-15 09:06:00", 3000);
    placed.payWay.reset();
    placed.place = QStringLiteral("A02");
    // Here the goods are a JSON array in extra, unlike the deposit's text; the body has none.
    placed.extra = Json{{"goods", Json::array({Json{{"name", "Americano"}, {"number", 1}}})}};
    Attempt recharge
        = unanswered(Kind::recharge, postattempts::visitSale(QStringLiteral("v9")), "2026-12-15 09:07:00", 10000);
    recharge.body["customerPhone"] = "13900139000";
    recharge.body["orderType"] = 2;
    // A recharge's line is named after the member's phone, in its body and its goods kept.
    recharge.body["detailList"] = Json::array({Json{{"name", "13900139000"}, {"count", 1}}});
    recharge.extra = Json{{"goods", Json::array({Json{{"name", "13900139000"}, {"number", 1}}})}};
    recharge.member = QStringLiteral("13900139000");
    // Taken by mobile payment, its wallet unknown to the till: named as its paper names it.
    recharge.payWay = 2;
    // An empty goods text means that the row must have no goods line, as for the recharge, whose
    // only line is a phone number.
    const std::vector<Case> cases{
        {"a sale", sale, "Americano" + x + "2" + sep + "Latte" + x + "1.5", money("41.32"), "Chen Jia 012****6789"},
        {"an online order's refund",
         refund,
         punctuation::captioned(text("str_dingdanhao"), QStringLiteral("TO20261215")) + " · Americano" + x + "1" + sep
             + "Sparkling water" + x + "1",
         money("20.13"),
         {},
         OrderCommonHandler::getPayWay(2, 0)},
        {"a deposit", deposit, "Red wine" + x + "2" + sep + "Whisky" + x + "1", Messages::text("str_jian", {"3"}),
         "Lee 139****0001"},
        {"a pick-up", pickup, "Whisky" + x + "1", Messages::text("str_jian", {"1"}), "Lee ****45"},
        {"a stock-in", stockIn, "Milk" + x + "12", money("62.40"), {}},
        {"a table's Place order", placed, "Americano" + x + "1", money("30.00"), {}},
        {"a recharge", recharge, {}, money("100.00"), "139****9000", text("str_shoujizhifu")},
    };
    // All are held before the stored text is read and before the list is opened, so a number
    // missing there was removed by the store and not just hidden by the dialog.
    for (const Case& c : cases)
        keep(c.attempt);
    // What is stored keeps no full phone number: neither the member's text nor the body's.
    const QString stored = SpUtil::getString(PrefKeys::postAttempts).value_or(QString());
    for (const char* phone : {"0123456789", "13900139000", "139001390001", "12345"})
        EXPECT_FALSE(stored.contains(QLatin1String(phone))) << phone;

    UnknownAttemptsDialog* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return shownRows(list).size() == int(cases.size()); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* row = nullptr;
        // Matched by id and not by position, so the order of the rows plays no part here.
        for (QWidget* r : list->findChildren<QWidget*>(QStringLiteral("unknownAttemptRow")))
            if (r->property("attemptId").toString() == c.attempt.id)
                row = r;
        ASSERT_NE(row, nullptr);
        auto* goods = row->findChild<QLabel*>(QStringLiteral("unknownAttemptGoods"));
        // A missing label and an empty one are treated alike.
        EXPECT_EQ(goods ? goods->text() : QString(), c.goods);
        EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("unknownAttemptAmount"))->text(), c.amount);
        const QString detail = row->findChild<QLabel*>(QStringLiteral("unknownAttemptDetail"))->text();
        if (!c.memberShown.isEmpty()) {
            // The member comes last on the detail line, so nothing may follow the masked phone.
            EXPECT_TRUE(detail.endsWith(c.memberShown)) << detail.toStdString();
        }
        // A masked phone leaves at most four digits in a row, as in 139****0001. Five or more
        // would mean that part of a number shows in full. The creation time does not disturb this,
        // since it stands in the head and not in the detail.
        EXPECT_FALSE(QRegularExpression(QStringLiteral("\\d{5,}")).match(detail).hasMatch()) << detail.toStdString();
        if (!c.way.isEmpty()) {
            EXPECT_TRUE(detail.startsWith(c.way)) << detail.toStdString();
        }
    }
}

} // namespace
