#pragma once
// A table cart on a logged-in terminal talking to the stub back office, with its customer
// display messages recorded, and builders of tables and lines.
#include "CashierFixture.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "printing/ticket/KitchenPrintTemplate.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/RestandPrintTemplate.h"
#include "support/FakePrinter.h"
#include "routes/cashier/restaurant/DeskShopCartController.h"
#include "routes/cashier/restaurant/DeskShopCartPage.h"
#include "routes/cashier/restaurant/RefundOrderDialog.h"
#include "routes/main/HomePageController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

// A left click on `w`, at its centre unless `at` is given.
inline void click(QWidget* w, QPoint at = {})
{
    ASSERT_NE(w, nullptr);
    if (at.isNull())
        at = w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

// A cashier and a kitchen printer listening on loopback, configured with one copy of each
// ticket, and the restaurant and kitchen ticket layouts installed.
inline void useLoopbackPrinters(FakePrinter& cashier, FakePrinter& kitchen)
{
    RestandPrintTemplate::install();
    KitchenPrintTemplate::install();
    ASSERT_TRUE(cashier.listen());
    ASSERT_TRUE(kitchen.listen());
    NetworkAdapter::setPortForTesting([&cashier, &kitchen](const TicketPrinterConfiguration& c) {
        return c.id == QStringLiteral("kitchen") ? kitchen.port() : cashier.port();
    });
    for (const char* id : {"cashier", "kitchen"}) {
        TicketPrinterConfiguration c;
        c.id = QString::fromLatin1(id);
        c.name = c.id;
        c.printerType = PrinterType::network;
        c.ipAddress = QStringLiteral("127.0.0.1");
        c.ticketPaperWidth = TicketPaperWidth::mm58;
        c.status = PrinterConfigurationStatus::enable;
        c.ticketPointType = c.id == QStringLiteral("kitchen") ? TicketPointType::kitchen : TicketPointType::cashier;
        c.printCountBean = TicketPrintCountBean{};
        c.printCountBean->offlineOrderCount = 1;
        PrinterConfigurationHandler::saveConfiguration(c);
    }
}

inline GoodsBean dish(qint64 id, double price, std::optional<double> number = 1.0, qint64 type = 1)
{
    GoodsBean g;
    g.id = id;
    g.name = QStringLiteral("Dish %1").arg(id);
    g.sellPrice = price;
    g.originalSellPrice = price;
    g.number = number;
    g.type = type;
    return g;
}

// A main line with one add-on item of quantity perUnit, linked by its local id.
inline GoodsBean withAddOn(GoodsBean line, qint64 id, double price, double perUnit)
{
    GoodsBean a = dish(id, price, perUnit);
    a.commodityExtraType = 2;
    a.addMaterialId = QStringLiteral("addon-%1").arg(id);
    line.chargings = std::vector<GoodsBean>{a};
    ChargingRelationItem link;
    link.commodityId = id;
    link.commodityNum = perUnit;
    link.sellPrice = price;
    link.addMaterialId = a.addMaterialId;
    line.chargingRelationItems = std::vector<ChargingRelationItem>{link};
    return line;
}

inline DeskModel table(qint64 id, const char* name, qint64 relation = 0)
{
    DeskModel d;
    d.id = id;
    d.deskName = QString::fromLatin1(name);
    d.areaId = 1;
    d.areaName = QStringLiteral("Main hall");
    d.status = 2;
    d.capacity = 4;
    d.dinersNum = 0;
    d.isRelation = relation;
    return d;
}

// A group of the given state holding lines, each stamped with the group's state and table.
inline DeskOrderType group(qint64 state, std::vector<GoodsBean> lines, std::optional<qint64> tableId = {})
{
    DeskOrderType g;
    g.isDelete = state;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].orderStatus = state;
        lines[i].tableId = tableId;
        if (!lines[i].addMaterialId)
            lines[i].addMaterialId = QStringLiteral("line-%1-%2").arg(state + 1).arg(i);
    }
    g.goods = std::move(lines);
    return g;
}

class RestaurantTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        cart = new DeskShopCartController(&nav);
        cart->dialogContext = &nav;
        DeskShopCartController::setCurrent(cart);
        DeskShopCartController::setSubScreenSink([this](const SubScreenMessage& m) { messages.push_back(m); });
    }
    void TearDown() override
    {
        DeskShopCartController::setSubScreenSink({});
        DeskShopCartController::setCurrent(nullptr);
        delete cart;
        CashierTest::TearDown();
    }

    void add(DeskShopCartController* target, GoodsBean g)
    {
        bool done = false;
        auto run = [](DeskShopCartController* c, GoodsBean line, bool* finished) -> QCoro::Task<> {
            co_await c->add(std::move(line));
            *finished = true;
        };
        startDetached(run(target, std::move(g), &done), &nav, QStringLiteral("add"));
        ASSERT_TRUE(testutil::waitUntil([&] { return done; }));
    }
    void add(GoodsBean g) { add(cart, std::move(g)); }

    // Runs a callback-style cart operation and waits for its report.
    bool await(const std::function<void(DeskShopCartController::Callback)>& start)
    {
        std::optional<bool> result;
        start([&result](bool ok) { result = ok; });
        EXPECT_TRUE(testutil::waitUntil([&] { return result.has_value(); }));
        return result.value_or(false);
    }

    // The shown widget of that name (rebuilt buttons leave hidden ones behind for a moment).
    QWidget* shown(const QString& name) const
    {
        for (QWidget* w : nav.findChildren<QWidget*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // Gives the cancel-order reason dialog a reason and confirms it.
    void answerReason(const QString& reason)
    {
        auto* dialog = waitForDialog<RefundOrderDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("refundOrderReason"))->setText(reason);
        dialog->findChild<QPushButton*>(QStringLiteral("refundOrderButton"))->click();
    }

    // The bodies of the last "OrderPre/save".
    Json lastSave() const
    {
        const auto saves = stub.requests(QStringLiteral("OrderPre/save"));
        return saves.isEmpty() ? Json() : saves.last().json();
    }

    DeskShopCartController* cart = nullptr;
    std::vector<SubScreenMessage> messages;
};

// A table page test: Chinese texts, the restaurant tab current, a plain goods pane in place of
// the catalogue and no pre-orders on the stub.
class RestaurantPageTest : public RestaurantTest {
protected:
    void SetUp() override
    {
        RestaurantTest::SetUp();
        locale = Messages::locale();
        Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
        HomePageController::setCurrent(&home);
        global.setCurrentMenuTabIndex(0);
        DeskShopCartPage::setGoodsPaneFactory([](int) -> QWidget* { return new QWidget; });
        ok("GET", QStringLiteral("OrderPre/find"), Json::array());
    }
    void TearDown() override
    {
        RestaurantTest::TearDown();
        HomePageController::setCurrent(nullptr);
        DeskShopCartPage::setGoodsPaneFactory({});
        Messages::setLocale(locale);
    }

    HomePageController home;
    QLocale locale;
};
