#pragma once
// Keys a barcode scanner types into the number field of a dialog that asks for a quantity or
// an amount. A scanner types a code and Enter like a keyboard, only faster than any person: a
// burst of keys each closer to the one before than a person types, ended by Enter, is a scanned
// code. The field gets back the text it had before the burst, and the code goes to the sink
// (or, without one, the cashier is told it was not taken). Keys a person types stay in the
// field, however many; a person's key and a burst after it are never joined, whatever their
// length.
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;
class RawKeyboardTextFieldController;

class QuantityScanCatcher : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const QString& code)>;

    // Keys closer together than this (milliseconds) come from a scanner.
    static constexpr qint64 kBurstGapMs = 40;

    // Watches the keys of field over controller; scanned codes go to sink.
    QuantityScanCatcher(QWidget* field, RawKeyboardTextFieldController* controller, Sink sink);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 arrival(const QKeyEvent* key) const;
    bool closeToLast(qint64 time) const;
    bool takeScan(QWidget* field);
    void endRun();
    void textChanged();

    RawKeyboardTextFieldController* _controller;
    Sink _sink;
    QElapsedTimer _steady; // for keys that come without a time of their own
    QString _run; // the keys of the current run, each close to the one before
    QString _before; // the field's text when the run began
    qint64 _last = 0; // when the run's last key came
    bool _keyPassed = false; // the last key went on to the field, which may change the text
    bool _restoring = false;
};
