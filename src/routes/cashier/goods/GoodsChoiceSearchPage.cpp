/*
 * Draws the search results as cards with at most one chosen goods. A tap stores its own copy of
 * the goods, rebuilds the cards so that the frame follows the choice, and then runs the caller's
 * callback.
 */
#include "routes/cashier/goods/GoodsChoiceSearchPage.h"

#include "routes/common/goods/GoodsSearchWidgetHandler.h"

GoodsChoiceSearchPage::GoodsChoiceSearchPage(std::function<void(GoodsBean)> onGoodsSelected, int navigatorId,
                                             QWidget* parent)
    : GoodsSearchPageBase(navigatorId, parent)
    , _onGoodsSelected(std::move(onGoodsSelected))
{
    setObjectName(QStringLiteral("GoodsChoiceSearchPage"));
}

QWidget* GoodsChoiceSearchPage::createGoodsItem(int index)
{
    if (index < 0 || index >= goodsList().size())
        return nullptr;
    const GoodsBean goods = goodsList().at(index);
    const bool selected = _chosenGoods && _chosenGoods->id == goods.id;
    QPointer<GoodsChoiceSearchPage> self(this);
    // The goods is captured by value, so the tap does not depend on the list still holding that
    // index.
    auto tap = [self, goods] {
        if (!self)
            return;
        self->_chosenGoods = copyOf(goods);
        self->rebuildGoods();
        if (self->_onGoodsSelected)
            self->_onGoodsSelected(*self->_chosenGoods);
    };
    return GoodsSearchWidgetHandler::buildGoodsItemWidget(goods, selected, tap, {});
}

#include "moc_GoodsChoiceSearchPage.cpp"
