/*
 * Gives order tests a cashier window whose tickets go to two loopback printers. SetUp starts the
 * printers, sends print jobs to them by configuration id and installs ticket templates with all
 * their lines switched on; TearDown waits for the print queue before taking these away. Tests then
 * save printers with cashierPrinter(), reach widgets with find() and click(), and read what was
 * printed from printer and second.
 */
#pragma once
// The orders tab in a real window against BackOfficeStub: list pages and orders answered
// as the test sets them, receipts going to a FakePrinter, toasts recorded.
#include "cashier/CashierFixture.h"

#include "models/print/TicketPrinterConfiguration.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"

#include <QDir>

#include <nlohmann/json.hpp>

class OrderTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        ASSERT_TRUE(printer.listen());
        ASSERT_TRUE(second.listen());
        // Id "bar" goes to the second printer, any other id to the first. The hook holds this
        // fixture's address, so TearDown has to remove it.
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration& c) {
            return c.id == QStringLiteral("bar") ? second.port() : printer.port();
        });
        // Receipts with every line of the shop's template.
        auto templates = std::make_shared<TicketTemplateConfigurationService>();
        // Gives 60 × 6 = 360 switched-on attributes, and a detail text "1,2,…,60," that each of
        // the six types shares.
        Json attrs = Json::array();
        QString detail;
        for (int id = 1; id <= 60; ++id) {
            for (int type = 1; type <= 6; ++type)
                attrs.push_back({{"id", id}, {"type", type}, {"status", 1}});
            detail += QString::number(id) + ",";
        }
        Json all = Json::array();
        for (int type = 1; type <= 6; ++type)
            all.push_back({{"type", type}, {"detail", detail.toStdString()}});
        templates->setTemplates(all);
        templates->setAttributes(attrs);
        templates->merge();
        TicketTemplateConfigurationService::setCurrent(templates);
    }
    void TearDown() override
    {
        // A job still queued would need the port hook and the templates removed below.
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        NetworkAdapter::setPortForTesting(nullptr);
        TicketTemplateConfigurationService::setCurrent(nullptr);
        CashierTest::TearDown();
    }

    static void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // On a timeout this gives null, or a widget that exists but is still hidden, so callers
    // needing a visible one must check.
    template <class T = QWidget>
    T* find(const QString& name, int timeoutMs = 3000)
    {
        T* w = nullptr;
        testutil::waitUntil([&] { return (w = nav.findChild<T*>(name)) != nullptr && w->isVisible(); }, timeoutMs);
        return w;
    }

    // A cashier printer on a FakePrinter ("bar" goes to the second one).
    static void cashierPrinter(const QString& id, bool enabled)
    {
        TicketPrinterConfiguration c = loopbackPrinter(id);
        c.status = enabled ? PrinterConfigurationStatus::enable : PrinterConfigurationStatus::disable;
        c.relationMoneyBox = true;
        // Three copies are configured so that a reprint, which should come out once, can be told
        // from a first print.
        c.printCountBean->offlineOrderCount = 3;
        c.printCountBean->memberRechargeCount = 3;
        c.printCountBean->returnOrderCount = 3;
        PrinterConfigurationHandler::saveConfiguration(c);
    }

    static void screenshot(QWidget* window, const QString& name)
    {
        QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
        window->grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR) + QLatin1Char('/') + name, "PNG");
    }

    FakePrinter printer;
    FakePrinter second;
};
