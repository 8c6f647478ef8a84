#pragma once
// What every DaHua transfer (goods, hot keys, label lines) shares: it holds the link while
// it runs, counts the lines the scale acknowledged, ends once (success or the first error)
// and, when destroyed, stops and closes the link.
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

class DaHuaEsBalanceConnectController;

class DaHuaTransferBase : public QObject {
    Q_OBJECT
public:
    ~DaHuaTransferBase() override;

    std::function<void()> successCallback;
    std::function<void(const QString&)> errorCallback;

    // Takes the link over and connects it to the scale.
    QCoro::Task<bool> connect();

    // Lines the scale acknowledged.
    int acceptedCount() const { return _accepted; }
    bool isFinished() const { return _finished; }

protected:
    DaHuaTransferBase(QString ipAddress, QObject* parent);

    // One acknowledgement, already counted.
    virtual void onAck() = 0;
    // Lines this transfer sends in all; the scale closing earlier is a failure.
    virtual int lineCount() const = 0;

    // Writes one line unless the transfer has ended.
    void send(const QString& line);
    // Runs fn after delayMs unless the transfer ended meanwhile.
    void after(int delayMs, std::function<void()> fn);
    void finishWithSuccess();
    void finishWithError(const QString& text);

    DaHuaEsBalanceConnectController* connector = nullptr;

private:
    QString _ipAddress;
    int _accepted = 0;
    bool _finished = false;
};
