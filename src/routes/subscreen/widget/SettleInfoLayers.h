#pragma once
// The stacked layers of the customer's cart and settlement screen, later ones on top:
// welcome (landscape only) while the cart is empty, the cart while it is not, the settlement
// while the cashier's settlement is shown, and the payment code while a mobile payment
// waits. Hidden layers take no room.
#include "models/subscreen/SettleInfoMessage.h"
#include "models/subscreen/ShopCartOrderInfoMessage.h"
#include "routes/subscreen/widget/SettleInfoLook.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class SettleGoodsList;
class SettleMemberBar;
class SettlePayCodeLayer;

class SettleInfoLayers : public QWidget {
    Q_OBJECT
public:
    SettleInfoLayers(const SettleInfoLook& look, QWidget* parent = nullptr);

    void setCart(const ShopCartOrderInfoMessage& cart);
    void setSettle(const std::optional<SettleInfoMessage>& settle);
    void setPayCodeImage(const QImage& image);

private:
    QWidget* buildWelcomePage();
    QWidget* buildShopCartInfoPage();
    QWidget* buildSettleInfoPage();
    QWidget* buildInfoBar();
    QWidget* buildAmountBlocks();
    QWidget* buildPayWayBar();
    void updateVisibility();
    // A label whose whole text is one key, looked up again when the language changes.
    QLabel* fixedText(QLabel* label, const QString& key);
    void retranslate();

    SettleInfoLook _look;
    std::vector<std::pair<QLabel*, QString>> _fixedTexts;
    ShopCartOrderInfoMessage _cart;
    std::optional<SettleInfoMessage> _settle;
    QWidget* _welcome = nullptr;
    QWidget* _cartLayer = nullptr;
    QWidget* _settleLayer = nullptr;
    SettlePayCodeLayer* _payCode = nullptr;
    SettleMemberBar* _cartMember = nullptr;
    SettleMemberBar* _settleMember = nullptr;
    SettleGoodsList* _goods = nullptr;
    QLabel* _total = nullptr;
    QLabel* _desk = nullptr;
    QLabel* _waiter = nullptr;
    QLabel* _plate = nullptr;
    QLabel* _collection = nullptr;
    QLabel* _change = nullptr;
    QLabel* _receivable = nullptr;
    QLabel* _discount = nullptr;
    QLabel* _paid = nullptr;
    QWidget* _payIconBox = nullptr;
    QLabel* _payName = nullptr;
};
