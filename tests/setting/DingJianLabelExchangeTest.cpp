// A DingJian label upload against FakeScale: the probe, then one frame per 0xAA, and each
// way it ends.
#include "EsBalanceFixture.h"
#include "routes/setting/es_balance/DingJianTransformLabelController.h"
#include "routes/setting/es_balance/DingJianUploadLabelPage.h"

#include <QElapsedTimer>
#include <QPushButton>

namespace {

// Runs real label uploads over loopback UDP-style exchanges with a FakeScale and checks how they
// end. The tests hand frames to upload(), which drives one controller until a callback fires and
// returns an Outcome for them to compare with what the scale logged. The last test goes through
// the upload page instead, so the size choice, the toast and the received label are checked
// together. The port settings are shared by the whole process, so they must name the right scale
// before a transfer starts.
class DingJianTransformLabelControllerTest : public EsBalanceTest {
protected:
    struct Outcome {
        std::optional<QString> success;
        std::optional<QString> error;
        int accepted = 0;
        qint64 ms = 0;
    };

    Outcome upload(const QList<SendParam>& frames, FakeScale& to)
    {
        // The fixture has set the ports of its own scale; a case with a fresh FakeScale needs
        // these replaced, or its frames would go to the wrong one.
        EsBalanceLinkSettings::current().dingJianGoodsPort = to.dingJianGoodsPort();
        EsBalanceLinkSettings::current().dingJianLabelPort = to.dingJianLabelPort();
        Outcome out;
        auto* controller = new DingJianTransformLabelController(QStringLiteral("127.0.0.1"), &nav);
        controller->successCallback = [&](const QString& text) { out.success = text; };
        controller->errorCallback = [&](const QString& text) { out.error = text; };
        QElapsedTimer clock;
        clock.start();
        controller->transformLabel(frames);
        EXPECT_TRUE(testutil::waitUntil([&] { return out.success || out.error; }, 8000));
        out.ms = clock.elapsed();
        out.accepted = controller->acceptedCount();
        // Late replies change nothing: the count stays as it was at the end.
        testutil::holdsFor([&] { return controller->acceptedCount() == out.accepted; }, 60);
        // Read again after the hold, whose result is ignored: a count moved by a late reply
        // reaches the caller's comparison.
        out.accepted = controller->acceptedCount();
        // The callbacks hold references to locals of this function, so the controller goes before
        // they do.
        delete controller;
        return out;
    }
};

TEST_F(DingJianTransformLabelControllerTest, SucceedsOnTheLastAcknowledgementOnly)
{
    // Raised from the fixture's 5 ms so the lower bound on the elapsed time means something. Taken
    // before each of the 46 frames it would need 9.2 s and overrun the 8 s wait.
    EsBalanceLinkSettings::current().dingJianFramePauseMs = 200;
    // Every reply twice: the second 0x41 and each second 0xAA send nothing more.
    scale.setFault(FakeScale::Fault::DuplicateAck);
    const Outcome out = upload(LabelDataCreator::create40X30(), scale);
    EXPECT_EQ(out.success.value_or(QString()), text("str_fsbqsjcg"));
    EXPECT_EQ(out.accepted, 46);
    EXPECT_EQ(scale.labelFrames(), 46);
    EXPECT_GE(out.ms, 200);
    ASSERT_EQ(scale.dingJianLabels().size(), 1);
    // The explicit length keeps the closing zero byte in the comparison; without it the array
    // would end after five bytes.
    EXPECT_EQ(scale.dingJianDatagrams()[0], QByteArray("ACLAS\0", 6));
}

TEST_F(DingJianTransformLabelControllerTest, FailuresSayHowManyFramesWereAccepted)
{
    const struct {
        FakeScale::Fault fault;
        const char* text;
        int accepted;
    } cases[] = {
        {FakeScale::Fault::WrongReplyAt, "str_fsbqsjsb", 9}, // 0x00 to frame 10
        {FakeScale::Fault::Silent, "str_ljcsqjcdzcipsfzq", 10}, // silent after frame 10
    };
    for (const auto& c : cases) {
        // A new scale for each case starts with empty logs and no fault, and leaves the fixture's
        // scale untouched for the empty upload below.
        FakeScale fresh;
        ASSERT_TRUE(fresh.listen());
        fresh.setFault(c.fault, 10);
        const Outcome out = upload(LabelDataCreator::create40X30(), fresh);
        EXPECT_FALSE(out.success);
        EXPECT_EQ(out.error.value_or(QString()), text(c.text));
        EXPECT_EQ(out.accepted, c.accepted);
    }
    // With no frames the upload fails with its own text before the probe, so the scale sees no
    // datagram.
    const Outcome none = upload({}, scale);
    EXPECT_EQ(none.error.value_or(QString()), text("str_bqsjwk"));
    EXPECT_TRUE(scale.dingJianDatagrams().isEmpty());
}

TEST_F(DingJianTransformLabelControllerTest, ThePageSendsTheChosenSizeAndStartsAt40x30)
{
    EsBalanceConfiguration config;
    config.brand = EsBalanceBrand::dingJian;
    config.ipAddress = QStringLiteral("127.0.0.1");
    auto* page = openInPane(new DingJianUploadLabelPage(config));
    EXPECT_FALSE(page->isLargeChosen());
    click(find(page, QStringLiteral("largeRow")));
    EXPECT_TRUE(page->isLargeChosen());
    click(find<QPushButton>(page, QStringLiteral("uploadButton")));
    ASSERT_TRUE(testutil::waitUntil([&] { return !toasts.isEmpty(); }, 8000));
    EXPECT_EQ(toasts.last(), text("str_scbqcg"));
    ASSERT_EQ(scale.dingJianLabels().size(), 1);
    EXPECT_EQ(scale.dingJianLabels()[0].width, 448);
    nav.pop();
    // A second page built from the same configuration shows that the large choice does not outlive
    // the page.
    auto* again = openInPane(new DingJianUploadLabelPage(config));
    EXPECT_FALSE(again->isLargeChosen());
}

} // namespace
