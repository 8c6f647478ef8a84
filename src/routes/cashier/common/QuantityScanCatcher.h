#pragma once
// Keys a barcode scanner types into a quantity field while a dialog asks for a quantity. A
// scanner types a code and Enter like a keyboard. A run of keys ended by Enter that is longer
// than a quantity may be is no quantity: the field gets back the text it had before the run. A
// run of plain digits is handed on as a code (to the sink, when there is one); one mixed with a
// typed point cannot be told apart from the typing, and the cashier is told it was not taken. A
// run that ends otherwise (backspace) was a person's typing and stays as the field took it.
#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class RawKeyboardTextFieldController;

class QuantityScanCatcher : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const QString& code)>;

    // Watches the keys of field over controller, whose quantity has at most integerDigits digits
    // before its point and decimalDigits after it.
    QuantityScanCatcher(QWidget* field, RawKeyboardTextFieldController* controller, int integerDigits,
                        int decimalDigits, Sink sink);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endRun();
    void textChanged();

    RawKeyboardTextFieldController* _controller;
    int _integerDigits;
    int _decimalDigits;
    Sink _sink;
    QString _run; // the keys typed since the last key that is not a character
    QString _before; // the field's text when the run began
    bool _overflow = false; // the run is longer than a quantity
    bool _keyPassed = false; // the last key went on to the field, which may change the text
    bool _restoring = false;
};
