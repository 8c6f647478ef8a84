#include "routes/cashier/common/ShopCartSeam.h"

#include <QHash>

namespace {

QHash<int, ShopCartSeam*>& registry()
{
    static QHash<int, ShopCartSeam*> carts;
    return carts;
}

} // namespace

ShopCartSeam::~ShopCartSeam()
{
    auto& carts = registry();
    for (auto it = carts.begin(); it != carts.end();) {
        if (it.value() == this)
            it = carts.erase(it);
        else
            ++it;
    }
}

void ShopCartSeam::registerCart(int navigatorId, ShopCartSeam* cart)
{
    if (cart)
        registry().insert(navigatorId, cart);
    else
        registry().remove(navigatorId);
}

ShopCartSeam* ShopCartSeam::find(int navigatorId)
{
    return registry().value(navigatorId, nullptr);
}
