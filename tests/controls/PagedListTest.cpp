// The paged list shared by the member, order and table lists: the overlay over a load that
// asks for it, a failed page's toast and step back, a sign-out answer that only ends the load,
// and an answer to an older reload left out.
#include "http/HttpManager.h"
#include "models/PageModel.h"
#include "routes/base/BaseWidget.h"
#include "routes/base/OverlaySlot.h"
#include "routes/base/PagedList.h"
#include "support/BackOfficeStub.h"
#include "support/TestUtil.h"
#include "utils/Json.h"
#include "utils/SpUtil.h"

#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Reply = BackOfficeStub::Reply;

// Builds the data part of a list answer with consecutive ids: listPage(100, 3, 1) holds 100, 101
// and 102 and says there is one page. totalSizes is the count of this page, not of a whole list.
Json listPage(int from, int count, int pages)
{
    Json content = Json::array();
    for (int i = 0; i < count; ++i)
        content.push_back({{"id", from + i}});
    return Json{{"totalSizes", count}, {"totalPages", pages}, {"content", content}};
}

class PagedListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stub.start());
        ASSERT_TRUE(dir.isValid());
        // The settings path is pointed at the temporary directory before init(), and the stub is
        // started before its base URL is handed to HttpManager.
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride(dir.filePath(QStringLiteral("prefs.ini")));
        ASSERT_TRUE(SpUtil::init());
        ASSERT_TRUE(HttpManager::instance().init(stub.baseUrl()));
        host = new BaseWidget;
        host->resize(800, 600);
        host->show();
        // the overlay waits for the first frame
        ASSERT_TRUE(testutil::waitUntil([this] { return host->isBuildFinish(); }));
        // A toast's text is stored when it appears, so a test can still check it after the overlay
        // has moved on.
        QObject::connect(OverlaySlot::of(host), &OverlaySlot::contentChanged, host, [this](OverlaySlot::Content c) {
            if (c == OverlaySlot::Content::Toast)
                toasts << OverlaySlot::of(host)->text();
        });
        // key is read at the moment of the call, not when the lambda is made, so a test can give
        // each reload its own key.
        PagedList::Fetch fetch = [this](int page) {
            return HttpManager::instance().request(
                HttpCall::get(QStringLiteral("list"), Json{{"page", page}, {"key", key.toStdString()}}));
        };
        list = new PagedList(host, std::move(fetch),
                             [this](const Json& data, bool firstPage) {
                                 std::optional<PageModel> page = PageModel::fromJson(data);
                                 // An answer that can't be parsed returns here before ids is
                                 // touched, so the items already shown stay.
                                 if (!page)
                                     return page;
                                 // A first page replaces the list and later pages are added to it.
                                 // Missing content counts as no items.
                                 if (firstPage)
                                     ids.clear();
                                 for (const Json& item : page->content.value_or(std::vector<Json>{}))
                                     ids << item.value("id", 0);
                                 return page;
                             },
                             {});
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed assertion. host may then still be
        // null, and deleting null does nothing. The spin lets queued events run before the
        // settings are reset.
        delete host.data();
        testutil::spin();
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride({});
    }

    BackOfficeStub stub;
    QTemporaryDir dir;
    QPointer<BaseWidget> host;
    PagedList* list = nullptr;
    QString key;
    QList<qint64> ids;
    QStringList toasts;
};

} // namespace

TEST_F(PagedListTest, AFirstLoadRunsUnderTheOverlayAndAFailedNextPageToastsAndStepsBack)
{
    // Page 1 answers after 200 ms, which leaves time to see the overlay; page 2 answers with an
    // error code.
    stub.on("GET", "list", [](const BackOfficeStub::Request& r) {
        if (r.query.queryItemValue("page") == QLatin1String("2"))
            return Reply::json({{"code", 500}, {"msg", "busy"}});
        Reply reply = Reply::envelope(listPage(1, 20, 2), 0);
        reply.delayMs = 200;
        return reply;
    });
    list->reload(true);
    // Checked right after the call with no wait, so reload(true) has to show the overlay before it
    // returns.
    EXPECT_TRUE(host->isShowLoading());
    ASSERT_TRUE(testutil::waitUntil([&] { return ids.size() == 20 && !host->isShowLoading(); }));

    list->loadMore();
    ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("busy")});
    EXPECT_EQ(ids.size(), 20);
    // loadMore() went on to page 2, and the failure takes the number back to 1 while the 20 ids of
    // page 1 remain.
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_EQ(list->refreshController()->footerState(), RefreshFooterState::Failed);
}

TEST_F(PagedListTest, ASignOutAnswerOnlyEndsTheLoadAndAnOlderReloadsAnswerIsLeftOut)
{
    // The key picks the answer: "expired" gets the sign-out code, "old" gets ids from 100 after
    // 300 ms, and "new" gets ids from 1 at once, so the later reload is answered first.
    stub.on("GET", "list", [](const BackOfficeStub::Request& r) {
        const QString asked = r.query.queryItemValue("key");
        if (asked == QLatin1String("expired"))
            return Reply::json({{"code", -1}, {"msg", "token gone"}});
        Reply reply = Reply::envelope(listPage(asked == QLatin1String("old") ? 100 : 1, 3, 1), 0);
        if (asked == QLatin1String("old"))
            reply.delayMs = 300;
        return reply;
    });
    key = QStringLiteral("expired");
    list->reload(true);
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.requests("list").size() == 1; }));
    ASSERT_TRUE(testutil::waitUntil([&] { return !host->isShowLoading(); }));
    // The condition is watched for a further 30 ms because a toast could still come after the
    // overlay has gone.
    EXPECT_TRUE(testutil::holdsFor([&] { return toasts.isEmpty(); }, 30));

    key = QStringLiteral("old");
    list->reload(false);
    // The key changes while the first reload is still open. The test relies on reload() calling
    // the fetch before it returns; otherwise both requests would carry "new".
    key = QStringLiteral("new");
    list->reload(false);
    ASSERT_TRUE(testutil::waitUntil([&] { return ids.size() == 3; }));
    // the older answer arrives meanwhile
    ASSERT_TRUE(testutil::waitUntil([&] { return stub.pending() == 0; }));
    // Three ids would fit either answer, so the values are compared: 100, 101, 102 here would mean
    // the older reload had won.
    EXPECT_TRUE(testutil::holdsFor([&] { return ids == QList<qint64>{1, 2, 3}; }, 50));
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3}));
}
