#pragma once
// The portrait overlay over the advertisements while the customer's cart is not empty: the
// cart, settlement and payment-code layers of the landscape pane in a portrait arrangement,
// without a welcome layer and without a fetched code picture. Made anew each time the cart
// fills, with the last cart message; it starts without a settlement.
#include "eventbus/EventManager.h"
#include "models/subscreen/ShopCartOrderInfoMessage.h"
#include "routes/base/BaseNoTitlePage.h"

#include <optional>

class SettleInfoLayers;

class VerticalSettleInfoPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit VerticalSettleInfoPage(const std::optional<ShopCartOrderInfoMessage>& cart, QWidget* parent = nullptr);

protected:
    void initState() override;
    void dispose() override;
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFFF2F3F5); }

private:
    ShopCartOrderInfoMessage _cart;
    SettleInfoLayers* _layers = nullptr;
    EventSubscription _shopCartOrderChangedSubscription;
    EventSubscription _settleInfoChangedSubscription;
};
