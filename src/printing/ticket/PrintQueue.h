#pragma once
// The one queue of print jobs: jobs (tickets, drawer pulses, test prints) run one after
// another, so a job never shares a transport's connection with another.
#include <QCoroTask>
#include <QObject>

#include <functional>

class PrintQueue : public QObject {
    Q_OBJECT
public:
    using Job = std::function<QCoro::Task<>()>;

    static PrintQueue& instance();

    // Waits for the earlier jobs, then runs this one; an error ends only this job.
    QCoro::Task<> run(Job job);
    // True while no job runs or waits.
    bool isIdle() const { return _serving == _next; }

Q_SIGNALS:
    void turnChanged();

private:
    PrintQueue() = default;
    quint64 _next = 0;
    quint64 _serving = 0;
};
