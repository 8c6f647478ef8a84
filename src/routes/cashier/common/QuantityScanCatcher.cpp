#include "routes/cashier/common/QuantityScanCatcher.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CommonToastDialog.h"
#include "routes/cashier/common/NumberKeyBoardController.h"
#include "widgets/input/RawKeyboardTextFieldController.h"

#include <QCoroTask>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

// No scanned code is this long: older keys of a long run are let go.
constexpr std::size_t kScanRunKeys = 256;

// Set on a context while its scan notice is open.
constexpr const char* kScanNoticeOpen = "scanNoticeOpen";

} // namespace

QuantityScanCatcher::QuantityScanCatcher(QWidget* field, RawKeyboardTextFieldController* controller, Sink sink,
                                         NumberKeyBoardController* keypad)
    : QuantityScanCatcher(field, Entry{}, std::move(sink))
{
    QPointer<NumberKeyBoardController> pad(keypad);
    _entry.text = [controller] { return controller->text(); };
    _entry.setText = [controller](const QString& text) { controller->setText(text); };
    _entry.replacing = [pad] { return pad && pad->replaceOnNextKey; };
    _entry.setReplacing = [pad](bool replacing) {
        if (pad)
            pad->replaceOnNextKey = replacing;
    };
    connect(controller, &RawKeyboardTextFieldController::textChanged, this, &QuantityScanCatcher::fieldChanged);
}

QuantityScanCatcher::QuantityScanCatcher(QWidget* field, Entry entry, Sink sink)
    : QObject(field)
    , _entry(std::move(entry))
    , _sink(std::move(sink))
{
    _steady.start();
    field->installEventFilter(this);
}

QuantityScanCatcher::QuantityScanCatcher(QWidget* target, Sink sink) : QObject(target), _sink(std::move(sink))
{
    _steady.start();
    target->installEventFilter(this);
}

void QuantityScanCatcher::fieldChanged()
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
        if (_entry.setReplacing && key->key() == Qt::Key_Backspace)
            _entry.setReplacing(false);
        endRun();
        return false;
    }
    if (!_keys.empty() && (time < _keys.back().at || time - _keys.back().at > kBurstPauseMs))
        _keys.clear();
    if (_keys.size() >= kScanRunKeys)
        _keys.erase(_keys.begin());
    const bool replacing = _entry.replacing && _entry.replacing();
    _keys.push_back(RunKey{time, c.at(0), _entry.text ? _entry.text() : QString(), replacing});
    if (!_entry.setText)
        return false; // no field here: the key goes on as it came
    // The field takes the key as typed: a person's keys stay, a scan's are undone at its Enter.
    return passToField(watched, event, replacing && (c.at(0).isDigit() || c.at(0) == QLatin1Char('.')));
}

bool QuantityScanCatcher::passToField(QObject* field, QEvent* event, bool clearFirst)
{
    const QPointer<QuantityScanCatcher> self(this);
    _passing = true;
    if (clearFirst) {
        _entry.setReplacing(false);
        _entry.setText(QString());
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
    if (_entry.setText)
        _entry.setText(first.before);
    // The code was never typed: a pre-filled number is still to be typed over.
    if (_entry.setReplacing)
        _entry.setReplacing(first.replacing);
    if (_sink)
        _sink(code);
    else
        ToastMan::show(Messages::text(QStringLiteral("str_scan_not_taken")), field);
    return true;
}

void QuantityScanCatcher::tellNotTaken(QWidget* context, const QString& textKey)
{
    if (!context || context->property(kScanNoticeOpen).toBool())
        return;
    context->setProperty(kScanNoticeOpen, true);
    auto notice = [](QPointer<QWidget> over, QString text) -> QCoro::Task<> {
        const QStringList labels{Messages::text(QStringLiteral("str_queding"))};
        co_await CommonToastDialog::show(over, text, labels);
        if (over)
            over->setProperty(kScanNoticeOpen, false);
    };
    startDetached(notice(context, Messages::text(textKey)), context, QStringLiteral("scanNotTaken"));
}

void QuantityScanCatcher::endRun()
{
    _keys.clear();
}

#include "moc_QuantityScanCatcher.cpp"
