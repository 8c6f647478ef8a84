/*
 * Prepares and clears the process-wide hooks the printing tests depend on, and turns readable
 * ticket fixtures into the bytes a printer should receive. Toasts land in a list, and connections
 * are redirected by printer id to the port registered through networkPrinter(). Both hooks point
 * into the running fixture, so they are withdrawn at the end, after the queue has drained.
 * Expected tickets are read as UTF-8 text and expanded with the same command and GBK functions the
 * printing code offers, so fixtures stay legible.
 */
#include "PrintFixture.h"

#include "languagepack/Messages.h"
#include "printing/ticket/EscPosCmd.h"
#include "printing/ticket/GbkCodec.h"
#include "printing/ticket/NetworkAdapter.h"
#include "printing/ticket/PrintFeedback.h"
#include "printing/ticket/PrintQueue.h"
#include "printing/ticket/PrinterConfigurationHandler.h"
#include "support/Fixtures.h"
#include "support/LoopbackPrinter.h"
#include "support/TestUtil.h"
#include "utils/SpUtil.h"

#include <QFile>

void PrintFixture::SetUp()
{
    ASSERT_TRUE(SpUtil::init());
    SpUtil::remove(PrefKeys::ticketPrinterConfigrations);
    Messages::setLocale(QLocale(QLocale::Chinese, QLocale::China));
    PrintFeedback::setToastHandler([this](const QString& text) { toasts << text; });
    // Looked up at connection time, so printers may be registered after set-up; an id that was
    // never registered gets port 0.
    NetworkAdapter::setPortForTesting(
        [this](const TicketPrinterConfiguration& c) { return ports.value(c.id.value_or(QString()), 0); });
}

void PrintFixture::TearDown()
{
    // Jobs still running could raise a toast or ask for a port, and both handlers capture this
    // fixture, so the queue must be idle before they are removed.
    EXPECT_TRUE(waitForQueue());
    PrintFeedback::setToastHandler(nullptr);
    NetworkAdapter::setPortForTesting(nullptr);
}

// Builds on loopbackPrinter(), which has to supply printCountBean because it is dereferenced here.
// The money box is switched off, so a test wanting a drawer pulse must turn it on. Reusing an id
// replaces its port.
TicketPrinterConfiguration PrintFixture::networkPrinter(const QString& id, quint16 port, TicketPaperWidth width,
                                                        qint64 saleCopies)
{
    TicketPrinterConfiguration c = loopbackPrinter(id, TicketPointType::cashier, width);
    c.relationMoneyBox = false;
    c.printCountBean->offlineOrderCount = saleCopies;
    ports.insert(id, port);
    return c;
}

void PrintFixture::store(const QList<TicketPrinterConfiguration>& printers)
{
    for (const auto& p : printers)
        PrinterConfigurationHandler::saveConfiguration(p);
}

bool PrintFixture::waitForQueue(int timeoutMs)
{
    return testutil::waitUntil([] { return PrintQueue::instance().isIdle(); }, timeoutMs);
}

namespace printfixture {

// Walks the text once, copying command bytes for tokens and GBK for the stretches between them:
// "a{CUT}" gives the encoded "a", then the cut command.
QByteArray expand(const QString& text)
{
    static const QList<QPair<QString, QByteArray>> tokens{
        {QStringLiteral("{INIT}"), EscPosCmd::CMD_CLEAN_BUFFER()},
        {QStringLiteral("{DRAWER}"), EscPosCmd::CMD_OPEN_BOX()},
        {QStringLiteral("{FEED}"), EscPosCmd::FEED_BEFORE_CUT()},
        {QStringLiteral("{CUT}"), EscPosCmd::CMD_CUT_PAPER()},
        {QStringLiteral("{NORMAL}"), EscPosCmd::CMD_FONT_SIZE_NORMAL()},
        {QStringLiteral("{MEDIUM}"), EscPosCmd::CMD_FONT_SIZE_MEDIUM()},
        {QStringLiteral("{BIG}"), EscPosCmd::CMD_FONT_SIZE_BIG()},
    };
    QString crlf = text;
    // Fixtures must use bare LF; a file saved with CR LF would end up with CR CR LF.
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QByteArray out;
    qsizetype pos = 0;
    while (pos < crlf.size()) {
        bool matched = false;
        if (crlf[pos] == QLatin1Char('{')) {
            for (const auto& [token, bytes] : tokens) {
                if (crlf.mid(pos, token.size()) == token) {
                    out += bytes;
                    pos += token.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            // Searching from pos + 1 lets a brace that starts no known token pass as ordinary text
            // and guarantees that the loop moves on.
            qsizetype next = crlf.indexOf(QLatin1Char('{'), pos + 1);
            if (next < 0)
                next = crlf.size();
            out += GbkCodec::encode(crlf.mid(pos, next - pos));
            pos = next;
        }
    }
    return out;
}

QString readFixture(const QString& name)
{
    QFile file(testutil::fixturesDir() + QStringLiteral("/printing/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QByteArray ticketFixture(const QString& name)
{
    return expand(readFixture(name));
}

std::string hex(const QByteArray& bytes)
{
    QByteArray readable = bytes;
    for (char& c : readable) {
        // Without the cast, GBK bytes of 0x80 and above would be negative where char is signed,
        // and would turn into dots as well. Line feeds stay, to keep the ticket's lines apart.
        if (static_cast<unsigned char>(c) < 32 && c != '\n')
            c = '.';
    }
    return bytes.toHex(' ').toStdString() + "\n" + QString::fromLocal8Bit(readable).toStdString();
}

} // namespace printfixture
