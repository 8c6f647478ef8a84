#pragma once
// The settlement's quick amounts, top to bottom 100, 50, 20 and 10, each face the currency
// symbol before the number; a key reports its value.
#include <QWidget>

#include <functional>

class SettleAmountKeyBoard : public QWidget {
    Q_OBJECT
public:
    explicit SettleAmountKeyBoard(std::function<void(int)> onKey, QWidget* parent = nullptr);

protected:
    // For keypads of the same shape with other values and faces.
    SettleAmountKeyBoard(const QList<int>& values, const std::function<QString(int)>& face,
                         std::function<void(int)> onKey, QWidget* parent);
};
