/*
 * Turns a search result into a GoodsItemBuilder whose tap calls the opener's callback, on top of
 * what GoodsSearchPageBase provides.
 */
#include "routes/common/goods/CommonGoodsSearchPage.h"

#include "routes/common/goods/GoodsItemBuilder.h"

CommonGoodsSearchPage::CommonGoodsSearchPage(std::function<void(GoodsBean)> onGoodsSelected, int navigatorId,
                                             QWidget* parent)
    : GoodsSearchPageBase(navigatorId, parent)
    , _onGoodsSelected(std::move(onGoodsSelected))
{
    setObjectName(QStringLiteral("CommonGoodsSearchPage"));
}

QWidget* CommonGoodsSearchPage::createGoodsItem(int index)
{
    if (index < 0 || index >= goodsList().size())
        return nullptr;
    // Copied by value, so the tap still has its goods when goodsList() has changed since the item
    // was built.
    const GoodsBean goods = goodsList().at(index);
    auto tap = [this, goods] {
        if (_onGoodsSelected)
            _onGoodsSelected(copyOf(goods));
    };
    return new GoodsItemBuilder(goods, tap, {});
}

#include "moc_CommonGoodsSearchPage.cpp"
