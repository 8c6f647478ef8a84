// The shared helpers every page and service uses: request parameters, the replaceable
// clock and the starter of tasks nobody awaits.
#include "common/DetachedTask.h"
#include "common/Global.h"
#include "common/RequestParams.h"
#include "support/TestUtil.h"
#include "utils/Clock.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QCoroTimer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// Gives each test an empty preference file holding only the device id "ab", which the request
// parameters show as the macNo "YWI=".
class SharedHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride(dir.filePath("prefs.ini"));
        ASSERT_TRUE(SpUtil::init());
        SpUtil::putString("deviceId", QString("ab"));
    }
    void TearDown() override
    {
        SpUtil::resetForTests();
        SpUtil::setFilePathOverride({});
        // The clock is shared by the whole process; an empty function returns it to system time.
        Clock::set({});
    }
    QTemporaryDir dir;
};

TEST_F(SharedHelpersTest, RequestParametersKeepTheirKeysAndOrder)
{
    // Nothing stored: the absent ids are left out, or sent as null where a shop is given.
    EXPECT_EQ(requestparams::device().dump(), R"({"macNo":"YWI="})");
    EXPECT_EQ(requestparams::shop().dump(), "{}");
    EXPECT_EQ(requestparams::shopUserDevice().dump(), R"({"macNo":"YWI="})");
    // A shop passed as an argument switches to the form that keeps an absent user id as null.
    EXPECT_EQ(requestparams::shopUserDevice(5).dump(), R"({"shopId":5,"userId":null,"macNo":"YWI="})");

    SpUtil::putInt("shopId", 3);
    SpUtil::putInt("userId", 7);
    EXPECT_EQ(requestparams::shop().dump(), R"({"shopId":3})");
    EXPECT_EQ(requestparams::shopUserDevice().dump(), R"({"shopId":3,"userId":7,"macNo":"YWI="})");
    // The argument 5 wins over the stored shop 3.
    EXPECT_EQ(requestparams::shopUserDevice(5).dump(), R"({"shopId":5,"userId":7,"macNo":"YWI="})");
}

TEST_F(SharedHelpersTest, ClockIsSetByTestsAndGoesBackToTheSystem)
{
    // Local time, one minute before midnight on a leap day. A date taken in UTC would fail in
    // zones behind it: at UTC-5 this moment is already 1 March.
    const qint64 fixed = QDateTime(QDate(2024, 2, 29), QTime(23, 59)).toMSecsSinceEpoch();
    Clock::set([fixed] { return fixed; });
    EXPECT_EQ(Clock::nowMs(), fixed);
    EXPECT_EQ(Clock::now().toMSecsSinceEpoch(), fixed);
    EXPECT_EQ(Clock::today(), QDate(2024, 2, 29));

    Clock::set({});
    // The two clocks are read at slightly different moments, so up to a second of difference is
    // allowed.
    EXPECT_LE(qAbs(Clock::nowMs() - QDateTime::currentMSecsSinceEpoch()), 1000);
}

QCoro::Task<int> failLater(bool* started)
{
    *started = true;
    QTimer timer;
    timer.start(10);
    // Suspends here, so the exception is thrown only after the caller has moved on.
    co_await timer;
    throw std::runtime_error("drawer jammed");
}

TEST_F(SharedHelpersTest, DetachedTaskLogsItsFailureInsteadOfLosingIt)
{
    QStringList lines;
    MLog::setSink([&](const QString& l) { lines << l; });
    MLog::setEnabled(true);
    bool started = false;
    QObject owner;
    // The log line is expected to start with the class name QObject, not with this object name.
    owner.setObjectName("owner");
    startDetached(failLater(&started), &owner, QStringLiteral("openCashDrawer"));
    EXPECT_TRUE(started); // runs at once, up to its first wait
    testutil::waitUntil([&] { return !lines.isEmpty(); });
    // Removed before the ASSERT, which may return early and would leave a sink referring to the
    // dead list.
    MLog::setSink({});
    MLog::init();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("QObject 》》》openCashDrawer 》》》failed: drawer jammed"))
        << lines[0].toStdString();
}

} // namespace
