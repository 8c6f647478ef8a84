#pragma once
// The call-number page's keypad for a pick-up or table number: a display field, the keys
// 1 to 9, "00", "0" and DEL, and a confirm button that hands over the typed text (none when
// nothing was ever typed). The text has no length limit and stays after confirming.
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

class CallNumberSearchKeyBoard : public QWidget {
    Q_OBJECT
public:
    using ConfirmCallback = std::function<void(const std::optional<QString>&)>;

    explicit CallNumberSearchKeyBoard(ConfirmCallback onConfirm, QWidget* parent = nullptr);

    std::optional<QString> typedText() const { return _text; }
    // A key's tap: "DEL" removes the last character, any other label is appended.
    void onKey(const QString& label);
    void confirm();

private:
    QWidget* buildKeyWidget(const QString& label);
    void redraw();

    ConfirmCallback _onConfirm;
    std::optional<QString> _text;
    QLabel* _display = nullptr;
};
