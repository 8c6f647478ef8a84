// A DaHua goods transfer against FakeScale on loopback TCP: one record per acknowledgement,
// success only after the last one's own acknowledgement, and each way the link can fail.
#include "EsBalanceFixture.h"
#include "routes/setting/es_balance/DaHuaEsBalanceTransformGoodsController.h"

#include "common/DetachedTask.h"

#include <QPointer>

namespace {

// Runs complete goods transfers over loopback TCP and checks how each one ends. The helper creates
// a controller, connects it, hands it the goods and starts sending, then waits for one of the two
// callbacks and returns the outcome with the number of accepted records. The tests vary the fault
// FakeScale plays. Those that do so start a fresh scale for each fault and point the shared port
// setting at it before the transfer, so no record or fault carries over from one case to the next.
class DaHuaLink : public EsBalanceTest {
protected:
    struct Outcome {
        bool success = false;
        std::optional<QString> error;
        int accepted = 0;
    };

    // Runs one transfer of `count` goods to address the way the goods page does.
    Outcome transfer(int count, const QString& address = QStringLiteral("127.0.0.1"))
    {
        Outcome out;
        bool ended = false;
        auto* controller = new DaHuaEsBalanceTransformGoodsController(address, &nav);
        controller->successCallback = [&] { out.success = ended = true; };
        controller->errorCallback = [&](const QString& text) {
            out.error = text;
            ended = true;
        };
        std::vector<DaHuaGoodsInfo> list;
        // Goods i gets the name Gi, the PLU i and the price i.50, so the third is G3 with PLU 3 at
        // 3.50.
        for (int i = 1; i <= count; ++i)
            list.push_back({QStringLiteral("G%1").arg(i), QString::number(i), QStringLiteral("%1.50").arg(i)});
        auto run = [](QPointer<DaHuaEsBalanceTransformGoodsController> c,
                      std::vector<DaHuaGoodsInfo> goods) -> QCoro::Task<> {
            // The controller may be deleted while the connection is pending, so the guarded
            // pointer is checked again after the await. When connecting fails nothing is sent and
            // the error callback ends the wait.
            if (!co_await c->connect() || !c)
                co_return;
            // The list is filled before the transfer starts, because the call below takes no goods
            // of its own.
            c->goodsList = std::move(goods);
            c->transformGoodsInfo();
        };
        startDetached(run(controller, std::move(list)), nullptr, QStringLiteral("transfer"));
        EXPECT_TRUE(testutil::waitUntil([&] { return ended; }, 8000));
        out.accepted = controller->acceptedCount();
        // Nothing more may come: a late acknowledgement would change the count.
        testutil::holdsFor([&] { return controller->acceptedCount() == out.accepted; }, 50);
        // Read a second time so that a count that moved during the 50 ms shows up in the result.
        out.accepted = controller->acceptedCount();
        // The callbacks write to locals of this function, so the controller must not outlive it.
        delete controller;
        return out;
    }
};

TEST_F(DaHuaLink, AcknowledgementsWholeSplitOrRepeatedCountOnce)
{
    for (FakeScale::Fault fault :
         {FakeScale::Fault::None, FakeScale::Fault::SplitAck, FakeScale::Fault::DuplicateAck}) {
        FakeScale fresh;
        ASSERT_TRUE(fresh.listen());
        // The controller takes its port from the shared settings, so this has to be set before the
        // transfer connects.
        EsBalanceLinkSettings::current().daHuaPort = fresh.daHuaPort();
        fresh.setFault(fault);
        const Outcome out = transfer(3);
        EXPECT_TRUE(out.success) << int(fault) << " " << out.error.value_or(QString()).toStdString();
        // A split acknowledgement must not be lost and a repeated one must not count twice: three
        // goods give exactly three.
        EXPECT_EQ(out.accepted, 3);
        ASSERT_EQ(fresh.records().size(), 3) << int(fault);
        // The PLU is padded to four digits, so 3 arrives as 0003.
        EXPECT_EQ(fresh.records()[2].plu, "0003");
        EXPECT_EQ(fresh.records()[2].price, "3.50");
        EXPECT_TRUE(fresh.malformed().isEmpty());
    }
}

TEST_F(DaHuaLink, FailuresReportTheirTextAndWhatTheScaleAccepted)
{
    // The second value is the record at which the fault strikes: a wrong reply to record 1 leaves
    // 0 accepted, while silence after 2 leaves 2. Silence, a wrong reply and a missing handshake
    // share one text; a refused and a closed connection have their own.
    const struct {
        FakeScale::Fault fault;
        int n;
        const char* text;
        int accepted;
    } cases[] = {
        {FakeScale::Fault::WrongReplyAt, 1, "str_ljcsqjcdzcipsfzq", 0}, // "OK" 13 10 without the 3
        {FakeScale::Fault::Silent, 2, "str_ljcsqjcdzcipsfzq", 2},
        {FakeScale::Fault::CloseAfter, 1, "str_dzcczfsyc", 1},
        {FakeScale::Fault::Refuse, 0, "str_dzcljsb", 0},
        {FakeScale::Fault::NoHandshake, 0, "str_ljcsqjcdzcipsfzq", 0},
    };
    for (const auto& c : cases) {
        FakeScale fresh;
        ASSERT_TRUE(fresh.listen());
        EsBalanceLinkSettings::current().daHuaPort = fresh.daHuaPort();
        fresh.setFault(c.fault, c.n);
        // Three goods, so each fault strikes before the last record is acknowledged.
        const Outcome out = transfer(3);
        EXPECT_FALSE(out.success) << int(c.fault);
        EXPECT_EQ(out.error.value_or(QString()), text(c.text)) << int(c.fault);
        EXPECT_EQ(out.accepted, c.accepted) << int(c.fault);
    }
}

TEST_F(DaHuaLink, AnEmptyAddressFailsWithoutASocket)
{
    const Outcome out = transfer(1, QString());
    EXPECT_EQ(out.error.value_or(QString()), text("str_dzcljspipdzwk"));
    // The error text alone would not show that no connection was tried; the scale's own count
    // does.
    EXPECT_EQ(scale.daHuaConnections(), 0);
}

} // namespace
