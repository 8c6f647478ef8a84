#pragma once
// The page behind the user's avatar: the account's data in a menu on the left, the chosen
// function (the workbench first) in pane 2001 on the right, and the unbind button.
#include "eventbus/EventManager.h"
#include "models/AccountModel.h"
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"
#include "routes/user/UserCenterController.h"

#include <functional>

class QVBoxLayout;
class QPushButton;

class UserCenterPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kPaneId = 2001;
    static constexpr int kHomeIndex = 6;

    explicit UserCenterPage(QWidget* parent = nullptr);
    ~UserCenterPage() override;

    // Puts this page into the home shell in place of its placeholder.
    static void install();
    // Opens the back-office web site; set by the application (none: nothing happens).
    static void setBackStageOpener(std::function<void()> opener);

    int menuIndex() const { return _menuIndex; }
    const std::optional<AccountInfoModel>& accountInfo() const { return _userCenterController->accountInfo(); }
    UserCenterController* userCenterController() const { return _userCenterController; }
    void queryUserInfo();
    void selectMenu(int index);
    void unBind();
    QPushButton* unbindButton() const { return _unbind; }

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF232433); }
    void onBuildFinish() override;
    void onRefreshState() override;

private:
    void redrawMenu();

    int _menuIndex = 0;
    UserCenterController* _userCenterController = nullptr;
    EventSubscription _subscription;
    QVBoxLayout* _menu = nullptr;
    QWidget* _pane = nullptr;
    QPushButton* _unbind = nullptr;
};
