#pragma once
// What a tap on a goods tile of the cashier panes does: combined goods pass the
// combined dialog, goods with practices or add-ons pass the goods line editor
// on a prepared copy, weighed goods go as they are; the line then goes into the
// cart of the pane's navigator (7005 the table cart, any other the retail
// cart).
#include "models/GoodsModel.h"

#include <QCoroTask>

class QWidget;

class GoodsListCommonHandler {
public:
    static QCoro::Task<> onGoodsItemClickService(GoodsBean goods, int navigatorId, QWidget* context = nullptr);

    // The copy the line editor opens with: a main line of quantity 1 at its
    // current price.
    static GoodsBean prepareEditorCopy(const GoodsBean& goods);
    // Whether the goods need the line editor before the cart.
    static bool needsEditor(const GoodsBean& goods);
};
