/*
 * Sets up the customer display in two independent tasks: one hands the host's token to the HTTP
 * client, the other asks for the orientation and builds the matching layout into the empty root.
 * In portrait, cart messages are parsed into _lastCart and reduced to one boolean in the
 * controller. That boolean drives both the advertisement page, which pauses, and showOverlay(),
 * which creates or removes the cart page. Landscape uses neither the controller nor the overlay,
 * since its cart pane is a page of its own.
 */
#include "routes/subscreen/page/AdScreenMainPage.h"

#include "common/DetachedTask.h"
#include "http/HttpManager.h"
#include "routes/base/ColorBox.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "routes/subscreen/page/AdvertisementPage.h"
#include "routes/subscreen/page/SettleInfoPage.h"
#include "routes/subscreen/page/VerticalModeController.h"
#include "routes/subscreen/page/VerticalSettleInfoPage.h"
#include "routes/subscreen/service/SettleInfoHandler.h"
#include "utils/JsonText.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <nlohmann/json.hpp>

namespace {
constexpr int kAdvertNavigatorId = 3001;
constexpr int kSettleNavigatorId = 2001;
} // namespace

AdScreenMainPage::AdScreenMainPage(QWidget* parent)
    : BaseNoTitlePage(parent)
    , _controller(new VerticalModeController(this))
{
    setObjectName(QStringLiteral("AdScreenMainPage"));
}

void AdScreenMainPage::initState()
{
    BaseNoTitlePage::initState();
    startDetached(initLibrary(), this, QStringLiteral("initLibrary"));
}

QCoro::Task<> AdScreenMainPage::initLibrary()
{
    // The page can be deleted while the host's answer is awaited, so members may be touched after
    // co_await only once this pointer has been checked.
    QPointer<AdScreenMainPage> self(this);
    NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
    const QString token = co_await channel.getAccessToken();
    if (!self)
        co_return;
    // The token stays in this client's memory: the stored one is the cashier's.
    HttpManager::instance().setAuthorization(token);
    channel.printLoggerMessage(QStringLiteral("客显屏服务 ::: 初始化完成 》》》》》》》"));
}

void AdScreenMainPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    startDetached(initUiDirection(), this, QStringLiteral("initUiDirection"));
}

QCoro::Task<> AdScreenMainPage::initUiDirection()
{
    QPointer<AdScreenMainPage> self(this);
    NativeMethodChannelFroSubScreen& channel = NativeMethodChannelFroSubScreen::getInstance();
    const qint64 direction = co_await channel.subScreenUiDirection();
    if (!self)
        co_return;
    _uiDirection = direction;
    // Stored for AdScreenApp, which picks its design size from this preference when it is
    // constructed.
    SpUtil::putInt(PrefKeys::subScreenUiDirection, direction);
    channel.printLoggerMessage(QStringLiteral("客显屏横竖屏 ::: uiDirection = ") + QString::number(direction));
    // The layout is built once: the orientation holds for the life of the window.
    if (_root && !_root->child())
        _root->setChild(direction == 0 ? buildHorizontal() : buildVertical());
    if (direction != 1)
        co_return;
    // The subscription comes before the look at the kept cart, with nothing awaited between them,
    // so no cart change falls into a gap.
    _cartSubscription = EventManager::instance().on<ShopCartOrderChangedEvent>(
        [this](const ShopCartOrderChangedEvent& e) { onVerticalCart(e.message); });
    // A cart that came while the orientation was asked for is shown now.
    if (const Json& cart = channel.currentCart(); !cart.is_null())
        onVerticalCart(cart);
}

void AdScreenMainPage::onVerticalCart(const Json& message)
{
    // The member's phone never goes into a log line.
    NativeMethodChannelFroSubScreen::getInstance().printLoggerMessage(
        QStringLiteral("客显竖屏结算页面 ::: 接收到购物车订单消息 》》》data = ") + rk::dumpQ(MLog::maskJson(message)));
    // The cart must be stored before setValue(): showOverlay() hangs on the controller's signal
    // and builds its page from _lastCart.
    _lastCart = fromJson<ShopCartOrderInfoMessage>(message);
    if (isDisposed())
        return;
    _controller->setValue(!SettleInfoHandler::checkShopCartOrderInfoEmpty(_lastCart));
}

void AdScreenMainPage::dispose()
{
    // The callback holds a bare pointer to this page, so it is cancelled before the base class
    // disposes.
    _cartSubscription.cancel();
    BaseNoTitlePage::dispose();
}

QWidget* AdScreenMainPage::buildContentWidget()
{
    // Empty until the host answers the orientation.
    _root = new ColorBox(QColor(0xFF101114));
    return _root;
}

QWidget* AdScreenMainPage::buildHorizontal()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch factors add up to the design width, 1406 + 514 = 1920. A row 960 wide is shared
    // as 703 and 257.
    layout->addWidget(NestedRouteNavigator::build(new AdvertisementPage(nullptr), kAdvertNavigatorId), 1406);
    layout->addWidget(NestedRouteNavigator::build(new SettleInfoPage, kSettleNavigatorId), 514);
    return row;
}

QWidget* AdScreenMainPage::buildVertical()
{
    auto* stack = new QWidget;
    auto* layout = new QGridLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both widgets share cell (0, 0). The overlay host is added second, which puts it above the
    // advertisements, and it stays hidden until the controller reports a cart.
    layout->addWidget(new AdvertisementPage(_controller), 0, 0);
    _overlayHost = new QWidget;
    _overlayHost->setObjectName(QStringLiteral("verticalOverlayHost"));
    auto* hostLayout = new QGridLayout(_overlayHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    _overlayHost->hide();
    layout->addWidget(_overlayHost, 0, 0);
    connect(_controller, &VerticalModeController::valueChanged, this, &AdScreenMainPage::showOverlay);
    return stack;
}

void AdScreenMainPage::showOverlay(bool shown)
{
    if (!_overlayHost)
        return;
    // The old overlay is deleted only when control returns to the event loop, so the pointer is
    // cleared now. Each showing gets a new page made from the latest cart.
    if (_overlay) {
        _overlay->deleteLater();
        _overlay = nullptr;
    }
    if (shown) {
        _overlay = new VerticalSettleInfoPage(_lastCart);
        _overlayHost->layout()->addWidget(_overlay);
    }
    _overlayHost->setVisible(shown);
}

#include "moc_AdScreenMainPage.cpp"
