/*
 * Shows the account's data as a menu and opens the chosen function in the pane beside it. The
 * record lives in the controller, which this page owns and passes to several pane pages;
 * queryUserInfo fills it after the build and again on each UserInfoChangedEvent, then redraws the
 * menu. selectMenu is the path for a menu tap: it either runs an action or replaces the pane's
 * content, and _menuIndex remembers the highlighted entry. Since redrawMenu rebuilds the rows from
 * the controller and _menuIndex, both must be updated before it is called.
 */
#include "routes/user/UserCenterPage.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/base/MainPageLeftAndRightContainer.h"
#include "routes/base/NestedRouteNavigator.h"
#include "routes/base/PaneNavigator.h"
#include "routes/base/ToastMan.h"
#include "routes/base/dialog/CommonDialogHandler.h"
#include "routes/main/HomePage.h"
#include "routes/user/HandOverChains.h"
#include "routes/user/HeadPortraitPage.h"
#include "routes/user/ModifyPasswordPage.h"
#include "routes/user/ModifyPhoneNumberStepOnePage.h"
#include "routes/user/UserBirthdayPage.h"
#include "routes/user/UserCenterRequests.h"
#include "routes/user/UserGenderPage.h"
#include "routes/user/WorkBenchPage.h"
#include "utils/SpUtil.h"
#include "utils/StringUtil.h"
#include "widgets/AssetImage.h"
#include "widgets/NetworkImageWidget.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The menu pictures are compiled into this library; a static library's resources must be
// registered by hand.
static void korvaneInitUserImages()
{
    // The macro declares a function of the global namespace, so this helper has to stay outside
    // any namespace.
    Q_INIT_RESOURCE(korvane_user_images);
}

namespace {

// A static inside a function is built on first use, so the opener can be set before any page
// exists and is shared by all of them. It is empty until then, and calling an empty std::function
// throws, so callers test it first.
std::function<void()>& backStageOpener()
{
    static std::function<void()> f;
    return f;
}

} // namespace

UserCenterPage::UserCenterPage(QWidget* parent)
    : BaseKeepAliveWithNoTitlePage(parent)
    , _userCenterController(new UserCenterController(this))
{
    setObjectName(QStringLiteral("UserCenterPage"));
    // The static's initialiser runs once, for the first page built. The comma expression gives the
    // void call a value to initialise with.
    static const bool imagesReady = (korvaneInitUserImages(), true);
    Q_UNUSED(imagesReady);
    QPointer<UserCenterPage> self(this);
    // A pane page that has saved a change posts this event, and the new query brings the change
    // into the controller and the menu. The handler holds a QPointer, so it does nothing once the
    // page is gone.
    _subscription = EventManager::instance().on<UserInfoChangedEvent>([self](const UserInfoChangedEvent&) {
        if (self)
            self->queryUserInfo();
    });
}

UserCenterPage::~UserCenterPage()
{
    _subscription.cancel();
}

void UserCenterPage::install()
{
    // The factory makes a new page at each call.
    HomePage::setPageFactory(kHomeIndex, [] { return new UserCenterPage; });
}

void UserCenterPage::setBackStageOpener(std::function<void()> opener)
{
    backStageOpener() = std::move(opener);
}

QWidget* UserCenterPage::buildContentWidget()
{
    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    auto* title = new QLabel(Messages::text("str_gerenzhongxin"));
    column->addWidget(title);
    // The rows have a layout of their own, so redrawMenu can empty it without touching the title
    // above or the unbind button below.
    _menu = new QVBoxLayout;
    column->addLayout(_menu);
    column->addSpacing(40);
    _unbind = new QPushButton(Messages::text("str_jiechubangding"));
    _unbind->setObjectName(QStringLiteral("unbindButton"));
    _unbind->setStyleSheet(
        QStringLiteral("color: %1; border: 1px solid %1; padding: 10px;").arg(Theme::css(Theme::warning)));
    connect(_unbind, &QPushButton::clicked, this, &UserCenterPage::unBind);
    column->addWidget(_unbind);
    column->addStretch(1);

    // The workbench is entry 0, the initial value of _menuIndex, so the first highlight and the
    // first pane page agree without a call to selectMenu.
    _pane = NestedRouteNavigator::build(new WorkBenchPage, kPaneId);
    auto* container = new MainPageLeftAndRightContainer(left, _pane);
    redrawMenu();
    return container;
}

void UserCenterPage::onBuildFinish()
{
    BaseKeepAliveWithNoTitlePage::onBuildFinish();
    // The menu was already drawn during the build; its values appear when this answer arrives.
    queryUserInfo();
}

void UserCenterPage::onRefreshState()
{
    BaseKeepAliveWithNoTitlePage::onRefreshState();
    redrawMenu();
}

void UserCenterPage::redrawMenu()
{
    // A refresh can come before buildContentWidget has made the layout.
    if (!_menu)
        return;
    // takeAt gives up the layout item but does not delete its widget, so both are deleted here. It
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = _menu->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Before the first answer there is no record; an empty one stands in, so the same entries are
    // drawn, just without values.
    const AccountInfoModel a = accountInfo().value_or(AccountInfoModel{});
    QString sex;
    if (a.sex)
        sex = *a.sex == 1 ? Messages::text("str_lan") : Messages::text("str_nv");
    const QString phone = a.username ? StringUtil::formatPhoneNumber(*a.username) : QString();
    const struct {
        const char* label;
        const char* icon;
        QString value;
        // A key, not a position: 4 and 8 do not occur. It is compared with _menuIndex, forms the
        // object name, such as "menu_5" for the birthday, and must match a case in selectMenu.
        int index;
    } entries[] = {
        {"str_gongzuotai", "images/icon_user_center_hand_over.png", {}, 0},
        {"str_houtai", "images/icon_user_center_to_back_stage.png", {}, 1},
        {"str_tanqianxiang", "images/icon_user_center_open_box.png", {}, 2},
        {"str_touxiang", "images/icon_user_center_head_portrait.png", {}, 3},
        {"str_shenri", "images/icon_user_center_birthday.png", a.birthday.value_or(QString()), 5},
        {"str_xinbie", a.sex == 2 ? "images/icon_user_center_gender_female.png" : "images/icon_user_center_gender.png",
         sex, 6},
        {"str_shoujihao", "images/icon_user_center_phone_number.png", phone, 7},
        {"str_xiugaimima", "images/icon_user_center_modify_pwd.png", {}, 9},
    };
    for (const auto& e : entries) {
        // One row: the label, free space, the value when there is one, and an arrow.
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("menu_%1").arg(e.index));
        button->setAccessibleName(Messages::text(e.label));
        button->setFlat(true);
        button->setMinimumHeight(44);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: none; }")
                .arg(e.index == _menuIndex ? Theme::css(Theme::pageBackground) : QStringLiteral("white")));
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(12, 0, 12, 0);
        auto* icon = new QLabel;
        icon->setObjectName(QStringLiteral("menuIcon"));
        icon->setPixmap(AssetImage::pixmap(QString::fromLatin1(e.icon), QSizeF(24, 24), devicePixelRatioF()));
        // The pictures and labels lie on top of the button, so they let the mouse through;
        // otherwise a tap on them would not reach it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        row->addSpacing(8);
        auto* label = new QLabel(Messages::text(e.label));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A long label wraps beside its value in a narrow window instead of being cut.
        label->setWordWrap(true);
        // The stretch gives the label the spare width and pushes the value and the arrow to the
        // right edge.
        row->addWidget(label, 1);
        if (!e.value.isEmpty()) {
            auto* value = new QLabel(e.value);
            value->setObjectName(QStringLiteral("menuValue"));
            value->setStyleSheet(Theme::textSheet(Theme::secondaryText));
            value->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(value);
        }
        // A non-empty address also proves that the optional is set, so it can be dereferenced
        // below. The radius of 18 is half the side of 36, which makes the picture round.
        if (e.index == 3 && !a.headImageUrl.value_or(QString()).isEmpty()) {
            // The avatar: a round network picture, the default account picture until it loads.
            auto* avatar = new NetworkImageWidget(36, 36, 18, *a.headImageUrl);
            avatar->setObjectName(QStringLiteral("menuAvatar"));
            avatar->setPlaceholder(QStringLiteral("images/icon_account_default.jpg"));
            avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(avatar);
        }
        auto* arrow = new QLabel(QStringLiteral("›"));
        arrow->setStyleSheet(Theme::textSheet(Theme::secondaryText, 18));
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(arrow);
        // Copied for the handler, which runs long after the loop and its entries are gone.
        const int index = e.index;
        connect(button, &QPushButton::clicked, this, [this, index] { selectMenu(index); });
        _menu->addWidget(button);
    }
}

void UserCenterPage::selectMenu(int index)
{
    if (index == 1 || index == 2) {
        // These act on every tap; the right pane keeps its page.
        _menuIndex = index;
        redrawMenu();
        // Without an opener the entry is highlighted and nothing more happens.
        if (index == 1 && backStageOpener())
            backStageOpener()();
        if (index == 2)
            handover::openCashDrawer();
        return;
    }
    // A second tap on the open entry keeps its page and what was entered there. Entries 1 and 2
    // move the index too, so tapping 5, then 2, then 5 again builds a new birthday page although
    // the old one was still in the pane.
    if (index == _menuIndex)
        return;
    _menuIndex = index;
    // Every entry starts its pane afresh: step two of the phone change goes with step one.
    QWidget* page = nullptr;
    // A number without a case leaves page null, so the pane keeps what it shows.
    switch (index) {
    case 0: page = new WorkBenchPage; break;
    case 3: page = new HeadPortraitPage(_userCenterController); break;
    case 5: page = new UserBirthdayPage(_userCenterController); break;
    case 6: page = new UserGenderPage(_userCenterController); break;
    case 7: page = new ModifyPhoneNumberStepOnePage(_userCenterController); break;
    case 9: page = new ModifyPasswordPage; break;
    default: break;
    }
    // With no pane to put it in, the new page has no other owner and is deleted here; deleting
    // null does nothing.
    if (page && _pane)
        PaneNavigator::replaceAllIn(_pane, kPaneId, page);
    else
        delete page;
    redrawMenu();
}

void UserCenterPage::queryUserInfo()
{
    auto query = [](QPointer<UserCenterPage> self) -> QCoro::Task<> {
        const usercenter::AccountInfoAnswer answer = co_await usercenter::queryAccountInfo();
        // The page may have been destroyed while the answer was awaited.
        if (!self)
            co_return;
        // On a failure the controller keeps the record it had, and the menu stays as it is.
        if (!answer.request.ok) {
            answer.request.toastFailure(self);
            co_return;
        }
        // The request succeeded but held no readable account; the earlier record is better kept
        // than replaced by nothing.
        if (!answer.account)
            co_return;
        // Set first, because redrawMenu reads the record from the controller.
        self->_userCenterController->setAccountInfo(answer.account);
        self->redrawMenu();
    };
    startDetached(query(this), this, QStringLiteral("queryUserInfo"));
}

void UserCenterPage::unBind()
{
    auto ask = [](QPointer<UserCenterPage> self) -> QCoro::Task<> {
        const QString question = Messages::text("str_jcbdhxuzcbdckyjxsy");
        const bool confirmed = co_await CommonDialogHandler::confirm(self, question);
        // The page can go away while the dialog is open, so a yes alone is not enough: the context
        // below is made from the page.
        if (!confirmed || !self)
            co_return;
        HandOverContext context = handOverContextOf(self);
        // Nothing after this wait touches self, so no further check is needed.
        co_await CommonLogoutAndUnbindService::run(std::move(context), true, true);
    };
    startDetached(ask(this), this, QStringLiteral("unBind"));
}

#include "moc_UserCenterPage.cpp"
