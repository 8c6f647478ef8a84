/*
 * Drives the customer display's advertisement page against a stubbed list. open() builds the page
 * and waits for its first answer; after that ticks() moves its play time on by hand, refetch()
 * asks for the list again by posting ShopIdChangedEvent, and a VerticalModeController plays the
 * part of the overlay that pauses a video. The tests learn from the page's log lines that an
 * answer has been taken. The last one runs the whole AdScreenApp instead, to check that the access
 * token on file stays untouched.
 */
#include "SubScreenFixture.h"

#include "routes/subscreen/page/AdScreenApp.h"
#include "routes/subscreen/page/AdScreenMainPage.h"
#include "routes/subscreen/page/AdvertisementPage.h"
#include "routes/subscreen/page/VerticalModeController.h"
#include "widgets/NetworkImageWidget.h"

namespace {

// Leaving seconds out omits "adSecond", which is not the same as 0: without the key an item plays
// for five ticks, with 0 it goes at the first. Kind 0 is a picture and 1 a video.
Json advert(qint64 id, const QString& url, qint64 kind = 0, std::optional<double> seconds = std::nullopt)
{
    Json item{{"id", id}, {"resouceUrl", url.toStdString()}, {"resouceType", kind}};
    if (seconds)
        item["adSecond"] = *seconds;
    return item;
}

class AdvertisementPageTest : public SubScreenTest {
protected:
    // The adverts and the host's answers must be set before this call, as the page asks for its
    // list while it opens. A null controller leaves the page without an overlay to pause for.
    void open(VerticalModeController* controller = nullptr)
    {
        window = std::make_unique<QWidget>();
        window->resize(1406, 1080);
        page = new AdvertisementPage(controller, window.get());
        page->resize(window->size());
        window->show();
        ASSERT_TRUE(testutil::waitUntil([this] { return answersTaken() >= 1; }));
    }
    // How many list answers the page has taken (each logs what it made of it).
    int answersTaken() const
    {
        // Counts failed answers as well as good ones. A refusal for want of a shop or a token logs
        // a different line and is not counted, so tests of it wait on logs themselves.
        int n = 0;
        for (const QString& line : logs)
            if (line.startsWith(QStringLiteral("查询广告资源列表请求失败"))
                || line.startsWith(QStringLiteral("查询广告资源数据 ::: ")))
                ++n;
        return n;
    }
    QString shownImage() const
    {
        // Empty stands for anything but a picture from the playlist: a video, the default picture
        // or no items.
        if (!page->showImageResource())
            return QString();
        return page->findChild<NetworkImageWidget*>("advertImage")->imageUrl();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            page->tick();
        // Lets work that the ticks posted run before the caller looks at the page.
        ASSERT_TRUE(testutil::deliverPosted());
    }
    void refetch()
    {
        // Read before the event is posted: the log keeps older answers, so only a higher count
        // proves a new one.
        const int before = answersTaken();
        EventManager::instance().post(ShopIdChangedEvent{});
        ASSERT_TRUE(testutil::waitUntil([&] { return answersTaken() > before; }));
    }
    // The cast is unchecked and holds only while the page's player is a RecordingVideoPlayer.
    RecordingVideoPlayer* player() const { return static_cast<RecordingVideoPlayer*>(page->player()); }
    void TearDown() override
    {
        // The page goes with its window, before the base fixture takes down what it set up.
        window.reset();
        SubScreenTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    AdvertisementPage* page = nullptr;
};

TEST_F(AdvertisementPageTest, FetchesTheShopsListAndPlaysItsItemsForTheirSeconds)
{
    const QString a = stub.url("/a.png"), b = stub.url("/b.png"), c = stub.url("/c.png");
    advertsOf(Json::array({advert(1, a), advert(2, b, 0, 2.5), advert(3, c, 0, 0)}));
    open();
    const BackOfficeStub::Request request = stub.requests("EsAdvert/list").first();
    EXPECT_EQ(request.query.queryItemValue("shopId"), "101");
    EXPECT_EQ(request.query.queryItemValue("page"), "1");
    EXPECT_EQ(request.query.queryItemValue("size"), "100");
    EXPECT_EQ(request.query.queryItemValue("status"), "4");
    EXPECT_EQ(request.headers.value("authorization"), "tok");
    ASSERT_EQ(shownImage(), a);
    ticks(4);
    EXPECT_EQ(shownImage(), a); // no "adSecond": five seconds
    ticks(1);
    EXPECT_EQ(shownImage(), b);
    ticks(2);
    EXPECT_EQ(shownImage(), b);
    ticks(1); // 2.5 moves on at the third tick
    EXPECT_EQ(shownImage(), c);
    ticks(1); // 0 at the first
    EXPECT_EQ(shownImage(), a);
    EXPECT_TRUE(logs.contains(QStringLiteral("设置媒体数据，开始播放 资源类型 = 图片广告")));
}

TEST_F(AdvertisementPageTest, OnlyAChangedSetOfIdsReplacesThePlaylist)
{
    const QString a = stub.url("/a.png"), b = stub.url("/b.png"), c = stub.url("/c.png");
    advertsOf(Json::array({advert(1, a), advert(2, b)}));
    open();
    // Moves to the second item, so that a restarted playlist would show: the next list begins with
    // c, while b means the old one is still running.
    ticks(5);
    ASSERT_EQ(shownImage(), b);
    // The same ids in another order, one with a new picture: unchanged, the old copies play on.
    advertsOf(Json::array({advert(2, c), advert(1, a)}));
    refetch();
    EXPECT_EQ(shownImage(), b);
    EXPECT_TRUE(logs.contains(QStringLiteral("查询广告资源数据 ::: 数据无变更 》》》")));
    // One added: the new list starts from its first item.
    advertsOf(Json::array({advert(2, c), advert(1, a), advert(3, b)}));
    refetch();
    EXPECT_EQ(shownImage(), c);
    // {1, 1} against {1, 2}: unchanged, as both current items find a match.
    advertsOf(Json::array({advert(1, a), advert(1, b)}));
    refetch();
    EXPECT_EQ(shownImage(), a);
    advertsOf(Json::array({advert(1, c), advert(2, b)}));
    refetch();
    // A replaced playlist would show c. The current ids are looked up in the new list, and 1 is
    // there both times; that 2 has no partner among {1, 1} does not count.
    EXPECT_EQ(shownImage(), a);
    // A failed fetch keeps the playlist; an empty one clears it.
    fail("GET", "EsAdvert/list");
    refetch();
    EXPECT_EQ(shownImage(), a);
    advertsOf(Json::array());
    refetch();
    EXPECT_EQ(shownImage(), QString());
}

TEST_F(AdvertisementPageTest, PortraitPausesWhileTheOverlayIsUp)
{
    VerticalModeController controller;
    advertsOf(Json::array({advert(1, stub.url("/clip.mp4"), 1, 3.0), advert(2, stub.url("/a.png"))}));
    open(&controller);
    ASSERT_TRUE(testutil::waitUntil([this] { return player()->state() == AdVideoPlayer::State::started; }));
    EXPECT_EQ(player()->url, stub.url("/clip.mp4"));
    EXPECT_TRUE(page->showVideoResource());
    EXPECT_TRUE(calls.contains(QStringLiteral("getVideoProxyUrl")));
    controller.setValue(true);
    // Checked without a wait: the pause happens within setValue().
    EXPECT_EQ(player()->state(), AdVideoPlayer::State::paused);
    // Ten ticks are well past the clip's three seconds, so a playlist that still counted would
    // have moved on.
    ticks(10);
    EXPECT_TRUE(page->showVideoResource()); // frozen
    controller.setValue(false);
    EXPECT_EQ(player()->state(), AdVideoPlayer::State::started);
    ticks(3);
    EXPECT_EQ(shownImage(), stub.url("/a.png"));
}

TEST_F(AdvertisementPageTest, PortraitStartedBehindACartStaysPausedUntilItEmpties)
{
    VerticalModeController controller;
    controller.setValue(true); // the cart came first
    advertsOf(Json::array({advert(1, stub.url("/clip.mp4"), 1, 3.0), advert(2, stub.url("/a.png"))}));
    open(&controller);
    // Waits for the address, not for the started state, which does not come while the cart is up.
    ASSERT_TRUE(testutil::waitUntil([this] { return player()->url == stub.url("/clip.mp4"); }));
    EXPECT_EQ(player()->state(), AdVideoPlayer::State::paused);
    ticks(10);
    EXPECT_TRUE(page->showVideoResource());
    controller.setValue(false);
    EXPECT_EQ(player()->state(), AdVideoPlayer::State::started);
}

TEST_F(AdvertisementPageTest, NoShopOrNoTokenClearsWithoutARequest)
{
    advertsOf(Json::array({advert(1, stub.url("/a.png")), advert(2, QStringLiteral("ftp://x/b.png"))}));
    open();
    ASSERT_FALSE(shownImage().isEmpty());
    ticks(5); // not http or https: the default picture for its time
    EXPECT_FALSE(page->showImageResource());
    answers.insert(QStringLiteral("getCurrentShopId"), Json(""));
    const int before = count("EsAdvert/list");
    EventManager::instance().post(ShopIdChangedEvent{});
    ASSERT_TRUE(testutil::waitUntil(
        [this] { return logs.contains(QStringLiteral("查询广告资源列表异常 》》》 店铺ID为空")); }));
    EXPECT_EQ(count("EsAdvert/list"), before);
    EXPECT_FALSE(page->showImageResource());
    // With the shop back, the missing token is what stops the next fetch.
    answers.insert(QStringLiteral("getCurrentShopId"), Json("101"));
    answers.insert(QStringLiteral("getAccessToken"), Json(""));
    EventManager::instance().post(ShopIdChangedEvent{});
    ASSERT_TRUE(
        testutil::waitUntil([this] { return logs.contains(QStringLiteral("查询广告资源列表异常 》》》 token为空")); }));
    EXPECT_EQ(count("EsAdvert/list"), before);
}

TEST_F(AdvertisementPageTest, TheDisplayNeverWritesTheCashiersToken)
{
    // Stored "T" and the host answers "": the file keeps "T" and no advertisement is asked for.
    SpUtil::putString(PrefKeys::accessToken, QStringLiteral("T"));
    answers.insert(QStringLiteral("getAccessToken"), Json(""));
    answers.insert(QStringLiteral("subScreenUiDirection"), Json(2));
    // Differs from the host's 2, so reading 2 later proves that the display stored it.
    SpUtil::putInt(PrefKeys::subScreenUiDirection, 0);
    stub.clear();
    {
        // Destroyed at the end of this block, so the app below starts anew with the changed
        // answers.
        AdScreenApp app;
        app.show();
        ASSERT_TRUE(
            testutil::waitUntil([&] { return logs.contains(QStringLiteral("客显屏横竖屏 ::: uiDirection = 2")); }));
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return logs.contains(QStringLiteral("查询广告资源列表异常 》》》 token为空")); }));
        // Means something only after the wait above: before the token was looked at, the count
        // could be 0 as well.
        EXPECT_EQ(count("EsAdvert/list"), 0);
        EXPECT_EQ(SpUtil::getString(PrefKeys::accessToken), QStringLiteral("T"));
        // Orientation 2: portrait, stored, without a cart subscription, so no overlay ever.
        EXPECT_EQ(SpUtil::getInt(PrefKeys::subScreenUiDirection), 2);
        auto* main = app.findChild<AdScreenMainPage*>();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(app.findChild<AdvertisementPage*>(), nullptr);
        ASSERT_TRUE(dispatch(Json{{"code", 901}, {"message", Json{{"cardNumber", "A1"}}}}).ok);
        // Gives the message time to take effect; without it the value could be false simply
        // because nothing had run yet.
        ASSERT_TRUE(testutil::deliverPosted(2));
        EXPECT_FALSE(main->controller()->value());
    }
    // Answer "U": the request carries "U", the file still "T".
    answers.insert(QStringLiteral("getAccessToken"), Json("U"));
    answers.insert(QStringLiteral("subScreenUiDirection"), Json(0));
    AdScreenApp app;
    app.show();
    ASSERT_TRUE(testutil::waitUntil([&] { return count("EsAdvert/list") >= 1; }));
    // The first app sent no list request, so the first one recorded is this app's.
    EXPECT_EQ(stub.requests("EsAdvert/list").first().headers.value("authorization"), "U");
    EXPECT_EQ(SpUtil::getString(PrefKeys::accessToken), QStringLiteral("T"));
    // Neither flag lets the display take the cashier's focus.
    EXPECT_TRUE(app.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(app.testAttribute(Qt::WA_ShowWithoutActivating));
}

} // namespace
