#include "routes/cashier/common/QuantityScanCatcher.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

QuantityScanCatcher::QuantityScanCatcher(QWidget* field, RawKeyboardTextFieldController* controller, Sink sink)
    : QObject(field)
    , _controller(controller)
    , _sink(std::move(sink))
{
    _steady.start();
    field->installEventFilter(this);
    connect(controller, &RawKeyboardTextFieldController::textChanged, this, &QuantityScanCatcher::textChanged);
}

void QuantityScanCatcher::textChanged()
{
    // The keypad or the dialog set the entry: the next key starts a run of its own.
    if (!std::exchange(_keyPassed, false) && !_restoring)
        endRun();
}

qint64 QuantityScanCatcher::arrival(const QKeyEvent* key) const
{
    // The window system stamps its key events; a key made up by the program has no stamp.
    if (key->timestamp() != 0)
        return qint64(key->timestamp());
    return _steady.elapsed();
}

bool QuantityScanCatcher::closeToLast(qint64 time) const
{
    return !_run.isEmpty() && time >= _last && time - _last <= kBurstGapMs;
}

bool QuantityScanCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    _keyPassed = false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const qint64 time = arrival(key);
    const QString c = key->text();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && _run.size() > 1 && closeToLast(time))
        return takeScan(qobject_cast<QWidget*>(watched));
    if (enter || c.size() != 1 || c.at(0) < QChar(0x20)) {
        // A person's Enter, backspace or arrow.
        endRun();
        return false;
    }
    if (!closeToLast(time)) {
        _run.clear();
        _before = _controller->text();
    }
    _run += c;
    _last = time;
    // The field takes the key as typed: a person's keys stay, a scan's are undone at its Enter.
    _keyPassed = true;
    return false;
}

bool QuantityScanCatcher::takeScan(QWidget* field)
{
    const QString code = std::exchange(_run, QString());
    _restoring = true;
    _controller->setText(std::exchange(_before, QString()));
    _restoring = false;
    if (_sink)
        _sink(code);
    else
        ToastMan::show(Messages::text(QStringLiteral("str_scan_not_taken")), field);
    return true;
}

void QuantityScanCatcher::endRun()
{
    _run.clear();
    _before.clear();
}

#include "moc_QuantityScanCatcher.cpp"
