#pragma once
// What the customer display is sent of one cart. The first message, and any after the display
// joined or asked again, is the whole cart with each line's local id; the others carry only the
// lines that came or changed (with their place), the ids of the lines gone and the message's
// other fields, so a scan costs the same in a cart of 2,000 lines as in one of 5. Each message
// names its cart and counts up: the display applies a change only on top of the message just
// before it from the same cart, and asks for the whole cart otherwise.
#include "models/GoodsModel.h"
#include "models/subscreen/ShopCartOrderInfoMessage.h"
#include "utils/Json.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

class CartDisplayFeed {
public:
    CartDisplayFeed();

    // The line with this local id came, changed or moved since the last message.
    void lineChanged(const QString& key);
    // The line with this local id left the cart.
    void lineRemoved(const QString& key);
    // The next message is the whole cart.
    void wholeNeeded() { _wholeNeeded = true; }
    // True when the next message can be the changes alone.
    bool changesReady() const;

    // The whole cart: message is the full payload built from lines, in their order.
    Json whole(const std::vector<const GoodsBean*>& lines, const ShopCartOrderInfoMessage& message);
    // The changes since the last message; head is the payload without lines. Its total stands
    // when given; without one the total is the sum of the lines as the display holds them.
    Json changes(const std::vector<const GoodsBean*>& lines, ShopCartOrderInfoMessage head);

private:
    quint64 _cart; // this cart among the carts of the process
    qint64 _sequence = 0;
    bool _wholeNeeded = true;
    bool _keyed = false; // every line of the last whole had its own id
    QSet<QString> _changed;
    QSet<QString> _removed;
    // The line totals and their exact sum as the display holds them.
    QHash<QString, double> _shownTotals;
    double _shownTotal = 0.0;
};
