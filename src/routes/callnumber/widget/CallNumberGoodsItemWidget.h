#pragma once
// One take group of an order on the call-number page: a "Not taken" or "Have taken" band
// over one row per line with its name, its quantity and, in the "Not taken" group, a take
// button that is active once something prepared waits (or always when the shop calls
// without kitchen counts).
#include "routes/callnumber/service/CallNumberHandler.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

class CallNumberGoodsItemWidget : public QWidget {
    Q_OBJECT
public:
    using TakeCallback = std::function<void(CallNumberOrderGoodsInfoBean*)>;

    CallNumberGoodsItemWidget(const OrderGoodsCallGroup& group, TakeCallback onTake, QWidget* parent = nullptr);

    // "x2": a quantity rounded to a whole number.
    static QString quantityText(double quantity);
    // The practice text of a line (its practice groups, else its practice names), and the
    // add-on text for its add-ons and ordered count.
    static std::optional<QString> practiceText(const CallNumberOrderGoodsInfoBean& line);
    static std::optional<QString> chargingText(const CallNumberOrderGoodsInfoBean& line);
    // The practice and add-on lines under a goods row, with a gap before them; none when
    // both texts are empty.
    static QWidget* buildExtraLines(const CallNumberOrderGoodsInfoBean& line, QWidget* parent);
    // Whether the take button of a line in the "Not taken" group is active.
    static bool canTakeLine(const CallNumberOrderGoodsInfoBean& line);

private:
    QWidget* buildRow(CallNumberOrderGoodsInfoBean* line, bool notTaken);

    TakeCallback _onTake;
};
