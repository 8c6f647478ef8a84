// The stock-in cart, its confirmation and the stock-in page against the stub back office;
// the demo back office's stock records in-process.
#include "cashier/CashierFixture.h"
#include "support/DemoFixture.h"
#include "support/DemoOnStub.h"
#include "support/JsonBuilders.h"
#include "support/OverlayAnswers.h"
#include "support/ScaledIn.h"
#include "support/TimedKeys.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "languagepack/Messages.h"
#include "routes/cashier/common/NumberKeyBoardWidget.h"
#include "routes/cashier/common/QuantityScanCatcher.h"
#include "routes/cashier/common/StockGoodsWeightDialog.h"
#include "routes/cashier/retail/StockCartGoodsItemWidget.h"
#include "routes/base/dialog/ShowAlertDialog.h"
#include "routes/setting/management/StockCartForRetailController.h"
#include "routes/setting/management/StockManagementPage.h"
#include "routes/setting/management/WareHouseDialog.h"
#include "routes/user/HandOverChains.h"
#include "utils/Clock.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/input/CommonRawKeyboardTextField.h"
#include "widgets/input/RawKeyboardTextField.h"
#include "widgets/input/TextFieldController.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

GoodsBean stockGoods(qint64 id, qint64 type, std::optional<double> cost, std::optional<double> number = std::nullopt)
{
    GoodsBean g;
    g.id = id;
    g.name = QStringLiteral("Goods %1").arg(id);
    g.sellPrice = 9.0;
    g.type = type;
    g.commodityCost = cost;
    g.number = number;
    return g;
}

class StockInTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        Messages::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        cart = StockCartForRetailController::instance();
        cart->clean();
        cart->dialogContext = &nav;
    }
    void TearDown() override
    {
        // A held cart lets go once its save is answered.
        if (cart->held()) {
            answerSaves(Answer::Accept);
            sendAgain(true);
        }
        cart->clean();
        cart->dialogContext = nullptr;
        cart->loadingProxy.reset();
        Clock::set({});
        CashierTest::TearDown();
    }

    // Adds goods; answer is what the quantity dialog is given (none closes it). True when the
    // dialog was asked.
    bool addGoods(GoodsBean g, std::optional<double> answer = std::nullopt)
    {
        bool done = false;
        auto run = [](StockCartForRetailController* c, GoodsBean line, bool* finished) -> QCoro::Task<> {
            co_await c->add(std::move(line));
            *finished = true;
        };
        startDetached(run(cart, std::move(g), &done), &nav, QStringLiteral("add"));
        return answerQuantity(done, answer);
    }

    bool answerQuantity(const bool& done, std::optional<double> answer)
    {
        testutil::waitUntil([&] {
            auto* shown = liveDialog<StockGoodsWeightDialog>();
            return done || (shown && shown->isBuildFinish());
        });
        bool asked = false;
        if (StockGoodsWeightDialog* dialog = liveDialog<StockGoodsWeightDialog>()) {
            asked = true;
            if (answer) {
                dialog->textFieldController()->setText(QString::number(*answer));
                dialog->confirm();
            } else {
                dialog->closeWith();
            }
        }
        EXPECT_TRUE(testutil::waitUntil([&] { return done && !liveDialog<StockGoodsWeightDialog>(); }));
        return asked;
    }

    template <class T>
    T* liveDialog()
    {
        for (T* d : nav.findChildren<T*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    // Runs the stock-in button's confirmation and presses button (null: the close icon); then
    // answers, in turn, each send-again question an unanswered save asks.
    void confirmWith(const char* button, const std::vector<bool>& questions = {})
    {
        bool done = false;
        auto run = [](StockCartForRetailController* c, bool* finished) -> QCoro::Task<> {
            co_await c->wareHouseGoods();
            *finished = true;
        };
        startDetached(run(cart, &done), &nav, QStringLiteral("confirm"));
        testutil::waitUntil([&] {
            auto* shown = liveDialog<WareHouseDialog>();
            return done || (shown && shown->isBuildFinish());
        });
        if (WareHouseDialog* dialog = liveDialog<WareHouseDialog>()) {
            if (button)
                dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
            else
                dialog->closeWith();
        }
        for (const bool yes : questions)
            ASSERT_NO_FATAL_FAILURE(answerSendAgain(yes));
        ASSERT_TRUE(testutil::waitUntil([&] { return done; }, 10000));
    }

    // Runs the stock-in button on a held cart and answers its question: send the same again?
    // Then answers each question a save that again gets no answer asks.
    void sendAgain(bool yes, const std::vector<bool>& questions = {})
    {
        bool done = false;
        auto run = [](StockCartForRetailController* c, bool* finished) -> QCoro::Task<> {
            co_await c->wareHouseGoods();
            *finished = true;
        };
        startDetached(run(cart, &done), &nav, QStringLiteral("sendAgain"));
        ASSERT_NO_FATAL_FAILURE(answerSendAgain(yes));
        for (const bool again : questions)
            ASSERT_NO_FATAL_FAILURE(answerSendAgain(again));
        ASSERT_TRUE(testutil::waitUntil([&] { return done; }, 10000));
    }

    // The question that the answer is unknown, shown over the page: it says so and is answered.
    void answerSendAgain(bool yes)
    {
        ASSERT_TRUE(testutil::waitUntil([&] { return liveDialog<ShowAlertDialog>() != nullptr; }, 10000));
        EXPECT_EQ(liveDialog<WareHouseDialog>(), nullptr);
        const QStringList said = answerQuestion(yes ? 1 : 0);
        EXPECT_TRUE(said.contains(text("str_attempt_send_again"))) << said.join('|').toStdString();
    }

    QList<BackOfficeStub::Request> posts() const { return stub.requests(QStringLiteral("CommInventoryRecord/save")); }
    // The posts with a body unlike the one before (the client may send an unanswered post
    // twice on its own).
    QList<BackOfficeStub::Request> bodies() const
    {
        QList<BackOfficeStub::Request> distinct;
        for (const BackOfficeStub::Request& r : posts())
            if (distinct.isEmpty() || distinct.last().body != r.body)
                distinct << r;
        return distinct;
    }

    // TimeOut answers only after the client's limit (a ShortTimeOut must be alive); Gateway
    // is a gateway's 502 page in the back office's place.
    enum class Answer { Drop, TimeOut, Gateway, Refuse, Accept };
    void answerSaves(Answer answer)
    {
        stub.on("POST", "CommInventoryRecord/save", [answer](const BackOfficeStub::Request&) {
            BackOfficeStub::Reply reply = Reply::envelope(nullptr, 0);
            if (answer == Answer::Drop)
                reply.dropConnection = true;
            else if (answer == Answer::TimeOut)
                reply.delayMs = overlayanswers::lateMs();
            else if (answer == Answer::Gateway)
                reply = Reply::raw("<html><body>gateway</body></html>", 502, "text/html");
            else if (answer == Answer::Refuse)
                reply = Reply::json(Json{{"code", 500}, {"msg", "busy"}, {"message", "busy"}});
            return reply;
        });
    }

    StockCartForRetailController* cart = nullptr;
};

TEST_F(StockInTest, LinesAskForQuantityUnlessWeighed)
{
    // Weighed goods with a weight go in at once; without one, or counted goods, ask.
    EXPECT_FALSE(addGoods(stockGoods(1, 2, 1.0, 0.25)));
    EXPECT_TRUE(addGoods(stockGoods(1, 2, 1.0, 0.0)));
    EXPECT_TRUE(addGoods(stockGoods(1, 2, 1.0)));
    EXPECT_TRUE(addGoods(stockGoods(2, 1, 1.0, 4.0)));
    EXPECT_EQ(cart->goodsList.size(), 1u) << "closed dialogs add nothing";

    EXPECT_TRUE(addGoods(stockGoods(2, 1, 1.0, 4.0), 3.0));
    // The same goods twice: two lines, newest first, one kind.
    EXPECT_FALSE(addGoods(stockGoods(1, 2, 1.0, 0.5)));
    ASSERT_EQ(cart->goodsList.size(), 3u);
    EXPECT_EQ(cart->goodsList[0].number, 0.5);
    EXPECT_EQ(cart->goodsList[1].number, 3.0);
    EXPECT_EQ(cart->goodsList[2].number, 0.25);
    EXPECT_EQ(cart->getGoodsType(), 2);
    EXPECT_EQ(cart->getGoodsNumber(), 3.75);
    EXPECT_EQ(cart->goodsList[0].commodityExtraType, 1);
    EXPECT_NE(cart->goodsList[0].addMaterialId, cart->goodsList[1].addMaterialId);

    // The hand-over refuses while lines remain.
    StockCartForRetailController::installHooks();
    HandOverContext context;
    context.toast = [this](const QString& t) { toasts << t; };
    startDetached(WorkBenchHandOver::logout(context, {}), &nav, QStringLiteral("logout"));
    EXPECT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_czwrkspbnjjb")); }));
}

TEST_F(StockInTest, TotalsAndBodyAreExact)
{
    for (int i = 0; i < 3; ++i)
        addGoods(stockGoods(10 + i, 1, 0.10), 1.0);
    GoodsBean withAddOn = stockGoods(20, 1, std::nullopt);
    GoodsBean pearls = stockGoods(21, 1, 0.5, 2.0);
    withAddOn.chargings = std::vector<GoodsBean>{pearls};
    addGoods(withAddOn, 3.0);
    EXPECT_EQ(cart->getTotalBuyAmount(), 1.3); // 0.30 + 0 + 2 x 0.5
    ok("POST", "CommInventoryRecord/save", nullptr);
    confirmWith("wareHouseReview");
    ASSERT_EQ(posts().size(), 1);
    const Json body = posts()[0].json();
    EXPECT_EQ(body["type"], 206);
    EXPECT_EQ(body["status"], 2);
    EXPECT_EQ(body["shopId"], kShopId);
    EXPECT_EQ(body["isHq"], false);
    EXPECT_TRUE(body["orderNumber2"].is_null());
    EXPECT_EQ(body["totalPrice"], 1.3);
    EXPECT_EQ(body["remarks"], Messages::text("str_zsprkc", {"4", "4"}).toStdString());
    ASSERT_EQ(body["list"].size(), 5u);
    // The lines, newest first, then the add-on with its own quantity.
    EXPECT_EQ(body["list"][0]["commodityId"], 20);
    EXPECT_EQ(body["list"][0]["totalPrice"], 0.0);
    EXPECT_EQ(body["list"][4]["commodityId"], 21);
    EXPECT_EQ(body["list"][4]["qty"], 2.0);
    for (const Json& record : body["list"]) {
        EXPECT_EQ(record["aiCount"], 4);
        EXPECT_TRUE(record["id"].is_null());
    }
    EXPECT_EQ(body["macNo"], Global::getDeviceIdWithBase64Encode().toStdString());
    EXPECT_TRUE(toasts.contains(text("str_sptjrkcg")));
    EXPECT_TRUE(cart->isEmpty());
    EXPECT_EQ(cart->version(), 1);

    // Empty: a toast and no request.
    confirmWith(nullptr);
    EXPECT_TRUE(toasts.contains(text("str_qxtjsp")));
    EXPECT_EQ(posts().size(), 1);
}

TEST_F(StockInTest, TheConfirmationShowsTheCostAsMoneyIsShown)
{
    // 2.30 x 0.45 kg is 1.035: 1.04, as the cart's total shows it.
    addGoods(stockGoods(1, 2, 2.3, 0.45));
    bool done = false;
    auto run = [](StockCartForRetailController* c, bool* finished) -> QCoro::Task<> {
        co_await c->wareHouseGoods();
        *finished = true;
    };
    startDetached(run(cart, &done), &nav, QStringLiteral("confirm"));
    ASSERT_TRUE(testutil::waitUntil([&] { return liveDialog<WareHouseDialog>() != nullptr; }));
    const auto* amount = liveDialog<WareHouseDialog>()->findChild<CommonTextLabel*>("wareHouseAmount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), Messages::text(QStringLiteral("str_money"), {QStringLiteral("1.04")}));
    liveDialog<WareHouseDialog>()->closeWith();
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
}

TEST_F(StockInTest, UnansweredPostIsSentAgainUnchanged)
{
    Clock::set([] { return QDateTime(QDate(2030, 6, 1), QTime(9, 0, 0)).toMSecsSinceEpoch(); });
    addGoods(stockGoods(1, 1, 2.0), 1.0);
    answerSaves(Answer::Drop);
    // Close icon and cancel post nothing.
    confirmWith(nullptr);
    confirmWith("wareHouseCancel");
    EXPECT_EQ(posts().size(), 0);

    confirmWith("wareHouseSave", {false});
    sendAgain(true, {false});
    ASSERT_EQ(bodies().size(), 1) << "the same attempt, byte for byte";
    EXPECT_EQ(cart->goodsList.size(), 1u);
    const Json first = posts()[0].json();
    EXPECT_EQ(first["status"], 1);
    EXPECT_EQ(first["createTime"], "2030-06-01 09:00:00");

    // Refused: the next confirmation is a new attempt, though in the same second.
    answerSaves(Answer::Refuse);
    sendAgain(true);
    EXPECT_TRUE(toasts.contains(QStringLiteral("busy")));
    EXPECT_EQ(cart->goodsList.size(), 1u);
    ASSERT_EQ(bodies().size(), 1);
    answerSaves(Answer::Accept);
    confirmWith("wareHouseSave");
    ASSERT_EQ(bodies().size(), 2);
    EXPECT_EQ(QByteArray::fromStdString(posts().last().json()["createTime"].get<std::string>()),
              QByteArray("2030-06-01 09:00:01"));
    EXPECT_TRUE(cart->isEmpty());
}

TEST_F(StockInTest, AHeldStockInBelongsToTheTillAndItsShop)
{
    addGoods(stockGoods(1, 1, 2.0), 1.0);
    answerSaves(Answer::Drop);
    confirmWith("wareHouseSave", {false});
    ASSERT_TRUE(cart->held());
    const QByteArray held = posts().last().body;

    // After a logout another cashier of the shop finds the held line: it is the till's. The
    // cashier in another shop does not.
    logInAs({kUserId + 1, kShopId});
    cart = StockCartForRetailController::instance();
    EXPECT_TRUE(cart->held());
    EXPECT_EQ(cart->goodsList.size(), 1u);
    logInAs({kUserId, kShopId + 1});
    cart = StockCartForRetailController::instance();
    EXPECT_FALSE(cart->held());
    EXPECT_TRUE(cart->isEmpty());

    // Its cashier back in the shop after a restart: a new cart finds the held line and sends
    // it as it was.
    delete StockCartForRetailController::existing();
    logInAs({kUserId, kShopId}, true);
    cart = StockCartForRetailController::instance();
    cart->dialogContext = &nav;
    ASSERT_TRUE(cart->held());
    ASSERT_EQ(cart->goodsList.size(), 1u);
    EXPECT_EQ(cart->goodsList[0].id, 1);
    answerSaves(Answer::Accept);
    sendAgain(true);
    EXPECT_EQ(posts().last().body, held);
    EXPECT_FALSE(cart->held());
    EXPECT_TRUE(cart->isEmpty());
}

TEST_F(StockInTest, AnUnansweredSaveAsksAtOnceAndHoldsTheCartUntilItIsSentAgain)
{
    const overlayanswers::ShortTimeOut shortLimit;
    for (const Answer way : {Answer::Drop, Answer::TimeOut, Answer::Gateway}) {
        SCOPED_TRACE(way == Answer::Drop ? "dropped" : way == Answer::TimeOut ? "timed out" : "gateway");
        stub.clear();
        toasts.clear();
        addGoods(stockGoods(1, 1, 2.0), 1.0);
        answerSaves(way);
        // Asked at once whether to send the same again, with no failure said first.
        confirmWith("wareHouseSave", {false});
        ASSERT_TRUE(cart->keptBody(1).has_value());
        EXPECT_TRUE(toasts.isEmpty()) << toasts.join('|').toStdString();
        // Neither "Review..." nor one more goods nor emptying makes a second record.
        sendAgain(false);
        EXPECT_FALSE(addGoods(stockGoods(2, 1, 2.0), 1.0));
        cart->clean();
        EXPECT_EQ(cart->goodsList.size(), 1u);
        EXPECT_EQ(bodies().size(), 1);
        // The same save sent again is answered: one record, and the cart lets go.
        ASSERT_TRUE(testutil::waitUntil([&] { return stub.pending() == 0; }, overlayanswers::lateMs() + 5000));
        answerSaves(Answer::Accept);
        sendAgain(true);
        EXPECT_EQ(bodies().size(), 1);
        EXPECT_TRUE(cart->isEmpty());
        EXPECT_FALSE(cart->held());
        addGoods(stockGoods(2, 1, 2.0), 1.0);
        EXPECT_EQ(cart->goodsList.size(), 1u);
        cart->clean();
    }
}

class StockPageTest : public StockInTest {
protected:
    void SetUp() override
    {
        StockInTest::SetUp();
        global.setCurrentMenuTabIndex(StockManagementPage::kHomeIndex);
        stub.on("GET", "CommSpCommodity/appList", [this](const BackOfficeStub::Request& r) {
            if (r.query.queryItemValue("barcode") == "1234")
                return Reply::envelope(testutil::page(Json::array({Json{{"id", 5001},
                                                                        {"name", "Fuji apples"},
                                                                        {"barcode", "1234"},
                                                                        {"sellPrice", 6.5},
                                                                        {"commodityCost", 4.0},
                                                                        {"type", 2},
                                                                        {"goodsStatus", 1},
                                                                        {"attribute", attribute}}})),
                                       0);
            return Reply::envelope(testutil::page(Json::array()), 0);
        });
        ok("GET", "CommCategory/list", testutil::page(Json::array()));
        stockPage = new StockManagementPage;
        nav.push(stockPage);
        ASSERT_TRUE(testutil::waitUntil([&] { return stockPage->isBuildFinish(); }));
        field = stockPage->findChild<RawKeyboardTextField*>("stockScanField");
        ASSERT_NE(field, nullptr);
        // The goods pane loads behind its overlay first.
        ASSERT_TRUE(testutil::waitUntil([this] {
            return count("CommSpCommodity/appList") == 1 && stub.pending() == 0 && !OverlaySlot::of(&nav)->isBlocking();
        }));
        testutil::spin();
    }

    // Scans code; answer goes to the quantity dialog if it asks. True when it asked.
    bool scan(const QString& code, std::optional<double> answer = std::nullopt)
    {
        const size_t before = cart->goodsList.size();
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
        testutil::waitUntil([&] { return cart->goodsList.size() > before || liveDialog<StockGoodsWeightDialog>(); });
        if (cart->goodsList.size() > before)
            return false;
        const bool done = true;
        const bool asked = answerQuantity(done, answer);
        if (answer) {
            EXPECT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() > before; }));
        }
        return asked;
    }

    QString label(const char* name) { return stockPage->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

    qint64 attribute = 0;
    StockManagementPage* stockPage = nullptr;
    RawKeyboardTextField* field = nullptr;
};

TEST_F(StockPageTest, ScansFillTheCartAndTotals)
{
    EXPECT_TRUE(label("stockAmount").endsWith(QStringLiteral("¥0.00")));
    // Nothing weighed yet: the total is a count; a weight brings the grams.
    EXPECT_TRUE(label("stockNumber").endsWith(QStringLiteral(" 0")));

    EXPECT_FALSE(scan(QStringLiteral("2201234012505")));
    ASSERT_EQ(cart->goodsList.size(), 1u);
    EXPECT_EQ(cart->goodsList[0].number, 1.25);
    EXPECT_EQ(cart->goodsList[0].fromScanCodeAdd, true);
    EXPECT_TRUE(label("stockNumber").endsWith(QStringLiteral("1.250")));
    EXPECT_TRUE(label("stockAmount").endsWith(QStringLiteral("¥5.00")));
    EXPECT_EQ(stockPage->findChildren<StockCartGoodsItemWidget*>().size(), 1);

    attribute = 4;
    EXPECT_FALSE(scan(QStringLiteral("2201234012505")));
    EXPECT_EQ(cart->goodsList[0].number, 1.0);
    attribute = 0;
    // An 18-digit label gives no weight here: the dialog asks.
    EXPECT_TRUE(scan(QStringLiteral("220123401250012345"), 2.0));
    ASSERT_EQ(cart->goodsList.size(), 3u);
    EXPECT_EQ(cart->goodsList[0].number, 2.0);
    const QWidget* firstRow = stockPage->findChildren<StockCartGoodsItemWidget*>().value(0);
    EXPECT_FALSE(scan(QStringLiteral("2201234000107")));
    EXPECT_TRUE(stockPage->findChildren<StockCartGoodsItemWidget*>().contains(firstRow)) << "rows kept in place";

    // Another menu page: keys are ignored; back on 7 the field has the focus at once.
    global.setCurrentMenuTabIndex(5);
    QTest::keyClicks(field, QStringLiteral("2201234012505"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(testutil::holdsFor([&] { return cart->goodsList.size() == 4u; }, 100));
    global.setCurrentMenuTabIndex(StockManagementPage::kHomeIndex);
    EXPECT_TRUE(field->hasFocus());
}

// A scanner does not wait for the quantity dialog: codes typed into it are no quantity. Each
// is taken after the dialog, in the order scanned, and asks its own quantity where it needs
// one; a quantity typed by a person still goes into the dialog, even right before a scan.
TEST_F(StockPageTest, ScansBehindTheQuantityDialogEachMakeALineInTurn)
{
    const auto dialogShown = [&] {
        StockGoodsWeightDialog* shown = liveDialog<StockGoodsWeightDialog>();
        return shown && shown->isBuildFinish() ? shown : nullptr;
    };
    qint64 time = 1000;
    const auto scanInto = [&time](QWidget* w, const QString& code) { time = timedkeys::scan(w, code, time + 1000); };
    const auto typeInto = [&time](QWidget* w, const QString& keys) {
        time = timedkeys::type(w, keys, time + 1000, timedkeys::kPersonGap);
    };
    // An 18-digit label gives no weight here, a 13-digit one does.
    QTest::keyClicks(field, QStringLiteral("220123401250012345"));
    QTest::keyClick(field, Qt::Key_Return);
    StockGoodsWeightDialog* first = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return (first = dialogShown()) != nullptr; }));
    scanInto(first->textField(), QStringLiteral("2201234012505"));
    scanInto(first->textField(), QStringLiteral("220123401250054321"));
    EXPECT_EQ(first->textFieldController()->text(), QString()) << "a code is no quantity";
    typeInto(first->textField(), QStringLiteral("2"));
    const QPointer<StockGoodsWeightDialog> answered(first);
    first->confirm();

    // The second scan needs no question; the third asks. A quantity typed with its point and a
    // code scanned right after it (a person's key later, longer than a scanner's pause) stay
    // apart: the quantity in the entry, the code taken next.
    StockGoodsWeightDialog* third = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] { return !answered && (third = dialogShown()) != nullptr; }));
    EXPECT_EQ(cart->goodsList.size(), 2u);
    typeInto(third->textField(), QStringLiteral("0.5"));
    EXPECT_EQ(third->textFieldController()->text(), QStringLiteral("0.5"));
    time = timedkeys::scan(third->textField(), QStringLiteral("2201234000107"),
                           time + QuantityScanCatcher::kBurstPauseMs + 1);
    EXPECT_EQ(third->textFieldController()->text(), QStringLiteral("0.5"));
    third->confirm();

    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 4u; })) << toasts.join('|').toStdString();
    std::vector<double> numbers;
    for (const GoodsBean& line : cart->goodsList)
        numbers.push_back(line.number.value_or(0));
    // Newest first.
    EXPECT_EQ(numbers, (std::vector<double>{0.01, 0.5, 1.25, 2.0}));
    EXPECT_EQ(count("CommSpCommodity/appList"), 1 + 4);
    EXPECT_EQ(liveDialog<StockGoodsWeightDialog>(), nullptr);
    EXPECT_FALSE(toasts.contains(text("str_scan_not_taken")));
}

// A person's quantity typed quickly into the quantity box is a quantity, not a code, and the
// person's Enter confirms it: "12" and Enter with its keys 130 ms apart and Enter 45 ms after,
// or 40 ms apart throughout.
TEST_F(StockPageTest, AQuantityTypedQuicklyStaysInTheBox)
{
    struct Pace {
        qint64 gap;
        qint64 enterAfter;
    };
    double entered = 0;
    for (const Pace pace : {Pace{130, 45}, Pace{40, 40}}) {
        SCOPED_TRACE(pace.gap);
        QTest::keyClicks(field, QStringLiteral("220123401250012345"));
        QTest::keyClick(field, Qt::Key_Return);
        StockGoodsWeightDialog* dialog = nullptr;
        ASSERT_TRUE(testutil::waitUntil([&] {
            dialog = liveDialog<StockGoodsWeightDialog>();
            return dialog && dialog->isBuildFinish();
        }));
        const int lookups = count("CommSpCommodity/appList");
        const QPointer<StockGoodsWeightDialog> open(dialog);
        const qint64 last = timedkeys::type(dialog->textField(), QStringLiteral("12"), 1000, pace.gap);
        EXPECT_EQ(dialog->textFieldController()->text(), QStringLiteral("12"));
        timedkeys::type(dialog->textField(), QString(), last + pace.enterAfter, 0, true);
        ASSERT_TRUE(testutil::waitUntil([&] { return open.isNull(); })) << "the Enter confirms";
        entered += 12;
        ASSERT_TRUE(testutil::waitUntil([&] {
            double sum = 0;
            for (const GoodsBean& line : cart->goodsList)
                sum += line.number.value_or(0);
            return sum == entered;
        }));
        EXPECT_TRUE(testutil::holdsFor([&] { return count("CommSpCommodity/appList") == lookups; }, 100))
            << "no code looked up";
    }
    EXPECT_FALSE(toasts.contains(text("str_spbcz")));
}

// The page with two lines and its confirmation, in Chinese and English.
TEST_F(StockPageTest, PageAndConfirmationInChineseAndEnglish)
{
    for (const QLocale& locale :
         {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        Messages::setLocale(locale);
        const QString tag = locale.language() == QLocale::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
        auto* page = new StockManagementPage;
        nav.push(page);
        ASSERT_TRUE(testutil::waitUntil([&] { return page->isBuildFinish(); }));
        cart->clean();
        addGoods(stockGoods(1, 2, 4.0, 1.25));
        addGoods(stockGoods(2, 1, 2.5), 3.0);
        EXPECT_EQ(page->findChildren<StockCartGoodsItemWidget*>().size(), 2);
        EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("stockAmount"))->text().endsWith(QStringLiteral("¥12.50")));
        testutil::spin();
        QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
        nav.grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR "/stock-in-%1.png").arg(tag), "PNG");

        bool done = false;
        auto run = [](StockCartForRetailController* c, bool* finished) -> QCoro::Task<> {
            co_await c->wareHouseGoods();
            *finished = true;
        };
        startDetached(run(cart, &done), &nav, QStringLiteral("confirm"));
        ASSERT_TRUE(testutil::waitUntil([&] {
            auto* shown = liveDialog<WareHouseDialog>();
            return shown && shown->isBuildFinish() && testutil::scaledIn(shown);
        }));
        EXPECT_EQ(liveDialog<WareHouseDialog>()->findChild<QPushButton*>("wareHouseReview")->text(), text("str_shrkd"));
        nav.grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR "/stock-in-confirm-%1.png").arg(tag), "PNG");
        liveDialog<WareHouseDialog>()->closeWith();
        ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
        nav.pop();
    }
}

// The stock-in page on the demo back office behind the loopback stub, whose answer to the
// first save comes only after the till stopped waiting.
class StockTimeOutWalk : public StockInTest {
protected:
    void SetUp() override
    {
        StockInTest::SetUp();
        // The back office knows a record sent again by the till's id and the attempt's time.
        SpUtil::putString("deviceId", QStringLiteral("till-1"));
        ASSERT_NO_FATAL_FAILURE(serveDemoOnStub(stub, demo));
        global.setCurrentMenuTabIndex(StockManagementPage::kHomeIndex);
        stockPage = new StockManagementPage;
        nav.push(stockPage);
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return stockPage->isBuildFinish() && stub.pending() == 0 && !OverlaySlot::of(&nav)->isBlocking(); }));
    }

    // The stock of every shop for a barcode, as the demo keeps it.
    double stockOf(const char* barcode) const
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("barcode"), QString::fromLatin1(barcode));
        const Json data = demo->answer("GET", QStringLiteral("CommSpCommodity/queryInventory"), query, Json(),
                                       SpUtil::getString(QStringLiteral("accessToken")).value_or(QString()).toUtf8())
                              .body["data"];
        double total = 0;
        for (const Json& shop : data)
            total += shop.value("inventoryNum", Json(0)).get<double>();
        return total;
    }

    std::unique_ptr<DemoBackOffice> demo;
    StockManagementPage* stockPage = nullptr;
};

TEST_F(StockTimeOutWalk, ATimedOutStockInAsksAtOnceAndIsBookedOnce)
{
    const overlayanswers::ShortTimeOut shortLimit;
    const double before = stockOf("6901234560077");
    auto* field = stockPage->findChild<RawKeyboardTextField*>("stockScanField");
    QTest::keyClicks(field, QStringLiteral("6901234560077")); // an Americano
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(testutil::waitUntil([&] { return liveDialog<StockGoodsWeightDialog>() != nullptr; }));
    const bool added = true;
    ASSERT_TRUE(answerQuantity(added, 5.0));
    ASSERT_TRUE(testutil::waitUntil([&] { return cart->goodsList.size() == 1; }));

    // The demo books the first save but answers it only after the till's limit.
    DemoBackOffice* server = demo.get();
    int saves = 0;
    stub.on("POST", "CommInventoryRecord/save", [server, &saves](const BackOfficeStub::Request& r) {
        BackOfficeStub::Reply reply = demoReplyTo(server, r);
        if (saves++ == 0)
            reply.delayMs = overlayanswers::lateMs();
        return reply;
    });
    toasts.clear();
    QTest::mouseClick(stockPage->findChild<QWidget*>("stockIn"), Qt::LeftButton);
    WareHouseDialog* confirm = nullptr;
    ASSERT_TRUE(
        testutil::waitUntil([&] { return (confirm = liveDialog<WareHouseDialog>()) && confirm->isBuildFinish(); }));
    confirm->findChild<QPushButton*>("wareHouseReview")->click();
    // The page marks the stock-in whose answer is lost until it is known.
    auto* mark = stockPage->findChild<QLabel*>(QStringLiteral("stockUnknownMark"));
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return mark->isVisible(); }));
    EXPECT_EQ(mark->text(), text("str_stock_in_not_confirmed"));
    // At once: it is not known whether it was booked; nothing else was said before.
    ASSERT_NO_FATAL_FAILURE(answerSendAgain(true));
    EXPECT_FALSE(toasts.contains(text("str_fwqycqshcs"))) << toasts.join('|').toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return toasts.contains(text("str_sptjrkcg")); }))
        << toasts.join('|').toStdString();
    EXPECT_TRUE(cart->isEmpty());
    EXPECT_EQ(bodies().size(), 1) << "the same record sent again";
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.pending() == 0; }, overlayanswers::lateMs() + 5000));
    EXPECT_EQ(stockOf("6901234560077"), before + 5) << "booked once";
    EXPECT_FALSE(mark->isVisible());
}

class DemoStockTest : public DemoFixture { };

TEST_F(DemoStockTest, ReviewedRecordRaisesStockOnce)
{
    auto stockOf = [this](const char* barcode) {
        return get(QStringLiteral("CommSpCommodity/queryInventory"), {{"barcode", QString::fromLatin1(barcode)}})[0]
            .value("inventoryNum", Json(0))
            .get<double>();
    };
    const double before = stockOf("6901234560077");
    Json body{
        {"shopId", 101},   {"type", 206},
        {"status", 2},     {"list", Json::array({Json{{"commodityId", 1001}, {"qty", 5.0}, {"totalPrice", 21.0}}})},
        {"macNo", "bWFj"}, {"createTime", "2030-06-01 09:00:00"}};
    EXPECT_EQ(call("POST", QStringLiteral("CommInventoryRecord/save"), {}, body).body["code"], 0);
    EXPECT_EQ(call("POST", QStringLiteral("CommInventoryRecord/save"), {}, body).body["code"], 0);
    EXPECT_EQ(stockOf("6901234560077"), before + 5) << "a repeat books nothing more";
    body["status"] = 1;
    body["createTime"] = "2025-06-01 09:00:01";
    EXPECT_EQ(call("POST", QStringLiteral("CommInventoryRecord/save"), {}, body).body["code"], 0);
    EXPECT_EQ(stockOf("6901234560077"), before + 5) << "a saved record books nothing";
    body["list"] = Json::array();
    EXPECT_NE(call("POST", QStringLiteral("CommInventoryRecord/save"), {}, body).body["code"], 0);
    // Costs are below prices.
    for (const Json& goods : data["catalogue"]["goods"])
        EXPECT_LT(goods["commodityCost"].get<double>(), goods["sellPrice"].get<double>());
}

} // namespace
