#pragma once
// The scrolling goods list of the customer's cart. A new cart message updates the rows in
// place: rows are reused in order, added or removed only at the end, and a row whose line
// did not change keeps its texts untouched.
#include "models/subscreen/SettleOrderGoodsInfo.h"
#include "routes/subscreen/widget/SettleInfoLook.h"

#include <QScrollArea>

#include <optional>
#include <vector>

class QVBoxLayout;
class SettleGoodsRow;

class SettleGoodsList : public QScrollArea {
    Q_OBJECT
public:
    SettleGoodsList(const SettleInfoLook& look, QWidget* parent = nullptr);

    void setLines(const std::vector<SettleOrderGoodsInfo>& lines);
    int rowCount() const { return int(_rows.size()); }

private:
    SettleInfoLook _look;
    QWidget* _body;
    QVBoxLayout* _column;
    std::vector<SettleGoodsRow*> _rows;
    std::vector<std::optional<SettleOrderGoodsInfo>> _shown; // the line each row shows now
};
