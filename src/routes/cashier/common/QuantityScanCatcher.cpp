#include "routes/cashier/common/QuantityScanCatcher.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

QuantityScanCatcher::QuantityScanCatcher(QWidget* field, RawKeyboardTextFieldController* controller, int integerDigits,
                                         int decimalDigits, Sink sink)
    : QObject(field)
    , _controller(controller)
    , _integerDigits(integerDigits)
    , _decimalDigits(decimalDigits)
    , _sink(std::move(sink))
{
    field->installEventFilter(this);
    connect(controller, &RawKeyboardTextFieldController::textChanged, this, &QuantityScanCatcher::textChanged);
}

void QuantityScanCatcher::textChanged()
{
    // The keypad or the dialog set the entry: the next key starts a run of its own.
    if (!std::exchange(_keyPassed, false) && !_restoring)
        endRun();
}

bool QuantityScanCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    _keyPassed = false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString c = key->text();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter || c.size() != 1 || c.at(0) < QChar(0x20)) {
        const bool overflow = _overflow;
        const QString run = _run;
        const QString before = _before;
        endRun();
        // Only Enter ends a scan; backspace or an arrow is a person at the keyboard.
        if (!overflow || !enter)
            return false;
        _restoring = true;
        _controller->setText(before);
        _restoring = false;
        if (_sink && !run.contains(QLatin1Char('.')))
            _sink(run);
        else
            ToastMan::show(Messages::text(QStringLiteral("str_scan_not_taken")), qobject_cast<QWidget*>(watched));
        return true;
    }
    if (_run.isEmpty())
        _before = _controller->text();
    _run += c;
    if (!_overflow) {
        const qsizetype point = _run.indexOf(QLatin1Char('.'));
        _overflow = point < 0 ? _run.size() > _integerDigits
                              : point > _integerDigits || _run.size() - point - 1 > _decimalDigits;
    }
    // Past a quantity's length the field refuses the key anyway.
    if (_overflow)
        return true;
    _keyPassed = true;
    return false;
}

void QuantityScanCatcher::endRun()
{
    _run.clear();
    _before.clear();
    _overflow = false;
}

#include "moc_QuantityScanCatcher.cpp"
