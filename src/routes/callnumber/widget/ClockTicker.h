#pragma once
// The one-second tick of the kitchen display and the take-meal screen: every tick moves the
// clock; the 61st tick and every 60th after it also ask the screen to rebuild itself, so the
// cards' waiting times move once a minute while the clock moves every second.
#include <QDateTime>
#include <QObject>

class QTimer;

class ClockTicker : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kTicksPerRebuild = 60;

    explicit ClockTicker(QObject* parent = nullptr);

    void start();
    void stop();
    QDateTime currentTime() const { return _currentTime; }
    // One tick, as the timer gives it.
    void tick();

signals:
    void timeChanged(const QDateTime& time);
    void rebuildDue();

private:
    QTimer* _timer = nullptr;
    QDateTime _currentTime;
    int _timerCount = 0;
};
