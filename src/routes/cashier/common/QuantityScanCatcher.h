#pragma once
// Keys a barcode scanner types into the number field of a dialog or page that asks for a
// quantity or an amount. A scanner types a code and Enter like a keyboard, only faster than any person: a
// run of keys each close to the one before, with at most one longer pause, ended by Enter, is
// a scanned code when it is as long as the shortest code the till scans. The field gets back
// the text it had before the run's first key, whatever it took of the run (its length limit
// may have refused most of it), and the whole code goes to the sink (or, without one, the
// cashier is told it was not taken). Keys a person types stay in the field, however many, and
// so does a short quantity typed quickly; a person's key well before a burst is never joined
// to it. A person's Enter goes on to the field, which confirms where its dialog says so.
// With the keypad beside the field, the keyboard follows the keypad's rule: while the keypad
// would type a new number over a pre-filled one, so does the first digit or point typed.
// Watching a whole page or dialog rather than a field, it takes only a scanned code's Enter:
// every other key goes on as it came.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class NumberKeyBoardController;
class QKeyEvent;
class QWidget;
class RawKeyboardTextFieldController;

class QuantityScanCatcher : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const QString& code)>;

    // A scanner's keys come at most this far apart (milliseconds)...
    static constexpr qint64 kBurstGapMs = 50;
    // ...but for one pause a code may hold, up to this long (a busy machine, a scanner's buffer).
    static constexpr qint64 kBurstPauseMs = 150;
    // ...and holds at least this many characters. The goods codes the till scans are EAN-8 and
    // UPC-E (8), EAN-13 and scale labels (13, 18) and the shops' own codes, which start at five
    // digits; a person typing four or more keys within a scanner's pace is rare, and even more
    // so five, whereas a quick "12" or "100" and Enter is an ordinary quantity.
    static constexpr qsizetype kShortestCode = 5;

    // A field reached through its own state: its text, and whether the next digit types a new
    // number over it (the keypad's rule after the field took the focus).
    struct Entry {
        std::function<QString()> text;
        std::function<void(const QString&)> setText;
        std::function<bool()> replacing;
        std::function<void(bool)> setReplacing;
    };

    // Watches the keys of field over controller; scanned codes go to sink. keypad, when given,
    // is the on-screen keypad beside the field.
    QuantityScanCatcher(QWidget* field, RawKeyboardTextFieldController* controller, Sink sink,
                        NumberKeyBoardController* keypad = nullptr);
    // Watches the keys of field, whose state entry reads and writes; the owner calls
    // fieldChanged whenever that text changes.
    QuantityScanCatcher(QWidget* field, Entry entry, Sink sink);
    // Watches the keys that reach target outside any field.
    QuantityScanCatcher(QWidget* target, Sink sink);

    // The field's text was set: by something other than a key passing, it starts a new run.
    void fieldChanged();

    // Tells the cashier over context, with the text of textKey, that a scanned code was not
    // taken, in a notice that stays until closed; one at a time over a context, which speaks
    // for every code scanned while it is open.
    static void tellNotTaken(QWidget* context, const QString& textKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One key of the current run, with the field's text before it and whether it was to type
    // a new number over that text.
    struct RunKey {
        qint64 at = 0;
        QChar character;
        QString before;
        bool replacing = false;
    };

    qint64 arrival(const QKeyEvent* key) const;
    // Where the scanned code an Enter at enterAt ends begins in _keys; -1 when it ends none.
    qsizetype scanStart(qint64 enterAt) const;
    bool passToField(QObject* field, QEvent* event, bool clearFirst);
    bool takeScan(QWidget* field, qsizetype start);
    void endRun();

    // Empty for a page watched outside any field.
    Entry _entry;
    Sink _sink;
    QElapsedTimer _steady; // for keys that come without a time of their own
    std::vector<RunKey> _keys; // the printable keys since the last break, oldest first
    bool _passing = false; // a key is with the field: its change is the key's own
};
