#pragma once
// The customer display's cart and settlement pane in landscape (514 of 1920 units wide):
// welcome, cart, settlement and payment-code layers driven by the cart and settlement
// messages. For payment mode 4 it fetches the code's picture; the picture always belongs to
// the address of the current settlement message.
#include "eventbus/EventManager.h"
#include "models/subscreen/SettleInfoMessage.h"
#include "models/subscreen/ShopCartOrderInfoMessage.h"
#include "routes/base/BaseNoTitlePage.h"

#include <optional>

class NetworkImageWidget;
class SettleInfoLayers;

class SettleInfoPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit SettleInfoPage(QWidget* parent = nullptr);

protected:
    void initState() override;
    void dispose() override;
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFFFFFFFF); }

private:
    void onCart(const Json& message);
    void onSettle(const Json& message);
    // Starts the fetch of mode 4's picture, or clears it when the message has none.
    void _fetchQrCode(const QString& address);

    ShopCartOrderInfoMessage _cart;
    std::optional<SettleInfoMessage> _settle;
    SettleInfoLayers* _layers = nullptr;
    NetworkImageWidget* _payCodeFetch = nullptr;
    EventSubscription _shopCartOrderChangedSubscription;
    EventSubscription _settleInfoChangedSubscription;
};
