#pragma once
// Pieces shared by the goods rows of the order details and the refund page: the column
// cells, the amount and quantity texts and the detail block under a line (add-ons, remark,
// reason, practice).
#include "models/order/OrderInfoGoodsBean.h"

#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace orderrows {

// Two decimals, trailing zeros kept.
// Up to three decimals, trailing zeros cut; "0" when absent.
QString quantity(std::optional<double> value);

// One column text of a row, in the dark text colour.
QLabel* cell(const QString& text, QWidget* parent, Qt::Alignment align = Qt::AlignCenter);

// The dashed rule of the detail block.
QWidget* dashLine(QWidget* parent);

// The block under a line, or null when it has nothing to show. mainCount is the main
// quantity the add-on counts are spread over; the details row falls back on the practice
// names and puts a rule before the add-ons and the practice, the refund row one rule on top.
QWidget* detailBlock(const OrderInfoGoodsBean& line, double mainCount, bool detailsRow, QWidget* parent);

} // namespace orderrows
