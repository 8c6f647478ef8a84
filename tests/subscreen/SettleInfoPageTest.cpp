/*
 * Opens the whole customer display in this process and checks what it shows for cart, settlement
 * and language messages. A test opens the display in one orientation, sends envelopes through the
 * fixture's dispatch(), lets the posted events run, then finds widgets by object name to read
 * their text or visibility. Code 901 carries the cart and 902 the settlement. What one message
 * puts on screen stays for the next, so the order of the sends inside a test matters. The picture
 * test also needs the stub HTTP server, because those images are fetched over the network.
 */
#include "SubScreenFixture.h"

#include "routes/base/OverlaySlot.h"
#include "routes/subscreen/page/AdScreenApp.h"
#include "routes/subscreen/page/SettleInfoPage.h"
#include "routes/subscreen/page/VerticalSettleInfoPage.h"
#include "widgets/NetworkImageWidget.h"

#include <QBuffer>
#include <QImage>
#include <QScrollArea>

namespace {

// PNG keeps colours exactly, so a test can read pixel (0, 0) of what the display shows and compare
// it with the colour passed here.
QByteArray pngOf(QRgb colour)
{
    // RGB32 pixels read back with 0xFF as their top byte, so the colours passed in must start with
    // 0xFF to compare equal.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The figures agree with each other: 12.8 x 0.5 = 6.4, 4.5 x 2 = 9.0, and 6.4 + 9.0 = 15.4.
const Json kTwoLines = Json::parse(R"({
  "memberPhone": "13900139000", "point": 120.0,
  "commodities": [
    {"name": "Apples", "price": 12.8, "count": 0.5, "totalPrice": 6.4, "type": 2},
    {"name": "Milk", "price": 4.5, "count": 2.0, "totalPrice": 9.0, "type": 1}
  ],
  "totalAmount": 15.4, "waiterName": "Lily", "cardNumber": "A007"
})");

// The display is made by open() and not in SetUp, because a test picks the orientation and some
// must add stub routes or set the language before the window exists.
class SettleInfoPageTest : public SubScreenTest {
protected:
    // The whole display in the stored orientation, its layout built.
    void open(qint64 direction)
    {
        // The direction goes both into the preferences and into the fake host's answer, before the
        // window is made, so that the two sources can't disagree.
        SpUtil::putInt(PrefKeys::subScreenUiDirection, direction);
        answers.insert(QStringLiteral("subScreenUiDirection"), Json(direction));
        app = std::make_unique<AdScreenApp>();
        app->resize(direction == 0 ? QSize(1920, 1080) : QSize(1080, 1920));
        app->show();
        // Built once the host answers the orientation; the landscape column listens once built.
        ASSERT_TRUE(testutil::waitUntil([&] {
            if (!app->findChild<QWidget*>("AdvertisementPage"))
                return false;
            auto* column = app->findChild<SettleInfoPage*>();
            // On early polls the column may not exist yet, hence the null check. In portrait there
            // is no column to wait for, and the advertisement page alone is enough.
            return direction != 0 || (column && column->isBuildFinish());
        }));
        // Runs what the build itself has posted, so that the first message of a test meets settled
        // widgets.
        ASSERT_TRUE(testutil::deliverPosted());
    }
    // The message reaches its page through the bus; the widgets it puts into shown layouts show
    // a turn later.
    void send(qint64 code, const Json& message)
    {
        ASSERT_TRUE(dispatch(Json{{"code", code}, {"message", message}}).ok);
        // Asks for more than the default delivery: handling the bus event inserts widgets, and
        // showing those is posted work of its own.
        ASSERT_TRUE(testutil::deliverPosted(3));
    }
    // Several widgets may carry the same name, so all are tried, not just the first. isVisible()
    // is false as soon as a parent is hidden, so a child of a hidden layer counts as not shown and
    // the result is null.
    QWidget* visible(const QString& name) const
    {
        for (QWidget* w : app->findChildren<QWidget*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    void TearDown() override
    {
        // The widgets go while the channel and the player factory are still set up; the base
        // TearDown resets both.
        app.reset();
        SubScreenTest::TearDown();
    }

    std::unique_ptr<AdScreenApp> app;
};

// Follows one sale from the welcome through cart and settlement back to the welcome, on a single
// display.
TEST_F(SettleInfoPageTest, CartLinesAmountsAndMemberInLandscape)
{
    open(0);
    EXPECT_NE(visible("welcomeLayer"), nullptr);
    screenshot(app.get(), "landscape_welcome.png");
    send(901, kTwoLines);
    EXPECT_EQ(visible("welcomeLayer"), nullptr);
    ASSERT_NE(visible("cartLayer"), nullptr);
    // Kept for later: these same pointers are compared after the second cart message.
    const auto rows = app->findChildren<QWidget*>("goodsRow");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(labelText(rows[0], "goodsName"), "Apples");
    // The count of the type 2 line is written with three decimals, 0.5 as "0.500", and that of the
    // type 1 line with two, 2.0 as "2.00".
    EXPECT_EQ(labelText(rows[0], "goodsCount"), "0.500");
    EXPECT_EQ(labelText(rows[0], "goodsTotal"), "6.40");
    EXPECT_EQ(labelText(rows[1], "goodsCount"), "2.00");
    // Only the end is compared, because a translated caption stands before the amount in the same
    // label.
    EXPECT_TRUE(labelText(app.get(), "cartTotal").endsWith("¥15.40"));
    // Of the eleven digits 13900139000 the first three and the last four stay, with four stars
    // between them.
    EXPECT_EQ(labelText(app.get(), "cartMemberTop"), "139****9000");
    EXPECT_EQ(labelText(app.get(), "cartMemberBottom"), "Points left: 120");
    EXPECT_TRUE(labelText(app.get(), "waiterName").endsWith("Lily"));
    EXPECT_TRUE(labelText(app.get(), "cardNumber").endsWith("A007"));
    screenshot(app.get(), "landscape_cart.png");

    // One line changed: the rows stay the same widgets.
    Json changed = kTwoLines;
    changed["commodities"][1]["count"] = 3.0;
    // 3 x 4.5 = 13.5 keeps the line consistent. The cart's total is left at 15.4, as only the rows
    // are looked at afterwards.
    changed["commodities"][1]["totalPrice"] = 13.5;
    send(901, changed);
    // Compares pointers, not texts, so rows that were built anew would fail even with the right
    // words. The next check reads through the old rows[1] and relies on this.
    EXPECT_EQ(app->findChildren<QWidget*>("goodsRow"), rows);
    EXPECT_EQ(labelText(rows[1], "goodsCount"), "3.00");

    // Settlement without a member: its bar welcomes, though the cart's member is logged in.
    send(902, Json::parse(R"({"collection": 20, "change": 4.6, "totalAmount": 15.4, "paidAmount": 15.4,
                              "preferential": 0, "payType": 1, "isAdShowSettleView": true})"));
    ASSERT_NE(visible("settleLayer"), nullptr);
    // Amounts are filled up to two decimals: 20 becomes ¥20.00, and the change of 20 - 15.4 = 4.6
    // becomes ¥4.60.
    EXPECT_EQ(labelText(app.get(), "collection"), "¥20.00");
    EXPECT_EQ(labelText(app.get(), "change"), "¥4.60");
    EXPECT_EQ(labelText(app.get(), "paidAmount"), "¥15.40");
    EXPECT_EQ(labelText(app.get(), "payWayName"), "Cash payment");
    EXPECT_NE(visible("payWayIcon"), nullptr);
    EXPECT_EQ(labelText(app.get(), "settleMemberBottom"), "W E L C O M E");
    screenshot(app.get(), "landscape_settlement.png");

    // The closing message hides the settlement; the paid sale's empty cart brings the welcome.
    send(902, Json::parse(R"({"isAdShowSettleView": false})"));
    EXPECT_EQ(visible("settleLayer"), nullptr);
    // An empty object is still a cart message and empties the cart. A null message would post no
    // event and leave the old cart standing.
    send(901, Json::object());
    EXPECT_NE(visible("welcomeLayer"), nullptr);
}

// Sends messages with nearly all fields left out, to pin down what the display does when a field
// is absent.
TEST_F(SettleInfoPageTest, EdgeMessagesOfTheCartAndTheSettlement)
{
    open(0);
    // Only a plate: the cart layer with an empty list.
    send(901, Json{{"cardNumber", "B12"}});
    // A card number alone is enough to replace the welcome; goods are not required.
    EXPECT_NE(visible("cartLayer"), nullptr);
    EXPECT_TRUE(app->findChildren<QWidget*>("goodsRow").isEmpty());
    // A settlement without the show flag stays hidden; pay type 6 has no icon and no name.
    send(902, Json{{"payType", 6}});
    EXPECT_EQ(visible("settleLayer"), nullptr);
    send(902, Json{{"payType", 6}, {"isAdShowSettleView", true}});
    EXPECT_EQ(labelText(app.get(), "payWayName"), "");
    EXPECT_EQ(visible("payWayIcon"), nullptr);
    // A phone of another length is shown whole.
    send(901, Json{{"memberPhone", "12345"}});
    EXPECT_EQ(labelText(app.get(), "cartMemberTop"), "12345");
}

// Goes through the modes on one display, so a message must also clear away what the mode before it
// had put up.
TEST_F(SettleInfoPageTest, PaymentCodeCardsByMode)
{
    open(0);
    send(901, kTwoLines);
    send(902, Json{{"isAdShowSettleView", true}, {"mobilePayType", 1}});
    ASSERT_NE(visible("payCodeCard"), nullptr);
    // Takes the expected words from the message catalogue, as the wording itself is checked in the
    // language test.
    EXPECT_EQ(labelText(app.get(), "payCodeText"), Messages::text("str_qcsfkm"));
    screenshot(app.get(), "landscape_mode1.png");

    send(902, Json{{"isAdShowSettleView", true}, {"mobilePayType", 2}, {"wtPayCodeImageUrl", "https://pay.demo/o/1"}});
    // Searched without regard to visibility, so that a code that was never built and one that is
    // merely hidden fail at different checks.
    auto* qr = app->findChild<QWidget*>("qrCode");
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->isVisible());
    screenshot(app.get(), "landscape_mode2.png");

    // Mode 3 with only the WeChat code: its panel takes the whole card.
    send(902, Json{{"isAdShowSettleView", true}, {"mobilePayType", 3}, {"merchantWechatPayCodeImageUrl", "x"}});
    QWidget* wechat = visible("wechatPanel");
    ASSERT_NE(wechat, nullptr);
    EXPECT_EQ(visible("alipayPanel"), nullptr);
    // A slack of 2 pixels is tiny against half a card, so a panel that still left room for the
    // other one would fail.
    EXPECT_GE(wechat->width(), visible("payCodeCard")->width() - 2);
    screenshot(app.get(), "landscape_mode3.png");

    // Mode 5 dims without a card.
    send(902, Json{{"isAdShowSettleView", true}, {"mobilePayType", 5}});
    EXPECT_NE(visible("payCodeLayer"), nullptr);
    EXPECT_EQ(visible("payCodeCard"), nullptr);
}

// Mode 4 shows a picture fetched from an address. The test lets a slow answer for A (red) race a
// quick one for B (blue), then checks that a change of mode drops the picture and that a failed
// fetch can be repeated.
TEST_F(SettleInfoPageTest, ModeFourShowsOnlyTheCurrentAddresssPicture)
{
    stub.on("GET", "/codes/a.png", [](const BackOfficeStub::Request&) {
        BackOfficeStub::Reply r = BackOfficeStub::Reply::raw(pngOf(0xFFFF0000), 200, "image/png");
        // Holds A's answer back long enough that B's message arrives while A is still on its way.
        r.delayMs = 400;
        return r;
    });
    stub.on("GET", "/codes/b.png", [](const BackOfficeStub::Request&) {
        return BackOfficeStub::Reply::raw(pngOf(0xFF0000FF), 200, "image/png");
    });
    open(0);
    send(901, kTwoLines);
    auto modeFour = [this](const char* path) {
        return Json{
            {"isAdShowSettleView", true}, {"mobilePayType", 4}, {"wtPayCodeImageUrl", stub.url(path).toStdString()}};
    };
    send(902, modeFour("/codes/a.png"));
    // Sent without waiting for A's picture; from here on only B's address is current.
    send(902, modeFour("/codes/b.png"));
    QLabel* picture = nullptr;
    ASSERT_TRUE(testutil::waitUntil([&] {
        // Looked up anew on every poll, because a message may rebuild the card and leave an
        // earlier pointer dangling.
        picture = app->findChild<QLabel*>("fetchedPayCode");
        return picture && !picture->pixmap().isNull();
    }));
    // A's late answer comes and goes: B's picture stays.
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.pending() == 0; }));
    // The stub having nothing left to answer doesn't mean the display has handled A's reply, so
    // the client gets its turns before the colour is judged.
    ASSERT_TRUE(testutil::deliverPosted(2));
    // Watches the colour for 300 ms instead of reading it once, so that a late overwrite by A
    // would be caught.
    EXPECT_TRUE(testutil::holdsFor(
        [&] {
            picture = app->findChild<QLabel*>("fetchedPayCode");
            return picture && picture->pixmap().toImage().pixel(0, 0) == 0xFF0000FF;
        },
        300));
    picture = app->findChild<QLabel*>("fetchedPayCode");
    ASSERT_NE(picture, nullptr);
    // Another mode: no picture is kept for it.
    send(902, Json{{"isAdShowSettleView", true}, {"mobilePayType", 1}});
    // Null means that the label itself is gone, which is stricter than a label without a picture.
    EXPECT_EQ(app->findChild<QLabel*>("fetchedPayCode"), nullptr);
    // No route exists for this address yet, so its fetch fails. The label must come up empty and
    // not show B's blue again.
    send(902, modeFour("/codes/none.png"));
    picture = app->findChild<QLabel*>("fetchedPayCode");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->pixmap().isNull());

    // The same message once the fetch failed fetches the picture again.
    const QString none = stub.url("/codes/none.png");
    // Finds the hidden image widget that does the fetching for the label. isHidden() is true only
    // for a widget that is itself hidden, not for one that merely sits in a hidden parent.
    const auto fetch = [&]() -> NetworkImageWidget* {
        for (auto* w : app->findChildren<NetworkImageWidget*>())
            if (w->isHidden() && w->imageUrl() == none)
                return w;
        return nullptr;
    };
    // The failure has to be seen before the route is added. Otherwise the first fetch could still
    // succeed and the repeat would go untested.
    ASSERT_TRUE(
        testutil::waitUntil([&] { return fetch() && fetch()->state() == NetworkImageWidget::State::Placeholder; }));
    stub.on("GET", "/codes/none.png", [](const BackOfficeStub::Request&) {
        return BackOfficeStub::Reply::raw(pngOf(0xFF00FF00), 200, "image/png");
    });
    // Word for word the message sent before, so a display that skipped unchanged messages would
    // keep its empty label.
    send(902, modeFour("/codes/none.png"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        picture = app->findChild<QLabel*>("fetchedPayCode");
        return picture && !picture->pixmap().isNull();
    }));
    EXPECT_EQ(picture->pixmap().toImage().pixel(0, 0), 0xFF00FF00);
}

// In portrait the cart and the settlement live in an overlay that exists only while the cart has
// content. The test follows it from its absence to its removal.
TEST_F(SettleInfoPageTest, PortraitOverlayFollowsTheCart)
{
    open(1);
    // A settlement while the cart is empty: no overlay to show it.
    send(902, Json{{"isAdShowSettleView", true}, {"payType", 1}});
    EXPECT_EQ(visible("VerticalSettleInfoPage"), nullptr);
    screenshot(app.get(), "portrait_adverts.png");
    send(901, kTwoLines);
    ASSERT_NE(visible("VerticalSettleInfoPage"), nullptr);
    EXPECT_EQ(visible("settleLayer"), nullptr); // a new overlay starts without the settlement
    EXPECT_EQ(labelText(app.get(), "cartMemberTop"), "139****9000");
    screenshot(app.get(), "portrait_cart.png");
    send(902, Json{{"isAdShowSettleView", true}, {"payType", 2}, {"collection", 15.4}, {"paidAmount", 15.4}});
    EXPECT_NE(visible("settleLayer"), nullptr);
    EXPECT_EQ(labelText(app.get(), "payWayName"), "Mobile payment");
    screenshot(app.get(), "portrait_settlement.png");
    // No card for mode 4 in portrait.
    send(902, Json{{"isAdShowSettleView", true}, {"mobilePayType", 4}, {"wtPayCodeImageUrl", "http://127.0.0.1:1/x"}});
    // The layer still dims the display, so mode 4 in portrait looks as mode 5 does in landscape.
    EXPECT_NE(visible("payCodeLayer"), nullptr);
    EXPECT_EQ(visible("payCodeCard"), nullptr);
    send(902, Json{{"isAdShowSettleView", true}, {"mobilePayType", 2}, {"wtPayCodeImageUrl", "https://pay.demo/o/2"}});
    // The same overlay must bring a card back after a mode that had none.
    EXPECT_NE(visible("payCodeCard"), nullptr);
    screenshot(app.get(), "portrait_mode2.png");
    // An empty cart removes the overlay.
    send(901, Json::object());
    // Passes whether the overlay is deleted or only hidden, since visible() returns null for both.
    EXPECT_EQ(visible("VerticalSettleInfoPage"), nullptr);
}

} // namespace

// The language comes through "setLanguage", a host method beside the "dispatchMessage" envelopes.
// The test covers a language set before the window exists, changes on a full display, and an
// argument that is refused.
TEST_F(SettleInfoPageTest, TheDisplaySpeaksTheTillsLanguageFromTheStartAndFollowsIt)
{
    NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
    // The till speaks Malay before the display's first frame.
    ASSERT_TRUE(channel.handleHostCall(QStringLiteral("setLanguage"), Json("ms_MY")).ok);
    open(0);
    // The fixture sets English, so Malay words here can only come from the call made before
    // open().
    EXPECT_EQ(labelText(app.get(), "welcomeText"), "Selamat datang");
    EXPECT_EQ(app->windowTitle(), "Juruwang Korvane");
    send(901, kTwoLines);
    // Cart, settlement and payment card are all up before the loop, so that each label it reads
    // exists.
    send(902, Json::parse(R"({"collection": 20, "change": 4.6, "totalAmount": 15.4, "paidAmount": 15.4,
                              "preferential": 0, "payType": 1, "isAdShowSettleView": true, "mobilePayType": 1})"));

    // Then it changes its language twice: every word the customer reads follows at once.
    struct Case {
        const char* locale;
        const char* welcome;
        const char* header;
        const char* payment;
        const char* total;
        const char* plate;
        const char* payWay;
        const char* payCode;
        const char* title;
    } cases[] = {
        {"ms_MY", "Selamat datang", "Nama produk", "Diterima:", "Jumlah: ¥15.40", "Nombor plat: A007", "Bayaran tunai",
         "Sila tunjukkan kod bayaran", "Juruwang Korvane"},
        {"en_US", "Welcome to visit", "Product Name", "Payment:", "Total: ¥15.40", "Number plate: A007", "Cash payment",
         "Please show the payment code", "Korvane Cashier"},
        {"zh_CN", "欢迎光临", "商品名称", "收款：", "合计：¥15.40", "号码牌：A007", "现金支付", "请出示付款码",
         "Korvane收银"},
    };
    // The first row repeats the language already in use and must change nothing; the other two are
    // real changes.
    for (const Case& c : cases) {
        ASSERT_TRUE(channel.handleHostCall(QStringLiteral("setLanguage"), Json(c.locale)).ok) << c.locale;
        // Read straight after the call, without running the event loop, so the labels must be
        // changed by the time handleHostCall returns. Hidden labels are found too, which is why
        // the welcome can be read beneath the cart.
        EXPECT_EQ(labelText(app.get(), "welcomeText"), QString::fromUtf8(c.welcome)) << c.locale;
        EXPECT_EQ(labelText(app.get(), "str_shangpinmingchen"), QString::fromUtf8(c.header)) << c.locale;
        EXPECT_EQ(labelText(app.get(), "str_shoukuan2"), QString::fromUtf8(c.payment)) << c.locale;
        // Caption and amount share one label, so a language change has to compose it again from
        // the amount already received.
        EXPECT_EQ(labelText(app.get(), "cartTotal"), QString::fromUtf8(c.total)) << c.locale;
        EXPECT_EQ(labelText(app.get(), "cardNumber"), QString::fromUtf8(c.plate)) << c.locale;
        EXPECT_EQ(labelText(app.get(), "payWayName"), QString::fromUtf8(c.payWay)) << c.locale;
        // The payment card is built again in the new words; it shows a turn later.
        QLabel* payCode = nullptr;
        // The assignment inside the condition keeps the label that ended the wait. While the card
        // is not shown, the cast of null gives null and the polling goes on.
        ASSERT_TRUE(testutil::waitUntil([&] { return (payCode = qobject_cast<QLabel*>(visible("payCodeText"))); }))
            << c.locale;
        EXPECT_EQ(payCode->text(), QString::fromUtf8(c.payCode)) << c.locale;
        EXPECT_EQ(app->windowTitle(), QString::fromUtf8(c.title)) << c.locale;
        // The figures stay as they were.
        EXPECT_EQ(labelText(app.get(), "collection"), "¥20.00") << c.locale;
    }
    // A word that names no language changes nothing.
    EXPECT_FALSE(channel.handleHostCall(QStringLiteral("setLanguage"), Json(5)).ok);
    // The number 5 is refused, and the last language of the table, Chinese, stays.
    EXPECT_EQ(labelText(app.get(), "welcomeText"), "欢迎光临");
}
