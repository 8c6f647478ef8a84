#pragma once
// The on-screen numeric keypad: digits, point, a blank key (or "00"), delete and confirm. It edits
// its controller's working text within an integer-digit and a decimal-digit limit and
// reports each new text and each confirm to its host.
#include "routes/cashier/common/NumberKeyBoardController.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;

struct NumberKeyBoardOptions {
    std::optional<QColor> bgColor; // white when absent
    std::function<void()> dataChangeBefore; // before every key but delete and confirm
    std::optional<int> integerPoint; // characters before the point; none: no limit
    std::optional<QString> okButtonText; // "str_queding" when absent or empty
    bool doubleZero = false; // the key left of 0 types "00"; blank otherwise
};

class NumberKeyBoardWidget : public QWidget {
    Q_OBJECT
public:
    static inline const QString kDelete = QStringLiteral("DEL");
    static inline const QString kOk = QStringLiteral("OK");
    static inline const QString kPoint = QStringLiteral(".");
    static inline const QString kBlank = QString();
    static inline const QString kDoubleZero = QStringLiteral("00");

    NumberKeyBoardWidget(NumberKeyBoardController* controller, std::function<void(const QString&)> onChanged,
                         int maxDecimalPoint, std::function<void()> onOk, NumberKeyBoardOptions options = {},
                         QWidget* parent = nullptr);

    // One key press; the keys call it with their value.
    void onButtonClicked(const QString& value);

    // A host with several fields builds the keypad with the limits of the focused field.
    void setLimits(int maxDecimalPoint, std::optional<int> integerPoint);
    int maxDecimalPoint() const { return _maxDecimalPoint; }
    std::optional<int> integerPoint() const { return _options.integerPoint; }

    // The key widget showing a value ("DEL", "OK", ".", "00" or a digit); null when not drawn.
    QWidget* keyWidget(const QString& value) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    // The text after one digit or point key under the limits; none when the key is refused.
    std::optional<QString> typed(const std::optional<QString>& source, const QString& key) const;
    QWidget* makeKey(const QString& value, const QString& label, bool primary);

    QPointer<NumberKeyBoardController> _controller;
    std::function<void(const QString&)> _onChanged;
    int _maxDecimalPoint;
    std::function<void()> _onOk;
    NumberKeyBoardOptions _options;
    QWidget* _pointSlot = nullptr;
};
