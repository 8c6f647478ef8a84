#include "routes/subscreen/page/SettleInfoPage.h"

#include "routes/subscreen/common/NativeMethodChannelFroSubScreen.h"
#include "routes/subscreen/widget/SettleInfoLayers.h"
#include "widgets/NetworkImageWidget.h"

#include <nlohmann/json.hpp>

SettleInfoPage::SettleInfoPage(QWidget* parent) : BaseNoTitlePage(parent)
{
    setObjectName(QStringLiteral("SettleInfoPage"));
}

void SettleInfoPage::initState()
{
    BaseNoTitlePage::initState();
    // A cart that came before this page did is shown at once.
    _cart = fromJson<ShopCartOrderInfoMessage>(NativeMethodChannelFroSubScreen::getInstance().currentCart())
                .value_or(ShopCartOrderInfoMessage{});
    // Not shown: it only fetches, by the image view's rules (http or https, size cap,
    // time-out), and drops an answer for an address that is no longer current.
    _payCodeFetch = new NetworkImageWidget(1, 1, 0, QString(), this);
    _payCodeFetch->hide();
    connect(_payCodeFetch, &NetworkImageWidget::stateChanged, this, [this](NetworkImageWidget::State state) {
        if (_layers && state == NetworkImageWidget::State::Loaded)
            _layers->setPayCodeImage(_payCodeFetch->image());
    });
    EventManager& bus = EventManager::instance();
    _shopCartOrderChangedSubscription
        = bus.on<ShopCartOrderChangedEvent>([this](const ShopCartOrderChangedEvent& e) { onCart(e.message); });
    _settleInfoChangedSubscription
        = bus.on<SettleInfoChangedEvent>([this](const SettleInfoChangedEvent& e) { onSettle(e.message); });
}

void SettleInfoPage::dispose()
{
    BaseNoTitlePage::dispose();
    _shopCartOrderChangedSubscription.cancel();
    _settleInfoChangedSubscription.cancel();
}

QWidget* SettleInfoPage::buildContentWidget()
{
    _layers = new SettleInfoLayers(SettleInfoLook::landscape());
    _layers->setCart(_cart);
    _layers->setSettle(_settle);
    return _layers;
}

void SettleInfoPage::onCart(const Json& message)
{
    _cart = fromJson<ShopCartOrderInfoMessage>(message).value_or(ShopCartOrderInfoMessage{});
    if (_layers && !isDisposed())
        _layers->setCart(_cart);
}

void SettleInfoPage::onSettle(const Json& message)
{
    _settle = fromJson<SettleInfoMessage>(message);
    const bool mode4 = _settle && _settle->mobilePayType == 4;
    _fetchQrCode(mode4 ? _settle->wtPayCodeImageUrl.value_or(QString()) : QString());
    if (_layers && !isDisposed())
        _layers->setSettle(_settle);
}

void SettleInfoPage::_fetchQrCode(const QString& address)
{
    // The same code: its picture stays, or its fetch goes on; a failed one is fetched again.
    if (address == _payCodeFetch->imageUrl() && !address.isEmpty()
        && _payCodeFetch->state() != NetworkImageWidget::State::Placeholder)
        return;
    if (_layers)
        _layers->setPayCodeImage(QImage());
    _payCodeFetch->setImageUrl(address);
}

#include "moc_SettleInfoPage.cpp"
