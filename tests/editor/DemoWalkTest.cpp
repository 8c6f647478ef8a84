// A cashier changes the size, sugar and toppings of the demo milk tea already in the cart,
// with the demo back office answering over loopback.
#include "DemoBackOffice.h"
#include "EditorFixture.h"
#include "models/PageModel.h"
#include "routes/cashier/goods/GoodsEditAfterService.h"
#include "routes/common/goods/GoodsCommonHandler.h"
#include "support/RecordingCart.h"

#include <QFile>
#include <QHostAddress>

namespace {

class DemoWalkTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The design size, so the half-screen panel is as wide as its tiles are laid out for.
        nav.resize(1920, 1080);
        QFile file(QStringLiteral(KORVANE_DEMO_DATA));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Json data = Json::parse(file.readAll().toStdString());
        demo = std::make_unique<DemoBackOffice>(data);
        const auto login
            = demo->answer("POST", QStringLiteral("login"), {},
                           Json{{"username", data["account"]["phone"]}, {"password", data["account"]["password"]}}, {});
        const quint16 port = demo->listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        SpUtil::putString("accessToken", QString::fromStdString(login.body["data"]["token"].get<std::string>()));
        SpUtil::putInt("shopId", 101);
        ASSERT_TRUE(HttpManager::instance().init(QStringLiteral("http://127.0.0.1:%1/prod-api/").arg(port)));
        HttpManager::instance().onRefreshCookies();
    }

    // The goods as the goods list gets it, prepared as a main line.
    GoodsBean listedGoods(qint64 id)
    {
        std::optional<GoodsBean> goods;
        auto fetch = [](qint64 goodsId, std::optional<GoodsBean>* out) -> QCoro::Task<> {
            Json params = Json::object();
            params["ids"] = Json::array({goodsId});
            params["shopId"] = 101;
            const QString path = QStringLiteral("CommSpCommodity/appList");
            const Json page = co_await HttpManager::instance().getAsync(path, params);
            *out = fromJson<GoodsBean>(page["content"][0]);
        };
        (void)fetch(id, &goods);
        EXPECT_TRUE(testutil::waitUntil([&] { return goods.has_value(); }));
        GoodsBean line = goods.value_or(GoodsBean{});
        line.commodityExtraType = 1;
        line.number = 1;
        GoodsCommonHandler::initSingleGoodsInfo(line);
        GoodsCommonHandler::updateCommoditySalePrice(line);
        return line;
    }

    std::unique_ptr<DemoBackOffice> demo;
};

TEST_F(DemoWalkTest, ChangingSizeSugarAndAToppingOfTheMilkTeaRowReplacesTheRow)
{
    RecordingCart cart;
    GoodsBean medium = listedGoods(2001);
    ASSERT_EQ(medium.type, 4);
    medium.addMaterialId = QStringLiteral("row-1");
    cart.goodsList = {medium};

    openPage(medium);
    auto* page = nav.findChild<GoodsInfoPage*>();
    // Loaded: the sizes, then the toppings' goods (taps wait while the loading overlay is up).
    auto loaded = [&] { return !page->mainService()->associatedGoodsMap.empty() && !page->isShowLoading(); };
    ASSERT_TRUE(testutil::waitUntil(loaded));
    ASSERT_NE(find("specTile_0_1"), nullptr);
    tap("specTile_0_1"); // Large
    ASSERT_TRUE(testutil::waitUntil([&] { return page->mainService()->goodsBean().id == 2002 && loaded(); }));
    EXPECT_EQ(labelOf("goodsInfoPriceText"), QStringLiteral("¥18.00"));
    tap("practiceTile_0_1"); // Half sugar
    tap("associatedTile_0_1"); // Cheese foam
    EXPECT_EQ(labelOf("goodsInfoPriceText"), QStringLiteral("¥21.50"));
    tap("goodsInfoConfirm");
    ASSERT_TRUE(testutil::waitUntil([&] { return closed; }));
    ASSERT_TRUE(result.has_value());

    GoodsEditAfterService service(&nav);
    bool done = false;
    auto apply = [](GoodsEditAfterService* s, GoodsBean edited, bool* d) -> QCoro::Task<> {
        co_await s->doEditAfter(std::move(edited));
        *d = true;
    };
    (void)apply(&service, *result, &done);
    ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    ASSERT_EQ(cart.goodsList.size(), 1u);
    const GoodsBean& row = cart.goodsList[0];
    EXPECT_EQ(row.id, 2002);
    EXPECT_EQ(row.spec, QStringLiteral("Large"));
    // Half sugar chosen; the ice keeps its default.
    EXPECT_EQ(GoodsCommonHandler::formatGoodsPracticeListInfoString(row.wayList),
              QStringLiteral("Half sugar, Regular ice"));
    ASSERT_TRUE(row.chargings && row.chargings->size() == 1u);
    EXPECT_EQ(row.chargings->front().id, 2102);
    EXPECT_EQ(cart.removed, std::vector<QString>{QStringLiteral("row-1")});
}

} // namespace
