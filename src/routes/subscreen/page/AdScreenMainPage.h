#pragma once
// The customer display's home page. It asks the host for the token (kept in the HTTP
// client's memory) and, after its first frame, for the orientation: 0 gives the landscape
// layout (advertisements beside the cart pane), any other value the portrait one
// (advertisements under the cart overlay, shown while the cart is not empty). Until the
// answer the page is empty.
#include "eventbus/EventManager.h"
#include "models/subscreen/ShopCartOrderInfoMessage.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>

#include <optional>

class ColorBox;
class VerticalModeController;

class AdScreenMainPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit AdScreenMainPage(QWidget* parent = nullptr);

    std::optional<qint64> uiDirection() const { return _uiDirection; }
    VerticalModeController* controller() const { return _controller; }

protected:
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF101114); }

private:
    QCoro::Task<> initLibrary();
    QCoro::Task<> initUiDirection();
    QWidget* buildHorizontal();
    QWidget* buildVertical();
    void onVerticalCart(const Json& message);
    void showOverlay(bool shown);

    std::optional<qint64> _uiDirection;
    VerticalModeController* _controller;
    EventSubscription _cartSubscription;
    std::optional<ShopCartOrderInfoMessage> _lastCart;
    ColorBox* _root = nullptr;
    QWidget* _overlayHost = nullptr;
    QWidget* _overlay = nullptr;
};
