#pragma once
// An observable count-down: a 1 s periodic timer lowers the count, and when it reaches 0
// while the timer still runs the timer stops and the finish callback runs (at most once).
#include <QObject>

#include <functional>

class QTimer;

class CountDownTimerService : public QObject {
    Q_OBJECT
public:
    CountDownTimerService(int count, std::function<void()> onFinish, QObject* parent = nullptr);
    ~CountDownTimerService() override;

    int count() const { return _count; }
    bool isActive() const;

    void startTimer();
    // Stops the timer; a stopped count-down never finishes.
    void cancel();
    // Stops and forgets the timer.
    void dispose();
    // One step of the count-down, as the timer makes it.
    void tick();

signals:
    void countChanged(int count);

private:
    int _count;
    std::function<void()> _onFinish;
    QTimer* _timer = nullptr;
};
