#pragma once
// Scale tests: a FakeScale on 127.0.0.1, the link table pointed at its ports with the local
// port left to the system and the pauses shortened, and helpers for goods and transfers.
#include "SettingFixture.h"
#include "models/stock/GoodsInfo.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"
#include "support/FakeScale.h"

#include <optional>

// A weighed goods item as the catalogue lists it.
inline GoodsInfo scaleGoods(const QString& name, std::optional<QString> barcode, double price)
{
    GoodsInfo g;
    g.name = name;
    g.barcode = std::move(barcode);
    g.sellPrice = price;
    g.type = 2;
    return g;
}

class EsBalanceTest : public SettingTest {
protected:
    void SetUp() override
    {
        SettingTest::SetUp();
        ASSERT_TRUE(scale.listen()) << scale.lastError().toStdString();
        EsBalanceLinkSettings& s = EsBalanceLinkSettings::current();
        s = EsBalanceLinkSettings{};
        s.daHuaPort = scale.daHuaPort();
        s.dingJianGoodsPort = scale.dingJianGoodsPort();
        s.dingJianLabelPort = scale.dingJianLabelPort();
        s.dingJianLocalPort = 0;
        s.connectTimeoutMs = 400;
        s.replyTimeoutMs = 400;
        s.daHuaListenPauseMs = 5;
        s.daHuaWritePauseMs = 5;
        s.daHuaStartPauseMs = 10;
        s.daHuaGoodsEndPauseMs = 10;
        s.daHuaHotKeyPauseMs = 10;
        s.daHuaLabelPauseMs = 5;
        s.dingJianStepPauseMs = 10;
        s.dingJianRecordPauseMs = 5;
        s.dingJianFramePauseMs = 5;
        s.dingJianNextFramePauseMs = 2;
        s.dingJianClosePauseMs = 10;
    }

    void TearDown() override
    {
        EsBalanceLinkSettings::current() = EsBalanceLinkSettings{};
        SettingTest::TearDown();
    }

    FakeScale scale;
};
