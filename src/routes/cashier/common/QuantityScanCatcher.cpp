#include "routes/cashier/common/QuantityScanCatcher.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"

#include <QKeyEvent>
#include <QWidget>

QuantityScanCatcher::QuantityScanCatcher(QWidget* field, int integerDigits, int decimalDigits, Field access, Sink sink)
    : QObject(field)
    , _integerDigits(integerDigits)
    , _decimalDigits(decimalDigits)
    , _access(std::move(access))
    , _sink(std::move(sink))
{
    field->installEventFilter(this);
}

bool QuantityScanCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString c = key->text();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter || c.size() != 1 || c.at(0) < QChar(0x20)) {
        // Enter ends a scan; any other key that is no character (backspace, arrows) is a person's.
        const bool overflow = _overflow;
        const QString run = _run;
        endRun();
        if (!overflow)
            return false;
        const bool code = enter && !run.contains(QLatin1Char('.')) && _sink;
        if (code) {
            _sink(run);
        } else {
            ToastMan::show(Messages::text(QStringLiteral("str_scan_not_taken")), qobject_cast<QWidget*>(watched));
        }
        return true;
    }
    if (_run.isEmpty())
        _before = _access.text();
    _run += c;
    if (_overflow)
        return true;
    const qsizetype point = _run.indexOf(QLatin1Char('.'));
    const bool quantity = point < 0 ? _run.size() <= _integerDigits
                                    : point <= _integerDigits && _run.size() - point - 1 <= _decimalDigits;
    if (quantity)
        return false;
    // No quantity is this long: what the run typed so far leaves the field again.
    _overflow = true;
    _access.setText(_before);
    return true;
}

void QuantityScanCatcher::endRun()
{
    _run.clear();
    _before.clear();
    _overflow = false;
}

#include "moc_QuantityScanCatcher.cpp"
