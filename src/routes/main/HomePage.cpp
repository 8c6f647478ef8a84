/*
 * Builds the main shell, a menu column beside a stack of pages, and keeps both in step with the
 * menu index held by GlobalController. Taps and the table-service switch change that index, and
 * redrawMenu() then brings the entries, the avatar and the visible page in line with it.
 * initState() connects the signals before buildContentWidget() makes the widgets, so redraws that
 * come too early do nothing. Page factories and leave guards are kept in lists shared by the whole
 * process, not in a page.
 */
#include "routes/main/HomePage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "routes/base/PaneNavigator.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/dialog/UnknownAttemptsDialog.h"
#include "routes/common/takeout/TakeOutOpenStatusManager.h"
#include "routes/main/HomePageController.h"
#include "routes/main/NetworkDelayProbe.h"
#include "routes/main/ModulePlaceholderPage.h"
#include "routes/base/MessageCenterPage.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/SizeAdapter.h"
#include "widgets/TabBarItem.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

// The menu pictures are compiled into this library; a static library's resources must be
// registered by hand.
static void korvaneInitMenuImages()
{
    Q_INIT_RESOURCE(korvane_menu_images);
}

namespace {

// Each guard is paired with a weak pointer to its page, so a destroyed page stops being asked
// without having to unregister.
QList<QPair<QPointer<QObject>, HomePage::LeaveGuard>>& leaveGuards()
{
    static QList<QPair<QPointer<QObject>, HomePage::LeaveGuard>> guards;
    return guards;
}

// Created on first use, so factories can be registered before any HomePage exists.
std::array<HomePage::PageFactory, HomePage::kPageCount>& factories()
{
    static std::array<HomePage::PageFactory, HomePage::kPageCount> list;
    return list;
}

// The user's avatar: the picture at the avatar address in a circle with a 3-pixel ring,
// primary while the user centre is current; the default picture while there is none.
class AvatarButton : public QWidget {
public:
    explicit AvatarButton(std::function<void()> onTap) : _onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("homeAvatar"));
        setCursor(Qt::PointingHandCursor);
        // The radius of 36 is half the side of 72, which makes the square picture a circle.
        _image = new NetworkImageWidget(72, 72, 36, QString(), this);
        _image->setObjectName(QStringLiteral("homeAvatarImage"));
        _image->setPlaceholder(QStringLiteral("images/icon_account_default.jpg"));
        _image->setFit(ImageFit::Cover);
        // The picture covers the whole button, so clicks have to pass through it to reach this
        // widget.
        _image->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Both sides scale by width; scaling the height separately could turn the circle into an
        // oval.
        SizeAdapter::bind(this, [this] { setFixedSize(SizeAdapter::w(72), SizeAdapter::w(72)); });
    }
    NetworkImageWidget* image() const { return _image; }
    void setRing(const QColor& ring) { _image->setBorder(ring, 3); }
    void setAddress(const QString& address)
    {
        // Every redraw passes the address again, so an unchanged one is not handed to the image a
        // second time.
        if (_image->imageUrl() != address)
            _image->setImageUrl(address);
    }

protected:
    void resizeEvent(QResizeEvent*) override { _image->setGeometry(rect()); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Letting go outside the avatar cancels the tap.
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
    NetworkImageWidget* _image = nullptr;
};

struct MenuEntry {
    const char* titleKey;
    int index;
    const char* selectedIcon;
    const char* icon;
};

// The order here is the order on screen, while the index is the page's place in the stack: the
// third entry opens page 8.
const MenuEntry kEntries[] = {
    {"str_canyin", 0, "images/icon_selected_catering.png", "images/icon_default_catering.png"},
    {"str_linshou", 1, "images/icon_selected_home.png", "images/icon_default_home.png"},
    {"str_call_number", 8, "images/icon_selected_catering.png", "images/icon_default_catering.png"},
    {"str_dingdan", 2, "images/icon_selected_dingdan.png", "images/icon_default_dingdan.png"},
    {"str_waimai", 3, "images/icon_main_menu_take_out_selected.png", "images/icon_main_menu_take_out_unselect.png"},
    {"str_xiaoxi", 4, "images/icon_selected_news.png", "images/icon_default_news.png"},
};
const MenuEntry kSettingEntry
    = {"str_benjishezhi", 5, "images/icon_main_menu_selected_setting.png", "images/icon_main_menu_setting.png"};

// Ordered by page index, not by menu position. Pages 6 and 7 have a title here but no menu entry.
const char* const kTitleKeys[HomePage::kPageCount]
    = {"str_canyin",      "str_linshou",       "str_dingdan", "str_waimai",     "str_xiaoxi",
       "str_benjishezhi", "str_gerenzhongxin", "str_ruku",    "str_call_number"};

} // namespace

// Factories are read while the shell is built, so one set later does not change a shell that
// already exists. An index out of range is ignored.
void HomePage::setPageFactory(int index, PageFactory factory)
{
    if (index >= 0 && index < kPageCount)
        factories()[size_t(index)] = std::move(factory);
}

QString HomePage::pageTitleKey(int index)
{
    return index >= 0 && index < kPageCount ? QString::fromLatin1(kTitleKeys[index]) : QString();
}

HomePage::HomePage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent)
{
    // The static makes the registration run once, however many pages are created.
    static const bool imagesReady = (korvaneInitMenuImages(), true);
    Q_UNUSED(imagesReady);
}

HomePage::~HomePage() = default;

// Whole milliseconds with the rest cut off: 45999 microseconds show as "45ms".
QString HomePage::delayTextFor(qint64 elapsedMicroseconds)
{
    return QString::number(elapsedMicroseconds / 1000) + QStringLiteral("ms");
}

QWidget* HomePage::page(int index) const
{
    return index >= 0 && index < _pages.size() ? _pages[index] : nullptr;
}

int HomePage::currentIndex() const
{
    // Without a global controller the answer is 1, the same tab initState() selects.
    return _globalController ? _globalController->currentMenuTabIndex() : 1;
}

TabBarItem* HomePage::menuItem(int index) const
{
    for (const auto& entry : _menu)
        if (entry.first == index)
            return entry.second;
    return nullptr;
}

void HomePage::initState()
{
    BaseKeepAliveWithNoTitlePage::initState();
    _homePageController = new HomePageController(this);
    HomePageController::setCurrent(_homePageController);

    _globalController = GlobalController::current();
    if (_globalController) {
        // Set before the signal is connected, so this reset does not call back into the page.
        _globalController->setCurrentMenuTabIndex(1);
        connect(_globalController, &GlobalController::currentMenuTabIndexChanged, this, [this] { redrawMenu(); });
        connect(_globalController, &GlobalController::settingCenterTipsCounterChanged, this, [this] { redrawMenu(); });
        connect(_globalController, &GlobalController::takeOutOpenChanged, this,
                [this](bool open) { applyTakeOutOpen(open); });
        if (CashierConfigurationService* config = _globalController->cashierConfigurationService()) {
            // Kept in a list so that dispose() can cut them while the page object still exists.
            // Changes before the build has finished are skipped, since onBuildFinish() reads the
            // switch itself.
            _switchWatchers << connect(config, &CashierConfigurationService::isOpenChanged, this, [this] {
                if (isBuildFinish())
                    checkOrUpdateDeskServiceMenuStatus();
            });
            _switchWatchers << connect(config, &CashierConfigurationService::isCallingChanged, this, [this] {
                if (isBuildFinish())
                    redrawMenu();
            });
        }
    }

    _avatarAddress = Global::getUserHeaderImageUrl().value_or(QString());
    QPointer<HomePage> self(this);
    _userInfoRefreshSubscription
        = EventManager::instance().on<UserInfoRefreshEvent>([self](const UserInfoRefreshEvent&) {
              if (!self)
                  return;
              self->_avatarAddress = Global::getUserHeaderImageUrl().value_or(QString());
              self->redrawMenu();
          });

    _probe = new NetworkDelayProbe(kProbeTimeoutMs, this);
    _probeTimer = new QTimer(this);
    _probeTimer->setInterval(kProbeIntervalMs);
    connect(_probeTimer, &QTimer::timeout, this, &HomePage::checkNetworkDelay);
    // The first measurement comes one interval from now, not at once.
    _probeTimer->start();
}

QWidget* HomePage::buildContentWidget()
{
    // The whole shell is the first page of the nested navigator, so a page pushed there
    // covers the menu too.
    auto* navigator = new PaneNavigator(kNavigatorId);
    auto* shell = new QWidget;
    auto* row = new QHBoxLayout(shell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* menu = new QWidget;
    menu->setObjectName(QStringLiteral("homeMenu"));
    menu->setAttribute(Qt::WA_StyledBackground);
    menu->setStyleSheet(QStringLiteral("QWidget#homeMenu { background: %1; }").arg(Theme::css(Theme::menuBackground)));
    SizeAdapter::bind(menu, [menu] { menu->setFixedWidth(SizeAdapter::w(96)); });
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(SizeAdapter::h(20));
    // The user centre, page 6, has no row in the menu; the avatar is its entry.
    auto* avatar = new AvatarButton([this] { onTabBarItemTapped(6); });
    _avatar = avatar;
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    column->addSpacing(SizeAdapter::h(20));
    auto addEntry = [this, column](const MenuEntry& entry) {
        TabBarItemValues values;
        values.title = Messages::text(QString::fromLatin1(entry.titleKey));
        values.selectedIcon = QString::fromLatin1(entry.selectedIcon);
        values.icon = QString::fromLatin1(entry.icon);
        const int index = entry.index;
        values.onTap = [this, index] { onTabBarItemTapped(index); };
        auto* item = new TabBarItem(values);
        item->setObjectName(QStringLiteral("menu_%1").arg(index));
        _menu << qMakePair(index, item);
        column->addWidget(item);
    };
    for (const MenuEntry& entry : kEntries)
        addEntry(entry);
    // The stretch takes the free height, which keeps the settings entry and the network lines at
    // the bottom.
    column->addStretch(1);
    addEntry(kSettingEntry);
    _networkTitle = new QLabel;
    _networkDelay = new QLabel;
    _networkDelay->setObjectName(QStringLiteral("homeNetworkDelay"));
    for (QLabel* label : {_networkTitle, _networkDelay}) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(Theme::textSheet(Theme::secondaryText));
        SizeAdapter::bind(label, [label] {
            QFont f = label->font();
            f.setPixelSize(SizeAdapter::w(16));
            label->setFont(f);
        });
        column->addWidget(label);
    }
    column->addSpacing(SizeAdapter::h(20));
    row->addWidget(menu);

    _stack = new QStackedWidget;
    _stack->setObjectName(QStringLiteral("homeStack"));
    // Every index gets a widget: the registered page, else the message centre at its own index,
    // else a placeholder. This keeps the places in _pages and in the stack equal to the menu
    // indexes.
    for (int i = 0; i < kPageCount; ++i) {
        const PageFactory& factory = factories()[size_t(i)];
        QWidget* page = factory ? factory() : nullptr;
        if (!page && i == kMessageIndex)
            page = new MessageCenterPage;
        if (!page)
            page = new ModulePlaceholderPage(pageTitleKey(i));
        _pages << page;
        _stack->addWidget(page);
    }
    row->addWidget(_stack, 1);
    navigator->push(shell);
    // Must come after everything above, as it fills in the avatar, the labels and the stack.
    redrawMenu();
    return navigator;
}

void HomePage::onRefreshState()
{
    BaseKeepAliveWithNoTitlePage::onRefreshState();
    redrawMenu();
}

void HomePage::redrawMenu()
{
    // Signals can arrive before the widgets exist. The stack is made after the menu, the avatar
    // and the labels, so checking it covers them all.
    if (!_stack)
        return;
    const int index = currentIndex();
    bool tableService = false;
    bool callNumber = false;
    int badge = 0;
    if (_globalController) {
        if (CashierConfigurationService* config = _globalController->cashierConfigurationService()) {
            tableService = config->isOpen();
            callNumber = config->isCalling();
        }
        badge = _globalController->settingCenterTipsCounter();
    }
    for (const auto& [entryIndex, item] : _menu) {
        // Starts from the current values so that the icons and the tap handler stay; only the
        // title, selection, visibility and badge are set anew.
        TabBarItemValues values = item->values();
        // The settings entry is not in kEntries, so it is what remains when the search finds
        // nothing.
        const MenuEntry* entry = &kSettingEntry;
        for (const MenuEntry& e : kEntries)
            if (e.index == entryIndex)
                entry = &e;
        values.title = Messages::text(QString::fromLatin1(entry->titleKey));
        // Page 7 has no entry of its own, so the settings entry, 5, is shown as selected while it
        // is open.
        values.selected = entryIndex == index || (entryIndex == 5 && index == 7);
        // Entries 0, 8 and 3 follow their switches and the others always show. Hiding an entry
        // does not leave its page if that page is the current one.
        values.visible = entryIndex == 0 ? tableService
            : entryIndex == 8            ? callNumber
            : entryIndex == 3            ? _takeOutOpen
                                         : true;
        values.showBadge = entryIndex == 5 && badge > 0;
        item->setValues(values);
    }
    auto* avatar = static_cast<AvatarButton*>(_avatar);
    avatar->setRing(index == 6 ? QColor(Theme::primary) : QColor(Qt::white));
    avatar->setAddress(_avatarAddress);
    _networkTitle->setText(Messages::text(QStringLiteral("str_network_delay")));
    _networkDelay->setText(_delayText);
    // An index without a page leaves the visible page as it is.
    if (index >= 0 && index < _pages.size())
        _stack->setCurrentIndex(index);
}

// Guards are asked in the order they were added, and one added twice is asked twice.
void HomePage::addLeaveGuard(QObject* page, LeaveGuard guard)
{
    leaveGuards().append({QPointer<QObject>(page), std::move(guard)});
}

void HomePage::onTabBarItemTapped(int index)
{
    auto& guards = leaveGuards();
    // Dead guards go first, so the empty check below really tells whether someone has to be asked.
    // With none left, the tab changes at once, without a coroutine.
    guards.erase(std::remove_if(guards.begin(), guards.end(), [](const auto& g) { return g.first.isNull(); }),
                 guards.end());
    if (index == currentIndex() || guards.isEmpty()) {
        showTab(index);
        return;
    }
    startDetached(showTabWhenLeft(index), this, QStringLiteral("leaveGuard"));
}

// Asks the guards one after another; the first refusal ends the switch and the later guards are
// not asked.
QCoro::Task<> HomePage::showTabWhenLeft(int index)
{
    QPointer<HomePage> self(this);
    // A copy: a guard's page may go while it asks.
    const auto guards = leaveGuards();
    for (const auto& [page, guard] : guards) {
        if (!page)
            continue;
        const bool go = co_await guard();
        // The shell itself may be destroyed while a guard waits for its answer, and showTab()
        // would then touch a dead object.
        if (!self || !go)
            co_return;
    }
    showTab(index);
}

void HomePage::showTab(int index)
{
    if (_globalController)
        _globalController->setCurrentMenuTabIndex(index);
    // Redraws directly, so the view does not depend on the controller's signal.
    redrawMenu();
}

void HomePage::onBuildFinish()
{
    BaseKeepAliveWithNoTitlePage::onBuildFinish();
    queryTakeOutOpenStatus();
    // Runs without waiting for the takeout answer. With table service on, the shell leaves tab 1,
    // set in initState(), for tab 0.
    checkOrUpdateDeskServiceMenuStatus();
    // After a log-in or a start-up the cashier first sees the payments still not confirmed.
    UnknownAttemptsDialog::openWhenAny(this);
}

void HomePage::queryTakeOutOpenStatus()
{
    // The answer may come after the page is gone.
    QPointer<HomePage> self(this);
    TakeOutOpenStatusManager::query(
        [self](bool open) {
            if (self)
                self->setTakeOutOpen(open);
        },
        this);
}

void HomePage::setTakeOutOpen(bool open)
{
    // The flag lives in the global controller; the shell mirrors it for its menu.
    if (_globalController)
        _globalController->setTakeOutOpen(open);
    // The controller's signal may already have applied the value, in which case this does nothing.
    // Without a controller it is the only step that does.
    applyTakeOutOpen(open);
}

void HomePage::applyTakeOutOpen(bool open)
{
    // Stops a repeated value from redrawing the menu and emitting the signal again.
    if (_takeOutOpen == open)
        return;
    _takeOutOpen = open;
    redrawMenu();
    emit takeOutOpenChanged(open);
}

// Only ever moves to the tables. When the switch is off, the redraw hides their entry but the
// current tab stays.
void HomePage::checkOrUpdateDeskServiceMenuStatus()
{
    if (!_globalController)
        return;
    CashierConfigurationService* config = _globalController->cashierConfigurationService();
    // Whenever the switch is found on the tables come first, even over a page the cashier
    // tapped: the shop has just started serving tables.
    if (config && config->isOpen())
        _globalController->setCurrentMenuTabIndex(0);
    redrawMenu();
}

void HomePage::checkNetworkDelay()
{
    if (!_probe)
        _probe = new NetworkDelayProbe(kProbeTimeoutMs, this);
    // A coroutine lambda's captures die with the lambda object when this method returns, while its
    // parameters live on in the coroutine. That is why the page and the probe are passed as
    // arguments.
    auto measure = [](QPointer<HomePage> self, QPointer<NetworkDelayProbe> probe) -> QCoro::Task<> {
        const std::optional<qint64> micros = co_await probe->measure();
        if (!self)
            co_return;
        // A probe without a result is shown as a fixed text, not as an error.
        self->setDelayText(micros ? delayTextFor(*micros) : QStringLiteral(">1000ms"));
    };
    startDetached(measure(this, _probe), this, QStringLiteral("checkNetworkDelay"));
}

void HomePage::setDelayText(const QString& text)
{
    _delayText = text;
    redrawMenu();
    emit delayTextChanged(text);
}

void HomePage::onPause()
{
    BaseKeepAliveWithNoTitlePage::onPause();
    if (_homePageController)
        _homePageController->onPause();
}

void HomePage::onResume()
{
    BaseKeepAliveWithNoTitlePage::onResume();
    if (_homePageController)
        _homePageController->onResume();
}

void HomePage::dispose()
{
    // The event, the timer and the switches are cut off before the base class disposes, so none of
    // them redraws a page being taken down.
    _userInfoRefreshSubscription.cancel();
    if (_probeTimer)
        _probeTimer->stop();
    for (const auto& watcher : _switchWatchers)
        disconnect(watcher);
    _switchWatchers.clear();
    // Another HomePage may have registered its controller by now; only this page's own
    // registration is cleared.
    if (HomePageController::current() == _homePageController)
        HomePageController::setCurrent(nullptr);
    BaseKeepAliveWithNoTitlePage::dispose();
}

#include "moc_HomePage.cpp"
