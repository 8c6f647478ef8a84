#pragma once
// The settings module of the home shell: a menu of settings areas at the left and the
// chosen area's page in pane 3001 at the right, both inside pane 3002. Every 60 s it asks
// the server, silently, whether a newer release exists: the answer lights the red dot on
// "System updates" and the badge on the settings tab.
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

#include <functional>

class GlobalController;
class QTimer;
class QVBoxLayout;
class AppUpgradeHandler;

class SettingPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kHomeIndex = 5;
    static constexpr int kOuterPaneId = 3002;
    static constexpr int kPaneId = 3001;
    static constexpr int kItemCount = 10;
    static constexpr int kUpdateItem = 8;
    static constexpr int kCheckIntervalMs = 60000;

    explicit SettingPage(QWidget* parent = nullptr);
    ~SettingPage() override;

    // Puts this page into the home shell in place of its placeholder.
    static void install();

    // Areas built in later modules hand their pages in; without one an area shows its title.
    using PageFactory = std::function<QWidget*()>;
    static void setAreaPageFactory(int index, PageFactory factory);
    static QWidget* createAreaPage(int index);
    // Items 2 (face) and 6 (AI) are hidden on this platform.
    static bool isItemShown(int index);
    static QString itemTextKey(int index);

    int selectedIndex() const { return _selectedIndex; }
    int shownIndex() const { return _shownIndex; }
    void onTapItem(int index);
    // One silent check; none while the previous one is still running.
    void checkNewVersion();
    QTimer* taskTimer() const { return _taskTimer; }

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF232433); }
    void onRefreshState() override;
    void dispose() override;

private:
    void redrawMenu();
    void onCheckResult(bool hasNewVersion);

    int _selectedIndex = 0;
    int _shownIndex = 0;
    bool _checking = false;
    QTimer* _taskTimer = nullptr;
    AppUpgradeHandler* _appUpgradeHandler = nullptr;
    QPointer<GlobalController> _globalController;
    QVBoxLayout* _menu = nullptr;
    QWidget* _pane = nullptr;
};
