// A DingJian goods upload against FakeScale on loopback UDP: probe, connect message, one
// record per 0xCF, and the replies that must not count.
#include "EsBalanceFixture.h"
#include "routes/setting/es_balance/DingJianTransformGoodsController.h"

namespace {

// Runs DingJian goods uploads over loopback UDP and checks which replies move them forward. The
// helper starts a controller on a list of goods, waits for its success or error text and returns
// that with the count of accepted records. Unlike a transfer over TCP there is no separate connect
// step: a single call sends the probe, the connect message and the records. The tests then compare
// the outcome with what FakeScale received, under normal replies and under faults.
class DingJianExchange : public EsBalanceTest {
protected:
    struct Outcome {
        std::optional<QString> success;
        std::optional<QString> error;
        int accepted = 0;
    };

    Outcome upload(int count, const QString& address = QStringLiteral("127.0.0.1"))
    {
        Outcome out;
        auto* controller = new DingJianTransformGoodsController(address, &nav);
        controller->successCallback = [&](const QString& text) { out.success = text; };
        controller->errorCallback = [&](const QString& text) { out.error = text; };
        std::vector<dingjian::GoodsInfo> goods;
        // Prices are given in hundredths: goods 3 gets 300, which the scale records as 3.00.
        for (int i = 1; i <= count; ++i)
            goods.push_back(dingjian::GoodsInfo::create(QStringLiteral("G%1").arg(i), QString::number(i),
                                                        QString::number(i * 100)));
        controller->transformGoodsInfo(goods);
        EXPECT_TRUE(testutil::waitUntil([&] { return out.success || out.error; }, 8000));
        out.accepted = controller->acceptedCount();
        // Late replies change nothing: the count stays as it was at the end.
        testutil::holdsFor([&] { return controller->acceptedCount() == out.accepted; }, 60);
        // Read again after the quiet period, so a late reply that was counted would show in the
        // result.
        out.accepted = controller->acceptedCount();
        delete controller;
        return out;
    }
};

TEST_F(DingJianExchange, ThreeGoodsSucceedOnTheThirdAcknowledgement)
{
    const Outcome out = upload(3);
    EXPECT_EQ(out.success.value_or(QString()), text("str_scspxxcg"));
    EXPECT_EQ(out.accepted, 3);
    const QList<QByteArray> sent = scale.dingJianDatagrams();
    // The probe, the connect message and three records, with nothing sent twice.
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0], QByteArray::fromHex("41434C415300"));
    EXPECT_EQ(sent[1],
              QByteArray::fromHex("030501040C0403040104"
                                  "00"));
    ASSERT_EQ(scale.records().size(), 3);
    // The PLU is padded to eight digits.
    EXPECT_EQ(scale.records()[0].plu, "00000001");
    EXPECT_EQ(scale.records()[2].price, "3.00");
    EXPECT_TRUE(scale.malformed().isEmpty());
}

TEST_F(DingJianExchange, RepliesThatDoNotCount)
{
    // A repeated 0xCF is ignored: still one record per acknowledgement.
    scale.setFault(FakeScale::Fault::DuplicateAck);
    Outcome out = upload(3);
    EXPECT_TRUE(out.success.has_value());
    EXPECT_EQ(scale.records().size(), 3);

    // A 0xCF from another address never counts.
    FakeScale stranger;
    ASSERT_TRUE(stranger.listen());
    // Sends the upload to the second scale, whose replies come from another address than the one
    // the goods went to.
    EsBalanceLinkSettings::current().dingJianGoodsPort = stranger.dingJianGoodsPort();
    stranger.setFault(FakeScale::Fault::StrangerReply);
    out = upload(3);
    EXPECT_EQ(out.error.value_or(QString()), text("str_ljcsqjcdzcipsfzq"));
    EXPECT_EQ(out.accepted, 0);
    // Only the first record was sent: the reply was ignored, so the upload waited for a valid one
    // until it gave up.
    EXPECT_EQ(stranger.records().size(), 1);
}

TEST_F(DingJianExchange, FailuresEndTheUploadWithTheirText)
{
    // A wrong reply to record 2 leaves 1 accepted and has its own text. Silence from the start and
    // silence after two records both end with the text for no answer, and only the count tells
    // them apart.
    const struct {
        FakeScale::Fault fault;
        int n;
        const char* text;
        int accepted;
    } cases[] = {
        {FakeScale::Fault::WrongReplyAt, 2, "str_scspxxsb", 1}, // 0x41 among the records
        {FakeScale::Fault::Silent, 0, "str_ljcsqjcdzcipsfzq", 0},
        {FakeScale::Fault::Silent, 2, "str_ljcsqjcdzcipsfzq", 2},
    };
    for (const auto& c : cases) {
        FakeScale fresh;
        ASSERT_TRUE(fresh.listen());
        EsBalanceLinkSettings::current().dingJianGoodsPort = fresh.dingJianGoodsPort();
        fresh.setFault(c.fault, c.n);
        const Outcome out = upload(3);
        EXPECT_FALSE(out.success) << int(c.fault);
        EXPECT_EQ(out.error.value_or(QString()), text(c.text)) << int(c.fault);
        EXPECT_EQ(out.accepted, c.accepted) << int(c.fault);
    }
    // An empty address ends the upload with its own error text.
    const Outcome none = upload(1, QString());
    EXPECT_EQ(none.error.value_or(QString()), text("str_dzcljspipdzwk"));
}

} // namespace
