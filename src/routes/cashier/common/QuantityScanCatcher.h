#pragma once
// Keys a barcode scanner types into a quantity field while a dialog asks for a quantity. A
// scanner types a code and Enter like a keyboard. A run of keys (up to Enter) longer than a
// quantity may be is no quantity: the field gets back the text it had before the run and the rest
// of the run is kept from it. At Enter a run of plain digits is handed on as a code (to the sink,
// when there is one); one mixed with a typed point cannot be told apart from the typing, and the
// cashier is told it was not taken.
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

class QuantityScanCatcher : public QObject {
    Q_OBJECT
public:
    struct Field {
        std::function<QString()> text;
        std::function<void(const QString&)> setText;
    };
    using Sink = std::function<void(const QString& code)>;

    // Watches the keys of field, whose quantity has at most integerDigits digits before its point
    // and decimalDigits after it.
    QuantityScanCatcher(QWidget* field, int integerDigits, int decimalDigits, Field access, Sink sink);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endRun();

    int _integerDigits;
    int _decimalDigits;
    Field _access;
    Sink _sink;
    QString _run; // the keys typed since the last key that is not a character
    QString _before; // the field's text when the run began
    bool _overflow = false; // the run is longer than a quantity
};
