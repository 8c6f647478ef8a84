#include "routes/cashier/common/QuantityScanCatcher.h"

#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/NumberKeyBoardController.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

// No scanned code is this long: older keys of a long run are let go.
constexpr std::size_t kScanRunKeys = 256;

} // namespace

QuantityScanCatcher::QuantityScanCatcher(QWidget* field, RawKeyboardTextFieldController* controller, Sink sink,
                                         NumberKeyBoardController* keypad)
    : QObject(field)
    , _controller(controller)
    , _sink(std::move(sink))
    , _keypad(keypad)
{
    _steady.start();
    field->installEventFilter(this);
    connect(controller, &RawKeyboardTextFieldController::textChanged, this, &QuantityScanCatcher::textChanged);
}

QuantityScanCatcher::QuantityScanCatcher(QWidget* target, Sink sink)
    : QObject(target)
    , _controller(nullptr)
    , _sink(std::move(sink))
{
    _steady.start();
    target->installEventFilter(this);
}

void QuantityScanCatcher::textChanged()
{
    // The keypad or the dialog set the entry: the next key starts a run of its own.
    if (!_passing)
        endRun();
}

qint64 QuantityScanCatcher::arrival(const QKeyEvent* key) const
{
    // The window system stamps its key events; a key made up by the program has no stamp.
    if (key->timestamp() != 0)
        return qint64(key->timestamp());
    return _steady.elapsed();
}

qsizetype QuantityScanCatcher::scanStart(qint64 enterAt) const
{
    qint64 next = enterAt;
    bool paused = false;
    qsizetype start = qsizetype(_keys.size());
    for (qsizetype i = start - 1; i >= 0; --i) {
        const qint64 gap = next - _keys[std::size_t(i)].at;
        if (gap < 0 || gap > kBurstPauseMs)
            break;
        if (gap > kBurstGapMs) {
            if (paused)
                break;
            paused = true;
        }
        start = i;
        next = _keys[std::size_t(i)].at;
    }
    // A quantity typed quickly is shorter than any code.
    return qsizetype(_keys.size()) - start >= kShortestCode ? start : -1;
}

bool QuantityScanCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const qint64 time = arrival(key);
    const QString c = key->text();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const qsizetype start = scanStart(time);
        if (start >= 0)
            return takeScan(qobject_cast<QWidget*>(watched), start);
        // A person's Enter: the field confirms, or not, as it does.
        endRun();
        return false;
    }
    if (c.size() != 1 || c.at(0) < QChar(0x20)) {
        // A person's backspace or arrow; the backspace edits a pre-filled number, as the
        // keypad's delete does.
        if (_keypad && key->key() == Qt::Key_Backspace)
            _keypad->replaceOnNextKey = false;
        endRun();
        return false;
    }
    if (!_keys.empty() && (time < _keys.back().at || time - _keys.back().at > kBurstPauseMs))
        _keys.clear();
    if (_keys.size() >= kScanRunKeys)
        _keys.erase(_keys.begin());
    const bool replacing = _keypad && _keypad->replaceOnNextKey;
    _keys.push_back(RunKey{time, c.at(0), _controller ? _controller->text() : QString(), replacing});
    if (!_controller)
        return false; // no field here: the key goes on as it came
    // The field takes the key as typed: a person's keys stay, a scan's are undone at its Enter.
    return passToField(watched, event, replacing && (c.at(0).isDigit() || c.at(0) == QLatin1Char('.')));
}

bool QuantityScanCatcher::passToField(QObject* field, QEvent* event, bool clearFirst)
{
    const QPointer<QuantityScanCatcher> self(this);
    _passing = true;
    if (clearFirst) {
        _keypad->replaceOnNextKey = false;
        _controller->setText(QString());
    }
    // Handed over here rather than let through, so that the change the key makes is known as
    // its own (the field takes every printable key, so nothing goes on to the dialog).
    field->event(event);
    if (self)
        _passing = false;
    return true;
}

bool QuantityScanCatcher::takeScan(QWidget* field, qsizetype start)
{
    QString code;
    for (auto it = _keys.begin() + start; it != _keys.end(); ++it)
        code += it->character;
    const RunKey first = _keys[std::size_t(start)];
    endRun();
    if (_controller)
        _controller->setText(first.before);
    // The code was never typed: a pre-filled number is still to be typed over.
    if (_keypad)
        _keypad->replaceOnNextKey = first.replacing;
    if (_sink)
        _sink(code);
    else
        ToastMan::show(Messages::text(QStringLiteral("str_scan_not_taken")), field);
    return true;
}

void QuantityScanCatcher::endRun()
{
    _keys.clear();
}

#include "moc_QuantityScanCatcher.cpp"
