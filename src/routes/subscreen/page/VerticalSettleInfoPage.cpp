/*
 * Feeds one layers widget from two event subscriptions, parsing the JSON of each event before
 * handing it on. The cart is also kept in a member, so buildContentWidget can show whatever came
 * before the widget existed. A settlement is not kept: one that arrives before the layers are
 * built is dropped.
 */
#include "routes/subscreen/page/VerticalSettleInfoPage.h"

#include "routes/subscreen/widget/SettleInfoLayers.h"

#include <nlohmann/json.hpp>

VerticalSettleInfoPage::VerticalSettleInfoPage(const std::optional<ShopCartOrderInfoMessage>& cart, QWidget* parent)
    : BaseNoTitlePage(parent)
    , _cart(cart.value_or(ShopCartOrderInfoMessage{}))
{
    setObjectName(QStringLiteral("VerticalSettleInfoPage"));
}

void VerticalSettleInfoPage::initState()
{
    BaseNoTitlePage::initState();
    EventManager& bus = EventManager::instance();
    _shopCartOrderChangedSubscription = bus.on<ShopCartOrderChangedEvent>([this](const ShopCartOrderChangedEvent& e) {
        // A message that cannot be parsed becomes an empty cart, so the previous customer's goods
        // do not stay on screen.
        _cart = fromJson<ShopCartOrderInfoMessage>(e.message).value_or(ShopCartOrderInfoMessage{});
        if (_layers && !isDisposed())
            _layers->setCart(_cart);
    });
    _settleInfoChangedSubscription = bus.on<SettleInfoChangedEvent>([this](const SettleInfoChangedEvent& e) {
        if (_layers && !isDisposed())
            _layers->setSettle(fromJson<SettleInfoMessage>(e.message));
    });
}

void VerticalSettleInfoPage::dispose()
{
    BaseNoTitlePage::dispose();
    // The handlers capture this, so both subscriptions end with the page.
    _shopCartOrderChangedSubscription.cancel();
    _settleInfoChangedSubscription.cancel();
}

QWidget* VerticalSettleInfoPage::buildContentWidget()
{
    _layers = new SettleInfoLayers(SettleInfoLook::portraitLook());
    _layers->setCart(_cart);
    return _layers;
}

#include "moc_VerticalSettleInfoPage.cpp"
