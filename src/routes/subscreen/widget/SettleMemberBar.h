#pragma once
// The dark member bar over the cart and the settlement: the shop's round logo and either the
// welcome words or the member's masked phone and remaining points.
#include "routes/subscreen/widget/SettleInfoLook.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

class SettleMemberBar : public QWidget {
    Q_OBJECT
public:
    SettleMemberBar(const QString& objectName, const SettleInfoLook& look, QWidget* parent = nullptr);

    void setMember(const std::optional<QString>& phone, std::optional<double> points);

private:
    QLabel* _top;
    QLabel* _bottom;
};
