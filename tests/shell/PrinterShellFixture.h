#pragma once
// The cashier window on the demo back office, wired as main() wires it, with a receipt printer
// and a kitchen printer listening on loopback: a printer configuration with the id "kitchen"
// prints on the kitchen one, any other on the receipt one. A walk saves the configurations it
// needs, and reads the paper once every queued job has run.
#include "DemoShellFixture.h"

#include "app/ProgramHooks.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "support/FakePrinter.h"
#include "support/LoopbackPrinter.h"

namespace shelltest {

class PrinterShellFixture : public DemoShellFixture {
protected:
    void SetUp() override
    {
        DemoShellFixture::SetUp();
        installProgramHooks();
        ASSERT_TRUE(receipt.listen());
        ASSERT_TRUE(kitchen.listen());
        NetworkAdapter::setPortForTesting([this](const TicketPrinterConfiguration& c) {
            return c.id == QStringLiteral("kitchen") ? kitchen.port() : receipt.port();
        });
    }
    void TearDown() override
    {
        EXPECT_TRUE(testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }));
        DemoShellFixture::TearDown();
        NetworkAdapter::setPortForTesting(nullptr);
    }

    // Waits until the printer has had a whole job: every queued print job has run and each of
    // its connections is closed. A cash sale's drawer pulse is a job of its own beside the
    // ticket's, so the first closed connection may not be the ticket.
    static bool waitForPrinted(FakePrinter& p)
    {
        return p.waitForClosed(1) && testutil::waitUntil([] { return PrintQueue::instance().isIdle(); })
            && p.waitForClosed(p.connectionCount());
    }

    FakePrinter receipt;
    FakePrinter kitchen;
};

} // namespace shelltest
