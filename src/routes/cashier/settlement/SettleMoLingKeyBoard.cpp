#include "routes/cashier/settlement/SettleMoLingKeyBoard.h"

#include "languagepack/Messages.h"
#include "routes/cashier/settlement/SettleQuickKey.h"
#include "utils/NumberUtil.h"
#include "widgets/SizeAdapter.h"

#include <QVBoxLayout>

#include <algorithm>

std::array<double, 4> SettleMoLingKeyBoard::amountsOf(double amount)
{
    // Digits of the amount written with two decimals; the tens are 0 below 10.
    const QString text = NumberUtil::money(amount < 0 ? -amount : amount);
    const QString whole = text.section(QLatin1Char('.'), 0, 0);
    const QString decimals = text.section(QLatin1Char('.'), 1, 1);
    const QString units = whole.right(1);
    const QString tens = whole.size() >= 2 ? whole.right(2) : units;
    return {QStringLiteral("0.0%1").arg(decimals.right(1)).toDouble(), QStringLiteral("0.%1").arg(decimals).toDouble(),
            QStringLiteral("%1.%2").arg(units, decimals).toDouble(),
            QStringLiteral("%1.%2").arg(tens, decimals).toDouble()};
}

SettleMoLingKeyBoard::SettleMoLingKeyBoard(double amount, std::optional<int> chosen,
                                           std::function<void(int, double)> onKey, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settleMoLingKeys"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(this, [column] { column->setSpacing(SizeAdapter::w(10)); });
    const std::array<double, 4> amounts = amountsOf(amount);
    for (int i = 0; i < 4; ++i) {
        const int number = i + 1;
        const double value = amounts[size_t(i)];
        // A key that takes nothing off, or the same as a key above it, is not offered: 7.80
        // shows 0.80 and 7.80 once each.
        if (value <= 0.0 || std::find(amounts.begin(), amounts.begin() + i, value) != amounts.begin() + i)
            continue;
        const QString face = Messages::text(QStringLiteral("str_mo")) + NumberUtil::money(value);
        auto* key = new SettleQuickKey(
            face, SettleQuickKey::outlined(chosen == number), [onKey, number, value] { onKey(number, value); }, this);
        key->setObjectName(QStringLiteral("moLingKey_%1").arg(number));
        column->addWidget(key, 1);
    }
    // The keys keep the height they have with four; the ones left out leave room below.
    for (int i = column->count(); i < 4; ++i)
        column->addStretch(1);
}

#include "moc_SettleMoLingKeyBoard.cpp"
