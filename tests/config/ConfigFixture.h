#pragma once
// The logged-in terminal of tests/support with a device id, and the global controller
// forgotten after each test.
#include "eventbus/EventManager.h"
#include "routes/common/GlobalController.h"
#include "support/LoggedInFixture.h"

#include <QCoroTask>

class ConfigTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        SpUtil::putString("deviceId", QStringLiteral("dev-1"));
    }

    void TearDown() override
    {
        GlobalController::setCurrent(nullptr);
        testutil::spin();
        LoggedInTest::TearDown();
    }
};
