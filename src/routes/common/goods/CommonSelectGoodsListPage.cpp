/*
 * Reports tapped goods to the opener's callback and gives the search page the same callback, so a
 * pick made there ends in the same place.
 */
#include "routes/common/goods/CommonSelectGoodsListPage.h"

#include "routes/base/PaneNavigator.h"
#include "routes/common/goods/CommonGoodsSearchPage.h"

CommonSelectGoodsListPage::CommonSelectGoodsListPage(std::function<void(GoodsBean)> onGoodsSelected, int navigatorId,
                                                     QWidget* parent)
    : GoodsListPageBase(navigatorId, parent)
    , _onGoodsSelected(std::move(onGoodsSelected))
{
    setObjectName(QStringLiteral("CommonSelectGoodsListPage"));
}

void CommonSelectGoodsListPage::onGoodsTap(const GoodsBean& goods)
{
    if (_onGoodsSelected)
        _onGoodsSelected(copyOf(goods));
}

void CommonSelectGoodsListPage::onSearchTapped()
{
    // The callback is copied, not moved, because this list still needs it afterwards.
    PaneNavigator::pushIn(this, navigatorId(), new CommonGoodsSearchPage(_onGoodsSelected, navigatorId()));
}

#include "moc_CommonSelectGoodsListPage.cpp"
