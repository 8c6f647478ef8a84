#pragma once
// One goods line of the customer's cart: in landscape a table row (name, unit price,
// quantity, subtotal), in portrait a white card with the goods picture.
#include "models/subscreen/SettleOrderGoodsInfo.h"
#include "routes/subscreen/widget/SettleInfoLook.h"

#include <QWidget>

class QLabel;
class NetworkImageWidget;

class SettleGoodsRow : public QWidget {
    Q_OBJECT
public:
    SettleGoodsRow(const SettleInfoLook& look, QWidget* parent = nullptr);

    // Only the texts that differ are set again.
    void setLine(const SettleOrderGoodsInfo& line);

private:
    void buildLandscape(const SettleInfoLook& look);
    void buildPortrait(const SettleInfoLook& look);

    bool _portrait;
    QLabel* _name = nullptr;
    QLabel* _price = nullptr;
    QLabel* _count = nullptr;
    QLabel* _total = nullptr;
    NetworkImageWidget* _picture = nullptr;
};
