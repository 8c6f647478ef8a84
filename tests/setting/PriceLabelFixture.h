#pragma once
// Price-label tests: the template store in a temporary folder, no settle pauses around a
// print, and the label printer's USB access and stored choice put back afterwards.
#include "SettingFixture.h"

#include "printing/label/LabelStore.h"
#include "printing/label/PrintProcessor.h"
#include "printing/ticket/UsbAdapter.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

class PriceLabelTest : public SettingTest {
protected:
    void SetUp() override
    {
        SettingTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        LabelStore::setFolder(folder.path());
        LabelStore::instance().templateList.clear();
        LabelStore::instance().printScope = -1;
        PrintProcessor::setSettleTime(std::chrono::milliseconds(0));
    }
    void TearDown() override
    {
        SettingTest::TearDown();
        UsbAdapter::instance().setBackend(nullptr);
        PrintProcessor::setSettleTime(std::chrono::milliseconds(500));
        SpUtil::remove(PrefKeys::priceLabelPrinterConfig);
        LabelStore::setFolder(QString());
    }

    // The shop's goods list with an apple and a pear, answered after delayMs.
    void serveTwoGoods(int delayMs = 0)
    {
        const Json goods{{"content",
                          Json::array({{{"id", 301}, {"name", "Apple"}, {"sellPrice", 3.5}, {"barcode", "6901"}},
                                       {{"id", 302}, {"name", "Pear"}, {"sellPrice", 4.0}, {"barcode", "6902"}}})}};
        stub.on("GET", "CommSpCommodity/appList", [goods, delayMs](const BackOfficeStub::Request&) {
            BackOfficeStub::Reply reply = BackOfficeStub::Reply::envelope(goods, 0);
            reply.delayMs = delayMs;
            return reply;
        });
    }

    QTemporaryDir folder;
};
