#pragma once
// The goods pane's server: a category tree A (A1 34, A2 35), B and goods per category pair,
// with every goods-list request recorded together with whether the loading overlay was up
// when it arrived.
#include "CashierFixture.h"

#include "routes/base/SmartRefreshListWidget.h"
#include "routes/common/goods/GoodsGridView.h"

#include <QMouseEvent>

#include <nlohmann/json.hpp>

class GoodsPaneTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        ok("GET", "CommCategory/selectTree",
           Json::array({{{"id", 12},
                         {"name", "A"},
                         {"parentId", 0},
                         {"childList",
                          Json::array({{{"id", 34}, {"name", "A1"}, {"parentId", 12}},
                                       {{"id", 35}, {"name", "A2"}, {"parentId", 12}}})}},
                        {{"id", 20}, {"name", "B"}, {"parentId", 0}, {"childList", Json::array()}}}));
        stub.on("GET", "CommSpCommodity/appList", [this](const BackOfficeStub::Request& r) { return goodsPage(r); });
    }

    // Three goods named after the request's category pair or keyword, one page unless
    // pages says otherwise; a keyword in slow answers late.
    BackOfficeStub::Reply goodsPage(const BackOfficeStub::Request& r)
    {
        overlayAtRequest << (OverlaySlot::of(&nav)->content() == OverlaySlot::Content::Loading);
        const QString tag = r.query.hasQueryItem("keyword")
            ? r.query.queryItemValue("keyword")
            : r.query.queryItemValue("parentId") + QLatin1Char('_') + r.query.queryItemValue("childId");
        const int page = r.query.queryItemValue("page").toInt();
        Json content = Json::array();
        for (int i = 1; i <= 3; ++i)
            content.push_back({{"id", page * 100 + i},
                               {"name", QStringLiteral("%1 goods %2").arg(tag).arg(i).toStdString()},
                               {"sellPrice", priceStep * i},
                               {"type", 1}});
        auto reply = Reply::envelope({{"totalSizes", 3 * pages}, {"totalPages", pages}, {"content", content}}, 0);
        if (slow.contains(tag))
            reply.delayMs = 800;
        return reply;
    }

    QList<BackOfficeStub::Request> goodsRequests() const { return stub.requests("CommSpCommodity/appList"); }

    // A member logged in through the member lookup.
    void loginMember()
    {
        stub.on("GET", "EsMember/findByPhone/*", [](const BackOfficeStub::Request&) {
            return Reply::envelope({{"id", 77}, {"name", "Mia"}, {"phone", "13900139000"}, {"status", 1}}, 0);
        });
        member->login(QStringLiteral("13900139000"));
        ASSERT_TRUE(testutil::waitUntil([&] { return member->isMemberLogin(); }));
    }

    // A press and release in the middle of a widget.
    static void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        const QPoint centre = w->rect().center();
        QTest::mousePress(w, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(w, Qt::LeftButton, {}, centre);
        testutil::spin();
    }

    // The visible child of a page with that object name and accessible name.
    static QWidget* find(QWidget* root, const QString& objectName, const QString& name)
    {
        for (QWidget* w : root->findChildren<QWidget*>(objectName))
            if (w->accessibleName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    // The names of the tiles built in the grid, in cell order.
    static QStringList tileNames(GoodsGridView* grid)
    {
        QStringList names;
        for (int i = 0; i < grid->count(); ++i)
            if (QWidget* tile = grid->tileAt(i))
                names << tile->accessibleName();
        return names;
    }

    int pages = 1;
    double priceStep = 2.5; // goods i costs i steps
    QStringList slow;
    QList<bool> overlayAtRequest;
};
