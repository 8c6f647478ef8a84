/*
 * Puts a menu on the left and the chosen area's page in a pane on the right. An area is known by
 * its index in kItems, which links the menu row, the registered factory and the built-in page.
 * Tapping a row replaces the pane's whole stack and redraws the menu. Separately, a timer starts
 * version checks; their result goes to the global controller and shows as a red dot on the update
 * row.
 */
#include "routes/setting/SettingPage.h"

#include "languagepack/Messages.h"
#include "routes/account/AppUpgradeHandler.h"
#include "routes/base/MainPageLeftAndRightContainer.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/common/GlobalController.h"
#include "routes/main/HomePage.h"
#include "routes/setting/AdScreenSwitchPage.h"
#include "routes/setting/AiRecognitionSettingAndroidPage.h"
#include "routes/setting/BusinessControlPage.h"
#include "routes/setting/FaceRecognitionPage.h"
#include "routes/setting/ManagementPage.h"
#include "routes/setting/SettingPlaceholderPage.h"
#include "routes/setting/SettingRows.h"
#include "routes/setting/VoiceSpeechPage.h"
#include "routes/setting/ticket_printer/TicketPrinterPage.h"
#include "widgets/AssetImage.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace {

struct Item {
    const char* textKey;
    const char* icon;
    bool shown;
};

// The position is the area's number, used by createAreaPage(), kUpdateItem and the registered
// factories. Hidden entries keep their place, since taking one out would shift all the areas after
// it.
const std::array<Item, SettingPage::kItemCount> kItems{{
    {"str_guanli", "images/icon_management.png", true},
    {"str_yuyinbobao", "images/icon_setting_voice_speak.png", true},
    {"str_renlianshibie", "images/icon_setting_face_recognition.png", false},
    {"str_xpdyj", "images/icon_setting_ticket_print.png", true},
    {"str_jqdyj", "images/icon_setting_price_lable.png", true},
    {"str_dzcsz", "images/icon_setting_barcode_balance.png", true},
    {"str_aisbsz", "images/icon_setting_barcode_balance.png", false},
    {"str_kxpkg", "images/icon_setting_ad_show_switch.png", true},
    {"str_xitonggengxin", "images/icon_setting_version_update.png", true},
    {"str_yewukongzhi", "images/icon_setting_business_control.png", true},
}};

// Made on first use, so factories can be registered before any settings page exists. Entries not
// set are empty functions, which createAreaPage() tests for.
std::array<SettingPage::PageFactory, SettingPage::kItemCount>& settingFactories()
{
    static std::array<SettingPage::PageFactory, SettingPage::kItemCount> list;
    return list;
}

} // namespace

SettingPage::SettingPage(QWidget* parent) : BaseKeepAliveWithNoTitlePage(parent)
{
    setObjectName(QStringLiteral("SettingPage"));
    settingrows::registerImages();
    _globalController = GlobalController::current();
    // The handler reports each result to onCheckResult(), which also lets the next check start. It
    // is a child of the page, so the captured this stays valid as long as the handler lives.
    _appUpgradeHandler = new AppUpgradeHandler(
        false, [this](bool found) { onCheckResult(found); }, std::nullopt, this);
    // The first check comes one interval after the page was made, not at once.
    _taskTimer = new QTimer(this);
    _taskTimer->setInterval(kCheckIntervalMs);
    connect(_taskTimer, &QTimer::timeout, this, &SettingPage::checkNewVersion);
    _taskTimer->start();
    // Redraws when the flag changes elsewhere too, so the dot does not depend only on this page's
    // own checks.
    if (_globalController)
        connect(_globalController, &GlobalController::hasNewVersionChanged, this, [this] { redrawMenu(); });
}

SettingPage::~SettingPage() = default;

// Makes no page yet; it only hands over a function that makes one when called.
void SettingPage::install()
{
    HomePage::setPageFactory(kHomeIndex, [] { return new SettingPage; });
}

// An index outside the list is ignored. A factory affects pages made later, not one already in the
// pane.
void SettingPage::setAreaPageFactory(int index, PageFactory factory)
{
    if (index >= 0 && index < kItemCount)
        settingFactories()[size_t(index)] = std::move(factory);
}

bool SettingPage::isItemShown(int index)
{
    return index >= 0 && index < kItemCount && kItems[size_t(index)].shown;
}

QString SettingPage::itemTextKey(int index)
{
    return index >= 0 && index < kItemCount ? QString::fromLatin1(kItems[size_t(index)].textKey) : QString();
}

// A registered factory comes first, and if it returns null the built-in page is used. Areas
// without a case, such as 4, 5 and 8, get a placeholder with their menu title. Null is returned
// only for an index out of range.
QWidget* SettingPage::createAreaPage(int index)
{
    if (index < 0 || index >= kItemCount)
        return nullptr;
    if (const PageFactory& f = settingFactories()[size_t(index)]; f) {
        if (QWidget* page = f())
            return page;
    }
    switch (index) {
    case 0: return new ManagementPage;
    case 1: return new VoiceSpeechPage;
    case 2: return new FaceRecognitionPage;
    case 3: return new TicketPrinterPage;
    case 6: return new AiRecognitionSettingAndroidPage;
    case 7: return new AdScreenSwitchPage;
    case 9: return new BusinessControlPage;
    default: return new SettingPlaceholderPage(itemTextKey(index), false);
    }
}

// Nests two navigators. The inner one (kPaneId) holds just the area on the right, so the menu
// stays visible beside it; the outer one (kOuterPaneId) holds menu and pane together, so a page
// pushed there covers both.
QWidget* SettingPage::buildContentWidget()
{
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("settingMenu"));
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, SizeAdapter::w(16), 0, SizeAdapter::w(16));
    auto* title = new QLabel(Messages::text("str_benjishezhi"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(26)));
    column->addWidget(title);
    auto* items = new QWidget;
    _menu = new QVBoxLayout(items);
    _menu->setContentsMargins(0, 0, 0, 0);
    _menu->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(items);
    column->addWidget(scroll, 1);

    // Area 0 is shown at the start. The pane is kept in _pane because onTapItem() later replaces
    // its stack.
    _pane = NestedRouteNavigator::build(createAreaPage(0), kPaneId);
    auto* container = new MainPageLeftAndRightContainer(left, _pane);
    redrawMenu();
    return NestedRouteNavigator::build(container, kOuterPaneId);
}

void SettingPage::onRefreshState()
{
    BaseKeepAliveWithNoTitlePage::onRefreshState();
    redrawMenu();
}

void SettingPage::dispose()
{
    // Stops new checks as soon as the page is disposed, without waiting for its destructor to
    // remove the timer.
    _taskTimer->stop();
    BaseKeepAliveWithNoTitlePage::dispose();
}

void SettingPage::redrawMenu()
{
    // The new-version signal and a refresh can both come before the menu has been built.
    if (!_menu)
        return;
    settingrows::clearLayout(_menu);
    const bool newVersion = _globalController && _globalController->hasNewVersion();
    for (int i = 0; i < kItemCount; ++i) {
        // Skipped rows leave gaps in the numbering: with area 2 hidden, settingItem_1 is followed
        // by settingItem_3, so object names still match the areas.
        if (!kItems[size_t(i)].shown)
            continue;
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("settingItem_%1").arg(i));
        button->setAccessibleName(Messages::text(kItems[size_t(i)].textKey));
        button->setFlat(true);
        button->setFixedHeight(SizeAdapter::w(80));
        // The selected row takes the page background colour, the others are white; a new selection
        // therefore needs a redraw.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: none; }")
                .arg(i == _selectedIndex ? Theme::css(Theme::pageBackground) : QStringLiteral("white")));
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(SizeAdapter::w(24), 0, SizeAdapter::w(24), 0);
        auto* icon = new QLabel;
        const int side = SizeAdapter::w(32);
        icon->setPixmap(
            AssetImage::pixmap(QString::fromLatin1(kItems[size_t(i)].icon), QSizeF(side, side), devicePixelRatioF()));
        row->addWidget(icon);
        row->addSpacing(SizeAdapter::w(12));
        auto* label = new QLabel(Messages::text(kItems[size_t(i)].textKey));
        label->setStyleSheet(Theme::textSheet(0xFF333333, SizeAdapter::w(22)));
        label->setWordWrap(true); // a long name takes a second line of the row on a small screen
        row->addWidget(label, 1);
        if (i == kUpdateItem && newVersion) {
            auto* dot = new QLabel;
            dot->setObjectName(QStringLiteral("redDot"));
            dot->setFixedSize(SizeAdapter::w(12), SizeAdapter::w(12));
            dot->setStyleSheet(QStringLiteral("background: #FF3B30; border-radius: %1px;").arg(SizeAdapter::w(6)));
            row->addWidget(dot);
        }
        auto* arrow = new QLabel(QStringLiteral("›"));
        arrow->setStyleSheet(Theme::textSheet(Theme::secondaryText, SizeAdapter::w(28)));
        row->addWidget(arrow);
        // Must follow the last label added to the row, as it finds only those that exist by now.
        // Otherwise a click on the text, icon, dot or arrow might not reach the button.
        for (auto* l : button->findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(button, &QPushButton::clicked, this, [this, i] { onTapItem(i); });
        _menu->addWidget(button);
    }
    // Keeps the rows at the top. Clearing the layout takes the old stretch away, so it is added
    // again each time.
    _menu->addStretch(1);
}

// A tap on the row already selected does nothing, so an area keeps the pages opened in it. Hidden
// and out-of-range indexes are refused as well, which matters for callers other than the menu.
void SettingPage::onTapItem(int index)
{
    if (index == _selectedIndex || !isItemShown(index))
        return;
    _selectedIndex = index;
    // The pane is replaced only when it shows a different area, whereas the selection is updated
    // in either case.
    if (_shownIndex != index) {
        _shownIndex = index;
        // A new area starts afresh: its whole stack goes, pages it had pushed included.
        if (_pane)
            PaneNavigator::replaceAllIn(_pane, kPaneId, createAreaPage(index));
    }
    redrawMenu();
}

// A timer tick that comes while a check is still running is skipped, so checks do not overlap. The
// flag is cleared in onCheckResult(), so the handler has to call back before another check can
// start.
void SettingPage::checkNewVersion()
{
    if (_checking)
        return;
    _checking = true;
    _appUpgradeHandler->checkAppNewVersion(this, false);
}

void SettingPage::onCheckResult(bool hasNewVersion)
{
    _checking = false;
    // The controller may not have existed when the page was made, so it is looked up again here.
    if (!_globalController)
        _globalController = GlobalController::current();
    if (_globalController) {
        _globalController->setHasNewVersion(hasNewVersion);
        _globalController->updateSettingCenterTipsCounter();
    }
    // Needed even though setting the flag can trigger a redraw: that connection was made only if
    // the controller was there in the constructor.
    redrawMenu();
}

#include "moc_SettingPage.cpp"
