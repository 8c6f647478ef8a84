#pragma once
// The body of the main page: a dark menu bar at the left and the nine module pages, all
// built with the shell and kept alive in one stack; the global controller's menu index
// picks the one shown. The menu's foot shows how long a probe request, sent every 10 s,
// took.
#include "eventbus/EventManager.h"
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QList>

#include <functional>
#include <memory>

class GlobalController;
class HomePageController;
class QLabel;
class NetworkDelayProbe;
class QStackedWidget;
class QTimer;
class TabBarItem;

class HomePage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    static constexpr int kPageCount = 9;
    static constexpr int kMessageIndex = 4; // the messages tab, built here: it needs no other module
    static constexpr int kNavigatorId = 1001;
    static constexpr int kProbeIntervalMs = 10000;
    // The probe gives up after this long, so probes never pile up.
    static constexpr int kProbeTimeoutMs = 10000;

    using PageFactory = std::function<QWidget*()>;
    // Module pages are built in later folders; the application hands their builders in.
    // Without one an index gets a page showing its title.
    static void setPageFactory(int index, PageFactory factory);
    static QString pageTitleKey(int index);

    explicit HomePage(QWidget* parent = nullptr);
    ~HomePage() override;

    HomePageController* homePageController() const { return _homePageController; }
    QWidget* page(int index) const;
    int currentIndex() const;
    QString delayText() const { return _delayText; }
    QString avatarAddress() const { return _avatarAddress; }
    // Whether the shop's online ordering is open; the takeout entry shows only then.
    bool takeOutOpen() const { return _takeOutOpen; }
    // The menu entry of an index (5 is the settings entry); null for 7.
    TabBarItem* menuItem(int index) const;

    // "86ms" for 86,999 microseconds.
    static QString delayTextFor(qint64 elapsedMicroseconds);

    // A page that may not be left without a word (a save held) answers, before the menu or the
    // avatar shows another tab, whether to go on. The guard goes with its page.
    using LeaveGuard = std::function<QCoro::Task<bool>()>;
    static void addLeaveGuard(QObject* page, LeaveGuard guard);

    // The menu's or the avatar's tap: the tab of index, once the pages' guards let it go.
    void onTabBarItemTapped(int index);
    void checkOrUpdateDeskServiceMenuStatus();
    void queryTakeOutOpenStatus();
    void checkNetworkDelay();
    void onPause() override;
    void onResume() override;

signals:
    void delayTextChanged(const QString& text);
    void takeOutOpenChanged(bool open);

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFF1F2229); }
    void initState() override;
    void onBuildFinish() override;
    void dispose() override;
    void onRefreshState() override;

private:
    void showTab(int index);
    QCoro::Task<> showTabWhenLeft(int index);
    void redrawMenu();
    void setDelayText(const QString& text);
    void setTakeOutOpen(bool open);
    void applyTakeOutOpen(bool open);

    QList<QWidget*> _pages;
    QString _avatarAddress;
    QString _delayText = QStringLiteral("0ms");
    bool _takeOutOpen = false;
    GlobalController* _globalController = nullptr;
    HomePageController* _homePageController = nullptr;
    EventSubscription _userInfoRefreshSubscription;
    QTimer* _probeTimer = nullptr;
    NetworkDelayProbe* _probe = nullptr;
    QList<QMetaObject::Connection> _switchWatchers;

    QStackedWidget* _stack = nullptr;
    QWidget* _avatar = nullptr;
    QList<QPair<int, TabBarItem*>> _menu;
    QLabel* _networkTitle = nullptr;
    QLabel* _networkDelay = nullptr;
};
