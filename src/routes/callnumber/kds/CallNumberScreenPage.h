#pragma once
// The base of the kitchen display and the take-meal board: full-window screens on navigator
// 1001 that refuse a system back, keep a push hook while they live, and show a clock that
// moves every second while the screen rebuilds once a minute (onMinuteRebuild).
#include "routes/base/BaseNoTitlePage.h"

class CallNumberPushService;
class ClockTicker;
class QLabel;

class CallNumberScreenPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kNavigatorId = 1001;

    explicit CallNumberScreenPage(QWidget* parent = nullptr);

    bool onWillPop() override { return false; }

protected:
    void initState() override;
    void dispose() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF1E212A); }

    // The rebuild on the 61st tick and every 60th after it.
    virtual void onMinuteRebuild() = 0;
    // The header's clock at a design font size.
    QLabel* buildClock(int textSize, QWidget* parent);
    // Back on navigator 1001.
    void leave();

private:
    ClockTicker* _ticker = nullptr;
    CallNumberPushService* _pushService = nullptr;
    QLabel* _clock = nullptr;
};
