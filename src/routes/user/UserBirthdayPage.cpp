/*
 * Lets the user pick a birthday on a date wheel and saves it as text. _birthDayDateTime is the
 * value all steps share: initState fills it from the account record or with today, the wheel
 * starts from it and updates it, and submit sends it. The page does not write the account record
 * itself; after a save it posts UserInfoChangedEvent, on which the user centre queries the account
 * again.
 */
#include "routes/user/UserBirthdayPage.h"

#include "common/DetachedTask.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountForm.h"
#include "routes/base/ToastMan.h"
#include "routes/user/UserCenterController.h"
#include "routes/user/UserInfoModifyService.h"
#include "utils/Clock.h"
#include "widgets/DateWheelPicker.h"
#include "widgets/SizeAdapter.h"

#include <QDateTime>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A stored birthday as a date: "yyyy-MM-dd", also with a time after it; invalid otherwise.
QDate birthdayOf(const QString& text)
{
    // Ten characters are exactly the date part: "1990-05-17 08:00:00" is cut to "1990-05-17".
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate).date();
    // Still invalid when neither attempt could read the text, so callers must test isValid().
    return d;
}

} // namespace

UserBirthdayPage::UserBirthdayPage(UserCenterController* userCenter, QWidget* parent)
    : BaseTitlePage(parent)
    , _userCenter(userCenter)
{
}

void UserBirthdayPage::initState()
{
    BaseTitlePage::initState();
    // Today stands in when there is no record or no readable birthday. This has to be set before
    // buildContentWidget, which hands it to the wheel as the starting date.
    _birthDayDateTime = Clock::today();
    if (_userCenter && _userCenter->accountInfo()) {
        const QDate stored = birthdayOf(_userCenter->accountInfo()->birthday.value_or(QString()));
        if (stored.isValid())
            _birthDayDateTime = stored;
    }
}

QString UserBirthdayPage::buildTitleString()
{
    return Messages::text("str_xiugaishengri");
}

QWidget* UserBirthdayPage::buildContentWidget()
{
    auto* root = new QWidget;
    auto* col = new QVBoxLayout(root);
    SizeAdapter::bind(root, [col] {
        col->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(30), SizeAdapter::w(40), SizeAdapter::h(30));
        col->setSpacing(SizeAdapter::h(30));
    });
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("birthdayCard"));
    card->setStyleSheet(QStringLiteral("QFrame#birthdayCard { background: white; border-radius: 8px; }"));
    auto* inCard = new QVBoxLayout(card);
    SizeAdapter::bind(card, [inCard] {
        inCard->setContentsMargins(SizeAdapter::w(40), SizeAdapter::w(20), SizeAdapter::w(40), SizeAdapter::w(20));
    });
    _wheel
        = new DateWheelPicker(Messages::text("str_nianyuerii"), QDate(1900, 1, 1), Clock::today(), _birthDayDateTime);
    _wheel->setObjectName(QStringLiteral("birthdayWheel"));
    // Read back so that a confirm without turning the wheel saves the date the wheel holds, should
    // it differ from the stored one, such as a birthday before 1900.
    _birthDayDateTime = _wheel->date();
    connect(_wheel, &DateWheelPicker::dateChanged, this, [this](QDate d) { _birthDayDateTime = d; });
    inCard->addWidget(_wheel);
    col->addWidget(card);
    auto* confirm = accountform::primaryButton("str_queding", QStringLiteral("birthdayConfirm"));
    connect(confirm, &QPushButton::clicked, this, &UserBirthdayPage::submit);
    col->addWidget(confirm);
    col->addStretch(1);
    return root;
}

void UserBirthdayPage::submit()
{
    // The service below is built from the dereferenced record, so both the controller and its
    // record must be present.
    if (!_userCenter || !_userCenter->accountInfo()) {
        ToastMan::show(Messages::text("str_hqyhxxsb"), window());
        return;
    }
    // The service and the text are parameters, not captures, so they live in the coroutine's frame
    // after submit has returned.
    auto save = [](QPointer<UserBirthdayPage> self, UserInfoModifyService service, QString birthday) -> QCoro::Task<> {
        const ModifyAccountInfoParam param = service.createModifyParam(std::nullopt, std::nullopt, birthday);
        const bool saved = co_await service.modifyUserInfo(param, self);
        if (!self || !saved)
            co_return;
        ToastMan::show(Messages::text("str_xiugaichenggong"), self->window());
        // Without this event the menu would go on showing the old birthday.
        EventManager::instance().post(UserInfoChangedEvent{});
    };
    UserInfoModifyService service(*_userCenter->accountInfo(), loadingProxy());
    // The same pattern birthdayOf tries first, so a saved date reads back unchanged: 5 March 1990
    // becomes "1990-03-05".
    startDetached(save(this, std::move(service), _birthDayDateTime.toString(QStringLiteral("yyyy-MM-dd"))), this,
                  QStringLiteral("submitBirthday"));
}

#include "moc_UserBirthdayPage.cpp"
