#pragma once
// The shop's cashier switches and order taxes, loaded after login and read by every
// checkout screen through getCacheInstance(). Until a load sets them every switch is off,
// callingType is 1 and the lists are empty.
#include "models/CashierModel.h"
#include "models/ShopModel.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <vector>

class CashierConfigurationService : public QObject {
    Q_OBJECT
public:
    // Button marks ("EsShopButton/list"); a switch is on when its status is 1.
    static constexpr qint64 kMarkShoppingGuide = 12;
    static constexpr qint64 kMarkPettyCash = 15;
    static constexpr qint64 kMarkAddGoods = 19;
    static constexpr qint64 kMarkInventoryQuery = 20;
    static constexpr qint64 kMarkMoLing = 21;
    static constexpr qint64 kMarkManualClose = 22;

    explicit CashierConfigurationService(QObject* parent = nullptr);

    // The service of the registered GlobalController; null while none is registered.
    static CashierConfigurationService* getCacheInstance();

    // The retail cart lives in a later folder: it hands in how its shopping-guide switch
    // is set, and every button load sets it to enableDaogou().
    static void setShoppingGuideSwitchSink(std::function<void(bool)> sink);

    // Buttons; common configuration (then the order taxes when isRate is on); taxes.
    // None of them fails: failures are logged and toasted.
    QCoro::Task<> queryConfiguration();
    QCoro::Task<> queryCommonConfig();
    QCoro::Task<> queryTaxesConfigList();

    // The first entry with mark 12 (19) decides; no entry means off.
    bool enableDaogou() const;
    bool enableAddGoods() const;

    std::vector<ButtonConfig> buttonConfigs;
    bool isRate = false;
    bool isDiscount = false;
    bool isCommission = false;
    qint64 callingType = 1;
    bool isOriginRefund = false;
    bool pettyCashSwitch = false;
    bool inventoryQuerySwitch = false;
    bool moLingSwitch = false;
    bool manualCloseSwitch = false;
    std::vector<TaxesConfigInfoBean> taxesConfigs;

    // Watched values: the home shell follows them.
    bool isOpen() const { return _isOpen; }
    bool isCalling() const { return _isCalling; }
    void setIsOpen(bool value);
    void setIsCalling(bool value);

signals:
    void isOpenChanged(bool value);
    void isCallingChanged(bool value);

private:
    bool firstButtonOn(qint64 mark) const;

    bool _isOpen = false;
    bool _isCalling = false;
};
