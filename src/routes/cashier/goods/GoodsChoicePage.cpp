/*
 * Shows a goods list in which one goods at a time is chosen. Taps in the list and picks from the
 * search page both end in choose(), which keeps the goods, redraws the list and then tells the
 * callback.
 */
#include "routes/cashier/goods/GoodsChoicePage.h"

#include "routes/base/PaneNavigator.h"
#include "routes/cashier/goods/GoodsChoiceSearchPage.h"
#include "routes/common/goods/GoodsSearchWidgetHandler.h"

GoodsChoicePage::GoodsChoicePage(std::function<void(GoodsBean)> onGoodsSelected, int navigatorId, QWidget* parent)
    : GoodsListPageBase(navigatorId, parent)
    , _onGoodsSelected(std::move(onGoodsSelected))
{
    setObjectName(QStringLiteral("GoodsChoicePage"));
}

QWidget* GoodsChoicePage::createGoodsItem(int index)
{
    const QList<GoodsBean> goods = currentGoods();
    if (index < 0 || index >= goods.size())
        return nullptr;
    const GoodsBean bean = goods.at(index);
    // Matched by id, so the mark survives a rebuild with fresh copies.
    const bool selected = _chosenGoods && _chosenGoods->id == bean.id;
    QPointer<GoodsChoicePage> self(this);
    auto tap = [self, bean] {
        if (self)
            self->onGoodsTap(bean);
    };
    return GoodsSearchWidgetHandler::buildGoodsItemWidget(bean, selected, tap, {});
}

void GoodsChoicePage::onGoodsTap(const GoodsBean& goods)
{
    choose(copyOf(goods));
}

void GoodsChoicePage::choose(const GoodsBean& goods)
{
    // Set before the rebuild, because createGoodsItem() reads it to mark the chosen item.
    _chosenGoods = goods;
    rebuildGoods();
    if (_onGoodsSelected)
        _onGoodsSelected(goods);
}

void GoodsChoicePage::onSearchTapped()
{
    // The search page holds this callback, so a pick after this page is gone does nothing.
    QPointer<GoodsChoicePage> self(this);
    auto chosen = [self](GoodsBean goods) {
        if (self)
            self->choose(goods);
    };
    PaneNavigator::pushIn(this, navigatorId(), new GoodsChoiceSearchPage(chosen, navigatorId()));
}

#include "moc_GoodsChoicePage.cpp"
