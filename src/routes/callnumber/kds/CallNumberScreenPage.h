#pragma once
// The base of the kitchen display and the take-meal board: full-window screens on navigator
// 1001 that refuse a system back, keep a push hook while they live, and show a clock that
// moves every second while the screen rebuilds once a minute (onMinuteRebuild). A header over
// a body row; their queries go one at a time.
#include "routes/base/BaseNoTitlePage.h"
#include "routes/common/RequestOutcome.h"

#include <QCoroTask>

#include <functional>

class CallNumberPushService;
class ClockTicker;
class QHBoxLayout;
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
    // The screen: the header over the body row, which takes the rest.
    QWidget* buildScreen(QWidget* header, QHBoxLayout* body);
    // Hands the answer to take once it comes, unless the screen was left meanwhile.
    void awaitAnswer(QCoro::Task<RequestOutcome> answer, std::function<void(const RequestOutcome&)> take,
                     const QString& step);
    // The toast of a failed request (none for a silent one).
    void showFailure(const RequestOutcome& outcome);

    // A query runs: the next waits for it.
    bool _isLoading = false;

private:
    ClockTicker* _ticker = nullptr;
    CallNumberPushService* _pushService = nullptr;
    QLabel* _clock = nullptr;
};
