#pragma once
// The page of the route "/main": carries the home shell and the logged-in state as a whole
// (shop controllers, speech, token expiry, the shop's configuration, the current shop on
// the server, the petty-cash question) and guards the back action: only a second back
// within 2,500 ms leaves.
#include "eventbus/EventManager.h"
#include "routes/base/BaseNoTitlePage.h"

#include <functional>
#include <memory>

class DeviceUnbindPushService;
class GlobalController;
class HomePage;
class MemberController;
class TokenExpiredHandler;

class MainPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    static constexpr qint64 kBackIntervalMs = 2500;

    explicit MainPage(QWidget* parent = nullptr);
    ~MainPage() override;

    // What a second back press does; closing the window by default.
    static void setExitAction(std::function<void(QWidget*)> action);

    HomePage* homePage() const { return _homePage; }
    GlobalController* globalController() const { return _globalController; }
    MemberController* memberController() const { return _memberController; }
    TokenExpiredHandler* tokenExpiredHandler() const { return _tokenExpiredHandler; }

    bool onWillPop() override;
    void onPause() override;
    void onResume() override;

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF1F2229); }
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;

private:
    void initTextToSpeech();
    void initAccountTokenExpiredHandler();
    void updateUserCurrentShopId();
    void showPettyCashDialog();

    GlobalController* _globalController = nullptr;
    MemberController* _memberController = nullptr;
    qint64 _lastBackPress = 0;
    TokenExpiredHandler* _tokenExpiredHandler = nullptr;
    std::unique_ptr<DeviceUnbindPushService> _deviceUnbindPushService;
    EventSubscription _unauthorizedSubscription;
    HomePage* _homePage = nullptr;
};
