#pragma once
// State shared by the whole main window after login (module page, settings badge, the
// member being recharged) and the shop's configuration services. The main page makes one,
// calls init(), registers it with setCurrent() and, after its first frame, loads the
// configuration.
#include "models/member/MemberInfoBean.h"
#include "routes/base/CommonLoadingProxy.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/MobilePayConfigurationService.h"
#include "routes/common/NumberPlateService.h"
#include "routes/common/ShopInfoQueryService.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class GlobalController : public QObject {
    Q_OBJECT
public:
    using Load = std::function<QCoro::Task<>()>;
    // Makes the shop's ticket template service and returns its load. The printing code
    // lives in a later folder, so the application hands this in once at start-up.
    using TicketTemplateServiceFactory = std::function<Load()>;

    explicit GlobalController(QObject* parent = nullptr);
    ~GlobalController() override;

    // The registered controller (none before the main page registers one).
    static GlobalController* current();
    static void setCurrent(GlobalController* controller);
    static void setTicketTemplateServiceFactory(TicketTemplateServiceFactory factory);

    // Creates the five services with their defaults.
    void init();

    // Shows the overlay, runs the eight loads side by side and, when all of them (and the
    // order taxes) are in, hides the overlay and calls onDone. Returns at once.
    void queryConfiguration(CommonLoadingProxy loading, std::function<void()> onDone);
    // The same, awaitable.
    QCoro::Task<> queryConfigurationAsync(CommonLoadingProxy loading, std::function<void()> onDone);

    int currentMenuTabIndex() const { return _currentMenuTabIndex; }
    void setCurrentMenuTabIndex(int index);
    bool hasNewVersion() const { return _hasNewVersion; }
    void setHasNewVersion(bool value);
    // Whether the shop's takeout is open; shows or hides the takeout menu entry.
    bool takeOutOpen() const { return _takeOutOpen; }
    void setTakeOutOpen(bool value);
    int settingCenterTipsCounter() const { return _settingCenterTipsCounter; }
    // 1 while a new version is known, else 0.
    void updateSettingCenterTipsCounter();

    // Set only while the recharge dialog opened from the member detail is on screen.
    std::optional<MemberInfoBean> rechargeMember;

    NumberPlateService* numberPlateService() const { return _numberPlateService.get(); }
    MobilePayConfigurationService* mobilePayConfigurationService() const
    {
        return _mobilePayConfigurationService.get();
    }
    CashierConfigurationService* cashierConfigurationService() const { return _cashierConfigurationService.get(); }
    ShopInfoQueryService* shopInfoQueryService() const { return _shopInfoQueryService.get(); }

signals:
    void currentMenuTabIndexChanged(int index);
    void hasNewVersionChanged(bool value);
    void takeOutOpenChanged(bool value);
    void settingCenterTipsCounterChanged(int value);

private:
    int _currentMenuTabIndex = 1;
    bool _hasNewVersion = false;
    bool _takeOutOpen = false;
    int _settingCenterTipsCounter = 0;

    // Shared so that loads still running keep their service alive.
    std::shared_ptr<NumberPlateService> _numberPlateService;
    std::shared_ptr<MobilePayConfigurationService> _mobilePayConfigurationService;
    std::shared_ptr<CashierConfigurationService> _cashierConfigurationService;
    std::shared_ptr<ShopInfoQueryService> _shopInfoQueryService;
    Load _ticketTemplateLoad;
};
