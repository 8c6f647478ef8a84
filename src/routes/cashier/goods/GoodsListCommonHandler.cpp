/*
 * Turns a tapped goods item into a cart line inside a coroutine that may pause at up to two
 * dialogs before it reaches a cart. Dismissing either dialog ends the coroutine with nothing
 * added. The goods are taken by value, so the caller's list may change while a dialog is open.
 */
#include "routes/cashier/goods/GoodsListCommonHandler.h"

#include "routes/cashier/common/CombinedGoodsDialog.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/cashier/goods/GoodsInfoDialog.h"
#include "routes/common/goods/GoodsCommonHandler.h"

#include <QPointer>
#include <QWidget>

bool GoodsListCommonHandler::needsEditor(const GoodsBean& goods)
{
    // A list that is present but empty counts as none, so such goods skip the editor.
    return (goods.wayList && !goods.wayList->empty()) || (goods.associatedList && !goods.associatedList->empty());
}

GoodsBean GoodsListCommonHandler::prepareEditorCopy(const GoodsBean& goods)
{
    GoodsBean copy = copyOf(goods);
    copy.commodityExtraType = 1;
    copy.number = 1.0;
    GoodsCommonHandler::initSingleGoodsInfo(copy);
    GoodsCommonHandler::updateCommoditySalePrice(copy);
    return copy;
}

QCoro::Task<> GoodsListCommonHandler::onGoodsItemClickService(GoodsBean goods, int navigatorId, QWidget* context)
{
    // The widget may be destroyed during an await; the guarded pointer then reads null instead of
    // dangling.
    const QPointer<QWidget> ctx(context);
    GoodsBean line;
    if (goods.type == GoodsBean::typeWeighed) {
        // The carts copy what they get and ask for the weight themselves.
        line = std::move(goods);
    } else {
        if (goods.type == GoodsBean::typeCombined) {
            const std::optional<bool> confirmed = co_await CombinedGoodsDialog::show(ctx, goods.id.value_or(0));
            if (!confirmed)
                co_return;
        }
        line = copyOf(goods);
        // Tested on the copy; goods without choices go on to the cart as that plain copy, without
        // the preparation below.
        if (needsEditor(line)) {
            GoodsBean prepared = prepareEditorCopy(line);
            std::optional<GoodsBean> edited = co_await GoodsInfoDialog::edit(ctx, std::move(prepared));
            if (!edited)
                co_return;
            line = std::move(*edited);
        }
    }
    // Found only now: the cart may have gone while a dialog was open.
    ShopCartSeam* cart
        = navigatorId == ShopCartSeam::kTableNavigatorId ? ShopCartSeam::tableCart() : ShopCartSeam::retailCart();
    if (cart)
        co_await cart->add(std::move(line));
}
