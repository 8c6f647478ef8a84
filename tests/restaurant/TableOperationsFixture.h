#pragma once
// The table pages of joining, changing and merging tables in a window over the stub back
// office: areas and tables answered by area, taps on tiles by table id, and a cashier and a
// kitchen printer on loopback for the change-table tickets.
#include "RestaurantFixture.h"

#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrintTemplates.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/RestandPrintTemplate.h"
#include "support/FakePrinter.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QPushButton>

#include <nlohmann/json.hpp>

inline Json deskJson(qint64 id, const char* name, qint64 areaId, qint64 status, qint64 relation = 0)
{
    return Json{{"id", id},
                {"areaId", areaId},
                {"areaName", nullptr},
                {"deskName", name},
                {"status", status},
                {"capacity", 4},
                {"dinersNum", 3},
                {"useTime", "90"},
                {"isRelation", relation},
                {"relationName", relation == 1 ? Json("G1") : Json()}};
}

class TableOperationsTest : public RestaurantTest {
protected:
    void SetUp() override
    {
        RestaurantTest::SetUp();
        locale = Messages::locale();
        Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
        areas = Json::array({Json{{"id", 1}, {"areaName", "Main hall"}}, Json{{"id", 2}, {"areaName", "Garden #2"}}});
        desks = Json::array({deskJson(101, "A01", 1, 1), deskJson(102, "A02", 1, 2), deskJson(103, "A03", 1, 3),
                             deskJson(104, "A04", 1, 4), deskJson(105, "A05", 1, 5), deskJson(106, "A06", 1, 3, 1),
                             deskJson(201, "A&1", 2, 1), deskJson(202, "B02", 2, 3)});
        stub.on("GET", "EsShopArea/list", [this](const BackOfficeStub::Request&) {
            return Reply::envelope(Json{{"totalSizes", areas.size()}, {"totalPages", 1}, {"content", areas}}, 0);
        });
        stub.on("GET", "EsShopDesk/list", [this](const BackOfficeStub::Request& r) {
            const qint64 area = r.query.queryItemValue("areaId").toLongLong();
            Json content = Json::array();
            for (const auto& d : desks)
                if (area == 0 || d["areaId"] == area)
                    content.push_back(d);
            return Reply::envelope(Json{{"totalSizes", content.size()}, {"totalPages", 1}, {"content", content}}, 0);
        });
        ok("GET", QStringLiteral("OrderPre/find"), Json::array());
        ok("PUT", QStringLiteral("EsShopDesk/editStatus"), nullptr);
        ok("PATCH", QStringLiteral("OrderPre/updateDeskId"), nullptr);
        ok("PATCH", QStringLiteral("OrderPre/consolidateOrders"), nullptr);
    }
    void TearDown() override
    {
        NetworkAdapter::setPortForTesting(nullptr);
        PrintTemplates::kitchen() = nullptr;
        PrintTemplates::restaurant() = nullptr;
        RestaurantTest::TearDown();
        Messages::setLocale(locale);
    }

    // Navigator 7004 over the window, holding a stand-in of the table map.
    PaneNavigator* restaurantPane()
    {
        if (!pane) {
            pane = new PaneNavigator(7004);
            nav.push(pane);
            pane->push(new QWidget);
        }
        return pane;
    }
    // The tiles of the page shown, once its tables have arrived.
    void waitForTiles(qint64 id = 0)
    {
        ASSERT_TRUE(testutil::waitUntil([this, id] {
            if (!shown)
                return false;
            if (id)
                return tile(id) != nullptr;
            for (QWidget* w : shown->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^tableTile_"))))
                if (!w->isHidden())
                    return true;
            return false;
        }));
        ASSERT_TRUE(testutil::deliverPosted()); // the tiles' queued layout
    }
    QWidget* tile(qint64 id) const
    {
        if (!shown)
            return nullptr;
        // Tiles of an earlier drawing are hidden until they go.
        for (QWidget* w : shown->findChildren<QWidget*>(QStringLiteral("tableTile_%1").arg(id)))
            if (!w->isHidden())
                return w;
        return nullptr;
    }
    bool veiled(qint64 id) const
    {
        QWidget* t = tile(id);
        return t && t->property("veiled").toBool();
    }
    static void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        ASSERT_TRUE(testutil::deliverPosted());
    }
    void tap(qint64 id) { click(tile(id)); }
    // Selects an area and waits for one of its tables.
    void tapArea(const QString& name, qint64 tableOfArea)
    {
        ASSERT_NE(shown, nullptr);
        click(shown->findChild<QWidget*>(name));
        waitForTiles(tableOfArea);
    }

    // One cashier and one kitchen printer on loopback, with the restaurant and kitchen tickets.
    void setUpPrinters() { ASSERT_NO_FATAL_FAILURE(useLoopbackPrinters(cashierPrinter, kitchenPrinter)); }
    // An ordered pre-order of a table with one dish.
    static Json orderedPreOrder(qint64 tableId, qint64 state = 0)
    {
        return Json{{"id", 7000 + tableId},
                    {"tableId", tableId},
                    {"isDelete", state},
                    {"details",
                     Json::array({Json{{"commodityId", 1},
                                       {"name", "Dish 1"},
                                       {"price", 5.0},
                                       {"count", 2},
                                       {"commodityType", 1},
                                       {"updateType", 1},
                                       {"addMaterialId", "l-1"}}})}};
    }

    QLocale locale;
    Json areas;
    Json desks;
    PaneNavigator* pane = nullptr;
    QPointer<QWidget> shown;
    QVariant popped;
    int pops = 0;
    FakePrinter cashierPrinter;
    FakePrinter kitchenPrinter;
};
