#pragma once
// The call-number screens in a real window against BackOfficeStub: orders built as the
// server sends them, the shop's calling type, speech recorded, toasts recorded.
#include "cashier/CashierFixture.h"

#include "routes/callnumber/CallNumberOrderCard.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/speech/SpeechTtsManager.h"
#include "support/RecordingSpeechEngine.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <nlohmann/json.hpp>

#include <vector>

namespace callfixture {

// A goods line: ordered, prepared and taken counts.
inline Json dish(qint64 goodsId, double count, double prepared, double taken, const char* name = "Latte")
{
    return Json{{"commodityId", goodsId}, {"name", name},       {"count", count},
                {"haveCount", prepared},  {"takeCount", taken}, {"addMaterialId", nullptr},
                {"updateType", 1}};
}

inline Json order(qint64 id, const char* code, Json lines, qint64 orderSource = 3)
{
    return Json{{"id", id},
                {"orderNo", "CN" + std::to_string(id)},
                {"orderSource", orderSource},
                {"mealCode", code},
                {"createTime", "2026-12-15 09:00:00"},
                {"callCount", 0},
                {"detailList", std::move(lines)}};
}

inline Json page(const Json& rows, int totalPages = 1)
{
    return Json{{"totalSizes", rows.size()}, {"totalPages", totalPages}, {"content", rows}};
}

} // namespace callfixture

class CallNumberTest : public CashierTest {
protected:
    void SetUp() override
    {
        CashierTest::SetUp();
        SpeechTtsManager::_getInstance().setEngineFactory(
            [this] { return std::make_unique<RecordingSpeechEngine>(&spoken); });
        QCoro::waitFor(SpeechTtsManager::_getInstance().initTts());
    }
    void TearDown() override
    {
        SpeechTtsManager::_getInstance().reset();
        SpeechTtsManager::_getInstance().setEngineFactory({});
        config()->callingType = 1;
        CashierTest::TearDown();
    }

    CashierConfigurationService* config() { return global.cashierConfigurationService(); }

    // Taps like a person: once the loading overlay, which takes every tap, is down.
    static void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(idle(w));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    // The loading overlay over w's window is down (waiting for it); false when w went meanwhile.
    static bool idle(QWidget* w)
    {
        QPointer<QWidget> alive(w);
        return testutil::waitUntil([&] { return alive && !OverlaySlot::of(alive)->isBlocking(); });
    }

    template <class T = QWidget>
    T* find(QWidget* root, const QString& name, int timeoutMs = 3000)
    {
        T* w = nullptr;
        testutil::waitUntil([&] { return (w = root->findChild<T*>(name)) != nullptr && w->isVisible(); }, timeoutMs);
        return w;
    }

    // The shown children of root with that name, in creation order.
    template <class T = QWidget>
    static std::vector<T*> shown(QWidget* root, const QString& name)
    {
        std::vector<T*> out;
        for (T* w : root->findChildren<T*>(name))
            if (w->isVisible())
                out.push_back(w);
        return out;
    }

    static QString labelText(QWidget* root, const char* name)
    {
        auto* label = root ? root->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    static void screenshot(QWidget* window, const QString& name)
    {
        QDir().mkpath(QStringLiteral(KORVANE_ARTIFACTS_DIR));
        window->grab().save(QStringLiteral(KORVANE_ARTIFACTS_DIR) + QLatin1Char('/') + name, "PNG");
    }

    QStringList spoken;
};
