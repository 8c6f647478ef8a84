/*
 * Stacks one key per value in a column and hands the tapped value to a single callback. The public
 * constructor only supplies the usual amounts and currency faces to the protected one, which
 * builds the keys.
 */
#include "routes/cashier/settlement/SettleAmountKeyBoard.h"

#include "common/Constant.h"
#include "routes/cashier/settlement/SettleQuickKey.h"
#include "widgets/SizeAdapter.h"

#include <QVBoxLayout>

SettleAmountKeyBoard::SettleAmountKeyBoard(std::function<void(int)> onKey, QWidget* parent)
    : SettleAmountKeyBoard(
        {100, 50, 20, 10}, [](int v) { return Constant::rmb_sysbol() + QString::number(v); }, std::move(onKey), parent)
{
}

SettleAmountKeyBoard::SettleAmountKeyBoard(const QList<int>& values, const std::function<QString(int)>& face,
                                           std::function<void(int)> onKey, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settleQuickKeys"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(this, [column] { column->setSpacing(SizeAdapter::w(10)); });
    for (const int value : values) {
        // Each key holds its own copy of onKey and its value, since both the parameter and the
        // loop variable are gone by the time of a tap.
        auto* key = new SettleQuickKey(
            face(value), SettleQuickKey::filled(), [onKey, value] { onKey(value); }, this);
        key->setObjectName(QStringLiteral("quickKey_%1").arg(value));
        column->addWidget(key, 1);
    }
}

#include "moc_SettleAmountKeyBoard.cpp"
