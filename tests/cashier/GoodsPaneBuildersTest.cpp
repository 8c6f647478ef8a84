/*
 * Builds goods-pane widgets and checks what a cashier would see and trigger: label texts, painted
 * pixels, geometry and callbacks. Parts are found by object name, so those names are a contract
 * between the builders and these tests. The scale, the stubbed back office and the member state
 * are shared with the widgets: changing one must show up in a widget that already exists. Tests
 * that click or check visibility first put the widget in a shown window, because position and
 * visibility settle only then.
 */
#include "GoodsPaneFixture.h"

#include "routes/cashier/common/CashierCommonWidget.h"
#include "routes/common/goods/GoodsItemBuilder.h"
#include "routes/common/goods/GoodsSearchKeyBoardWidget.h"
#include "routes/common/goods/GoodsSearchWidgetHandler.h"
#include "widgets/CommonTextLabel.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"

#include <QVBoxLayout>

#include <cmath>

namespace {

QString labelText(QWidget* root, const char* name)
{
    auto* label = root->findChild<CommonTextLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

using GoodsPaneBuilders = GoodsPaneTest;

TEST_F(GoodsPaneBuilders, KeyboardReportsKeysAndDeleteApart)
{
    QStringList keys;
    int deletes = 0;
    // Both callbacks write to the locals above by reference, so those are declared first and
    // outlive the keyboard.
    GoodsSearchKeyBoardWidget keyboard([&](const QString& k) { keys << k; }, [&] { ++deletes; });
    keyboard.resize(900, 400);
    keyboard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&keyboard, 5000 * testutil::patience()));
    EXPECT_EQ(keyboard.bgColor(), QColor(Qt::white));
    EXPECT_EQ(keyboard.keySpacing(), 16);
    EXPECT_EQ(keyboard.rowSpacing(), 24);
    // Delete is clicked while the key list is still empty, which proves it is not also reported as
    // a key; the two keys after it must then leave the delete count at 1.
    click(keyboard.keyOf(GoodsSearchKeyBoardWidget::kDelete));
    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(keys.isEmpty());
    click(keyboard.keyOf("0"));
    click(keyboard.keyOf("Q"));
    EXPECT_EQ(keys, (QStringList{"0", "Q"}));
    EXPECT_EQ(deletes, 1);
    // The delete key is twice a letter key; row 3 is indented by half a key.
    EXPECT_NEAR(keyboard.keyOf("DEL")->width(), 2 * keyboard.keyOf("M")->width(), 3);
    // For a Q 80 pixels wide, A must start 30 to 50 pixels further right. x() counts from the
    // parent widget, so the check needs both keys' parents to start at the same left edge.
    EXPECT_NEAR(keyboard.keyOf("A")->x() - keyboard.keyOf("Q")->x(), keyboard.keyOf("Q")->width() / 2.0, 10);
}

TEST_F(GoodsPaneBuilders, UsedTimeBarLightsBySharpThresholds)
{
    // The pairs sit on both sides of a step. Rounding ratio * 6 up would fail: 0.17 gives 1.02,
    // hence 2, where 1 is expected, and 0.85 gives 5.1, hence 6 instead of 5. Rounding down fails
    // too, since 0.01 must already light one segment. Negative and NaN ratios light none.
    const std::pair<double, int> cases[]
        = {{0, 0}, {0.01, 1}, {0.17, 1}, {0.18, 2}, {0.85, 5}, {0.86, 6}, {1, 6}, {-1, 0}, {std::nan(""), 0}};
    for (const auto& [ratio, lit] : cases) {
        EXPECT_EQ(GoodsSearchWidgetHandler::litSegments(ratio), lit) << ratio;
        std::unique_ptr<QWidget> bar(GoodsSearchWidgetHandler::buildDeskUsedTimeProgressBar(ratio));
        EXPECT_EQ(bar->property("lit").toInt(), lit);
    }
}

TEST_F(GoodsPaneBuilders, TilesShowPricesTotalsAndBadges)
{
    GoodsBean weighed;
    weighed.name = "Fuji apples";
    weighed.barcode = "1234";
    weighed.sellPrice = 12.8;
    weighed.isAiDerection = true;
    // Set before the tile is built, so its first total is 12.80 * 2.5 = 32.00.
    scale.setWeight(2.5);
    GoodsItemBuilder recognition(weighed, {}, {});
    recognition.resize(249, 380);
    EXPECT_EQ(labelText(&recognition, "pricePerKilo"), QStringLiteral("¥12.80/kg"));
    EXPECT_EQ(labelText(&recognition, "recognitionTotal"), QStringLiteral("¥32.00"));
    // Kept as the baseline for the second weight: a label's text can change while a cached picture
    // of the tile stays old, so the pixels are compared as well.
    const QImage at2500g = recognition.grab().toImage();
    scale.setWeight(1.235); // 15.808 exactly
    EXPECT_EQ(labelText(&recognition, "recognitionTotal"), QStringLiteral("¥15.81"));
    EXPECT_NE(recognition.grab().toImage(), at2500g) << "the painted tile follows the scale";
    // A whole price must still show two decimals.
    weighed.sellPrice = 12;
    EXPECT_EQ(GoodsItemBuilder::pricePerKiloText(weighed, false), QStringLiteral("¥12.00/kg"));

    GoodsBean plain;
    plain.name = "Cookies";
    plain.type = GoodsBean::typeCombined;
    GoodsItemBuilder standard(plain, {}, {}, std::nullopt, false);
    EXPECT_EQ(labelText(&standard, "goodsPrice"), QStringLiteral("¥0.00")) << "a missing price shows 0.00";
    EXPECT_EQ(labelText(&standard, "goodsSpec"), QString());
    EXPECT_EQ(standard.findChild<QWidget*>("goodsImage"), nullptr);
    EXPECT_NE(standard.findChild<QWidget*>("combinedBadge"), nullptr);
    plain.type = 1;
    plain.commodityCost = 3.5;
    // sellPrice is still unset here, so 3.50 can only come from commodityCost.
    GoodsItemBuilder stock(plain, {}, {}, true);
    EXPECT_EQ(labelText(&stock, "goodsPrice"), QStringLiteral("¥3.50"));
    EXPECT_NE(stock.findChild<QWidget*>("goodsImage"), nullptr);
    EXPECT_EQ(stock.findChild<QWidget*>("combinedBadge"), nullptr);

    plain.sellPrice = 12.5;
    // Both prices are set now, 12.50 for selling and 3.50 for cost, and the card must pick the
    // selling price.
    std::unique_ptr<QWidget> card(GoodsSearchWidgetHandler::buildGoodsItemWidget(plain, true, {}, {}));
    EXPECT_EQ(labelText(card.get(), "goodsPrice"), QStringLiteral("¥12.50"));
    EXPECT_NE(card->findChild<QWidget*>("choiceFrame"), nullptr);
}

// A tile paints a picture of its look drawn once; a picture that arrives later is drawn in.
TEST_F(GoodsPaneBuilders, TileShowsItsPictureOnceLoaded)
{
    // Registered before the tile exists, so a reply is ready whenever the tile asks for the
    // picture.
    stub.on("GET", "/images/red.png", [](const BackOfficeStub::Request&) { return Reply::png(Qt::red); });
    GoodsBean goods;
    goods.name = "Strawberries";
    goods.resUrl = stub.url("/images/red.png");
    GoodsItemBuilder tile(goods, {}, {});
    tile.resize(460, 160);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile, 5000 * testutil::patience()));
    auto* image = tile.findChild<NetworkImageWidget*>("goodsImage");
    ASSERT_NE(image, nullptr);
    // Loading is asynchronous; a grab before this state could catch the tile without its picture.
    ASSERT_TRUE(testutil::waitUntil([&] { return image->state() == NetworkImageWidget::State::Loaded; }));
    const QImage shown = tile.grab().toImage();
    // The centre is in the coordinates of the image's parent but is used on a grab of the tile, so
    // the two must share an origin.
    const QPoint middle = image->geometry().center();
    EXPECT_EQ(shown.pixelColor(middle), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(middle.x(), 1), QColor(Qt::white)) << "the card around it";
}

TEST_F(GoodsPaneBuilders, OperationTilesBadgesAndSpace)
{
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    int taps = 0;
    QWidget* none = CashierCommonWidget::buildCashierOperationButton(Qt::blue, "images/icon_jifen.png", {}, "a", 0);
    QWidget* twelve = CashierCommonWidget::buildCashierOperationButton(
        Qt::blue, "images/icon_jifen.png", [&] { ++taps; }, "b", 12);
    // A count of 3 with a false last argument: the tile must stay hidden although it has something
    // to report.
    QWidget* hidden
        = CashierCommonWidget::buildCashierOperationButton(Qt::blue, "images/icon_jifen.png", {}, "c", 3, false);
    QWidget* disabled
        = CashierCommonWidget::buildRestaurantOperationButton(std::nullopt, true, "x", "images/icon_yue.png", {}, "d");
    // Adding to the layout makes column the parent, which then deletes the four tiles.
    for (QWidget* w : {none, twelve, hidden, disabled})
        layout->addWidget(w);
    column.resize(300, 600);
    // Showing a parent shows its children except those hidden explicitly, so the isVisible()
    // checks below mean something only after this.
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column, 5000 * testutil::patience()));
    EXPECT_EQ(none->findChild<QWidget*>("operationBadge"), nullptr);
    auto* badge = twelve->findChild<QWidget*>("operationBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->findChild<CommonTextLabel*>()->text(), "12");
    // QRect::right() is the last pixel inside, hence the -1. With a tile 280 wide and a scaled gap
    // of 6, the badge ends at 273 and leaves 274 to 279 free.
    EXPECT_EQ(badge->geometry().right(), twelve->width() - 1 - SizeAdapter::w(6));
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    click(twelve);
    EXPECT_EQ(taps, 1);
}

TEST_F(GoodsPaneBuilders, MemberBarFollowsTheMember)
{
    QStringList opened;
    // Replaces the real dialog with a recorder; the suffix keeps the editable flag, "+" for true
    // and "-" for false.
    CashierCommonWidget::setMemberInfoDialogOpener([&](QWidget*, QString phone, bool editable) -> QCoro::Task<> {
        opened << phone + (editable ? "+" : "-");
        co_return;
    });
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    QWidget* bar = CashierCommonWidget::buildMemberInfoLabel();
    layout->addWidget(bar);
    host.resize(900, 100);
    host.show();
    // The host is already visible, so the bar must be hidden in its own right.
    EXPECT_FALSE(bar->isVisible()) << "no member, no bar";

    // The member without a phone comes first, so a wrongly opened dialog would add an extra entry
    // to the list checked after the loop.
    for (const char* phone : {"", "13900139000"}) {
        stub.on("GET", "EsMember/findByPhone/*", [phone](const BackOfficeStub::Request&) {
            return Reply::envelope({{"id", 77},
                                    {"name", "Mia"},
                                    {"phone", phone},
                                    {"status", 1},
                                    {"point", 12.5},
                                    {"balance", 50},
                                    {"giveBalance", 10.5}},
                                   0);
        });
        member->login(QStringLiteral("13900139000"));
        // Points and balance are the same in both passes, so only the phone tells the new member
        // from the previous one. 12.5 points round up to 13, and the balance adds the gift part:
        // 50 + 10.5 = 60.50.
        ASSERT_TRUE(testutil::waitUntil([&] {
            return member->isMemberLogin() && bar->isVisible() && member->memberInfo()->phone == QString(phone)
                && labelText(bar, "memberPoints") == "13"
                && labelText(bar, "memberBalance") == QStringLiteral("¥60.50");
        })) << labelText(bar, "memberPoints").toStdString()
            << ' ' << labelText(bar, "memberBalance").toStdString();
        // The white texts stand on a coloured ground, not on the white cart pane.
        const QImage drawn = bar->grab().toImage();
        EXPECT_NE(drawn.pixelColor(drawn.width() / 2, 2), QColor(Qt::white));
        click(bar->findChild<CommonTextLabel*>("memberPoints")->parentWidget());
    }
    EXPECT_EQ(opened, QStringList{"13900139000-"}) << "a member without phone opens nothing";

    // Nothing waits after this click, so logging out must take effect at once. The list staying at
    // one entry shows the click does not also count as a tap on the bar.
    click(bar->findChild<QWidget*>("memberLogout"));
    EXPECT_FALSE(member->isMemberLogin());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(opened.size(), 1);
    // The opener is set statically and outlives this test, while the recorder refers to the local
    // list, so it has to be removed here.
    CashierCommonWidget::setMemberInfoDialogOpener({});
}

TEST_F(GoodsPaneBuilders, ShopBlockReadsTheLoggedInNames)
{
    // Only the shop name is stored here; the user name comes from the state the fixture has set
    // up.
    SpUtil::putString("shopName", QStringLiteral("Harbour Street"));
    std::unique_ptr<QWidget> block(CashierCommonWidget::buildShopAndUserInfo());
    EXPECT_EQ(labelText(block.get(), "shopName"), "Harbour Street");
    EXPECT_EQ(labelText(block.get(), "userName"), "Ann");
}

} // namespace
