// The DaHua label: the text encoder against the scale maker's lines, the two layout types
// and the 35-line transfer to FakeScale.
#include "EsBalanceFixture.h"
#include "common/DetachedTask.h"
#include "routes/setting/es_balance/DaHuaConfiguration.h"
#include "routes/setting/es_balance/DaHuaEsBalanceTransformLabelController.h"
#include "routes/setting/es_balance/DaHuaUploadLabelPage.h"

#include <QElapsedTimer>
#include <QPointer>

namespace {

// Checks the 35 lines that make up a DaHua label, from the encoding of one text to the complete
// transfer. The first tests compare encoded lines with fixed strings, decode them again with
// FakeScale, and show that the label type affects nothing but the layout line at index 0. The
// transfer test then connects a controller, sets the label type and sends the lines over loopback,
// reading the result through callbacks and from what the scale stored. A last test covers the type
// the page selects when it opens.
TEST(DaHuaLabelLines, TheEncoderRebuildsTheScaleMakersTexts)
{
    // ASCII characters take three digits and end with 000, so "kg" is 107 103 000. Chinese and
    // full-width characters take four digits and end with 0000, so 净重 is 3027 5456 0000.
    const struct {
        int number;
        const char16_t* text;
        const char* line;
    } cases[] = {
        {2, u"净重", "!0Z02A302754560000B"},
        {3, u"单价", "!0Z03A210528590000B"},
        {4, u"总价", "!0Z04A556028590000B"},
        {5, u"打秤日期", "!0Z05A20821951405338580000B"},
        {6, u"保质期", "!0Z06A1703544238580000B"},
        {7, u"皮重", "!0Z07A380454560000B"},
        {8, u"毛重", "!0Z08A351154560000B"},
        {9, u"保存条件：常温防潮", "!0Z09A1703207044852894032619034634233219170000B"},
        {10, u"食用方法：即食等", "!0Z10A421951352329230803262820421921400000B"},
        {11, u"包装规格：２Ｘ２．５克", "!0Z11A169255162570248103260318035603180314032131430000B"},
        {12, u"电话：", "!0Z12A2171271603260000B"},
        {14, u"日期", "!0Z14A405338580000B"},
        {15, u"元", "!0Z15A52100000B"},
        {17, u"-", "!0Z17A045000B"},
        {19, u"(", "!0Z19A040000B"},
        {20, u"kg", "!0Z20A107103000B"},
        {22, u"/kg", "!0Z22A047107103000B"},
        {23, u")", "!0Z23A041000B"},
        {24, u"(kg)", "!0Z24A040107103041000B"},
        {30, u"-", "!0Z30A045000B"},
    };
    const QStringList list = DaHuaConfiguration::LABEL_TEXT_LIST();
    ASSERT_EQ(list.size(), 35);
    for (const auto& c : cases) {
        const QString expected = QString::fromLatin1(c.line) + QLatin1Char('\n');
        EXPECT_EQ(DaHuaConfiguration::textLine(c.number, QString::fromUtf16(c.text)), expected) << c.line;
        // Text number n sits at index n + 1 of the list: number 2 at index 3, number 30 at index
        // 31. Inserting a line near the top would shift them all.
        EXPECT_EQ(list[c.number + 1], expected) << c.line;
        // Strips the six-character header, such as !0Z02A, and the closing B, leaving the digits
        // for the decoder. Decoding them back shows that FakeScale reads texts the way the encoder
        // writes them, which the transfer test relies on.
        const QString codes = QString::fromLatin1(c.line).mid(6).chopped(1);
        EXPECT_EQ(FakeScale::decodeLabelText(codes), QString::fromUtf16(c.text)) << c.line;
    }
}

TEST(DaHuaLabelLines, TypeTwoChangesTheLayoutLineOnly)
{
    const QStringList a = DaHuaConfiguration::createLabelData(LabelSize::LabelTypeA);
    const QStringList b = DaHuaConfiguration::createLabelData(LabelSize::LabelTypeB);
    // The layout line is compared as a whole, since a single shifted digit would still leave it
    // different from type A and pass the check below.
    EXPECT_EQ(b[0],
              "!0T00A40300302060000000000000000000000000000000000000000000000003103183115180000003127183125053130"
              "090000000000000000000000000000000000000000000000000307290700000007\n");
    EXPECT_NE(a[0], b[0]);
    EXPECT_EQ(a.mid(1), b.mid(1));
    // Index 34 is the last line. As the lines after the first are equal for both types, this also
    // fixes it for type B.
    EXPECT_EQ(a[34], "!0O010503010502000100000100010001000000000000000001\n");
}

class DaHuaLabelTransfer : public EsBalanceTest { };

TEST_F(DaHuaLabelTransfer, ThirtyFiveLinesThenSuccessWithoutAClosingPause)
{
    // Long enough to prove that each line is paced, short enough to keep the whole transfer near
    // two seconds.
    EsBalanceLinkSettings::current().daHuaLabelPauseMs = 50;
    // Never waited for here: a transfer that ends at all within the wait had no closing pause.
    EsBalanceLinkSettings::current().daHuaGoodsEndPauseMs = 120000;
    EsBalanceLinkSettings::current().daHuaHotKeyPauseMs = 120000;
    bool success = false;
    // Stays empty unless the error callback runs, so either outcome can end the wait below.
    std::optional<QString> error;
    auto* controller = new DaHuaEsBalanceTransformLabelController(QStringLiteral("127.0.0.1"), &nav);
    controller->successCallback = [&] { success = true; };
    controller->errorCallback = [&](const QString& text) { error = text; };
    // The controller comes in as a guarded pointer parameter, which is copied into the coroutine's
    // frame and turns null if the controller is deleted while the connection is pending.
    auto run = [](QPointer<DaHuaEsBalanceTransformLabelController> c) -> QCoro::Task<> {
        // The pointer is tested after the await, because the controller can disappear during it. A
        // failed connection ends the coroutine here, before any line is sent.
        if (!co_await c->connect() || !c)
            co_return;
        // The type has to be set before the transfer starts, since the first line sent is the
        // layout of that type.
        c->setupLabelSize(LabelSize::LabelTypeB);
        c->transformLabelData();
    };
    QElapsedTimer clock;
    clock.start();
    startDetached(run(controller), nullptr, QStringLiteral("label"));
    ASSERT_TRUE(testutil::waitUntil([&] { return success || error; }, 60000));
    EXPECT_TRUE(success) << error.value_or(QString()).toStdString();
    // One pause of 50 ms for each of the 35 lines gives at least 1750 ms.
    EXPECT_GE(clock.elapsed(), 35 * 50);
    EXPECT_EQ(controller->acceptedCount(), 35);
    ASSERT_EQ(scale.labelLines().size(), 35);
    EXPECT_EQ(QString::fromLatin1(scale.labelLines()[0]), DaHuaConfiguration::layoutLine(LabelSize::LabelTypeB));
    // These texts are what FakeScale decoded from the digits, so they cover the full path from the
    // text list to the scale, full-width characters and plain digits alike.
    EXPECT_EQ(scale.labelTexts().value(11), QStringLiteral("包装规格：２Ｘ２．５克"));
    EXPECT_EQ(scale.labelTexts().value(31), QStringLiteral("000-0000-0000"));
    EXPECT_TRUE(scale.malformed().isEmpty());
    // The callbacks refer to locals of this test, so the controller is removed before those go out
    // of scope.
    delete controller;
}

TEST_F(DaHuaLabelTransfer, ThePageStartsAtTypeOneEachTime)
{
    EsBalanceConfiguration config;
    config.ipAddress = QStringLiteral("127.0.0.1");
    auto* page = openInPane(new DaHuaUploadLabelPage(config));
    EXPECT_EQ(page->labelSize(), LabelSize::LabelTypeA);
    click(find(page, QStringLiteral("typeTwoRow")));
    EXPECT_EQ(page->labelSize(), LabelSize::LabelTypeB);
    // The second page is opened after type two was chosen on the first, which shows that the
    // choice is not carried over.
    auto* again = openInPane(new DaHuaUploadLabelPage(config));
    EXPECT_EQ(again->labelSize(), LabelSize::LabelTypeA);
}

} // namespace
