// The demo printer's readable rendering of what the till sends.
#include "EscPosText.h"

#include "printing/ticket/EscPosCmd.h"
#include "printing/ticket/GbkCodec.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

// Renders the bytes sent to a receipt printer as readable text and compares the result. Each case
// pairs bytes, mostly built from the program's own command constants, with the expected text, in
// which commands appear as bracketed names.
TEST(DemoPrinterText, RendersTextAndNamesTheCommands)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // CR LF becomes one line break. After the A, the first break is its own and the next four come
    // from the feed before the cut. A lone GBK lead byte at the end turns into a question mark.
    const Case cases[] = {
        {"init and a GBK line", EscPosCmd::CMD_CLEAN_BUFFER() + GbkCodec::encode(QStringLiteral("结账单 NO.1\r\n")),
         QStringLiteral("[init]结账单 NO.1\n")},
        {"size, centre, feed and cut",
         EscPosCmd::CMD_FONT_SIZE_BIG() + EscPosCmd::CMD_ALIGNMENT_CENTER() + "A\r\n" + EscPosCmd::FEED_BEFORE_CUT()
             + EscPosCmd::CMD_CUT_PAPER(),
         QStringLiteral("[size 17][align 1]A\n\n\n\n\n[cut]\n")},
        {"drawer pulse between texts", "x" + EscPosCmd::CMD_OPEN_BOX() + "y", QStringLiteral("x[cash drawer]y")},
        {"a cut-off GBK character", QByteArray("ab\xB0", 3), QStringLiteral("ab?")},
        {"nothing", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(escpostext::render(c.bytes), c.text);
    }
}
