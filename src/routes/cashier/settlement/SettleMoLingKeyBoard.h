#pragma once
// The four wipe-zero choices of an amount: its hundredths, its decimals, its units with the
// decimals and its tens and units with the decimals (123.45 offers 0.05, 0.45, 3.45, 23.45).
// A key reports its number (1 to 4) and amount; the chosen one is drawn in the primary colour.
// Only keys that take something off are offered, each amount once.
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class SettleMoLingKeyBoard : public QWidget {
    Q_OBJECT
public:
    SettleMoLingKeyBoard(double amount, std::optional<int> chosen, std::function<void(int, double)> onKey,
                         QWidget* parent = nullptr);

    // The four amounts offered for an amount, top to bottom.
    static std::array<double, 4> amountsOf(double amount);
};
