#pragma once
// Shared set-up of the printing tests: a fresh preference store, Chinese texts, captured
// toasts, printers pointed at FakePrinter ports, and expected tickets read from fixtures.
#include "models/print/TicketPrinterConfiguration.h"

#include "support/FakePrinter.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A network printer on 127.0.0.1 whose connections go to the given port.
    TicketPrinterConfiguration networkPrinter(const QString& id, quint16 port, TicketPaperWidth width,
                                              qint64 saleCopies = 1);
    void store(const QList<TicketPrinterConfiguration>& printers);

    // Waits until the print queue has nothing left to do.
    static bool waitForQueue(int timeoutMs = 10000);

    QStringList toasts;
    QHash<QString, quint16> ports;
};

namespace printfixture {

// Readable fixture text to printer bytes: each "\n" becomes CR LF and the tokens
// {INIT} {DRAWER} {FEED} {CUT} {NORMAL} {MEDIUM} {BIG} become their command bytes.
QByteArray expand(const QString& text);
QString readFixture(const QString& name);
QByteArray ticketFixture(const QString& name);
// Spaced hex with a readable copy, so a failing comparison shows where it differs.
std::string hex(const QByteArray& bytes);

} // namespace printfixture
