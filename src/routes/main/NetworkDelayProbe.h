#pragma once
// The home page's network delay: one timed GET of the back office's release query on its own
// network client, so the probe never waits behind the shop's requests.
#include <QCoroTask>
#include <QObject>

#include <optional>

class QNetworkAccessManager;

class NetworkDelayProbe : public QObject {
    Q_OBJECT
public:
    explicit NetworkDelayProbe(int timeoutMs, QObject* parent = nullptr);

    // The time to a 2xx answer in microseconds; none for any other end (time-out included).
    QCoro::Task<std::optional<qint64>> measure();

private:
    QNetworkAccessManager* _client = nullptr;
    int _timeoutMs = 0;
};
