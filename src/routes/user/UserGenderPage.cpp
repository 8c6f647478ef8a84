/*
 * Shows the account's sex as two pills and saves a tap straight away. choose lights the tapped
 * pill before the request is sent and passes the previous choice along, so that submit can restore
 * it if the save fails. _sex is what both pills are drawn from, so a change to it has to be
 * followed by redrawPills. A successful save posts UserInfoChangedEvent, which makes the user
 * centre query the account again.
 */
#include "routes/user/UserGenderPage.h"

#include "common/DetachedTask.h"
#include "eventbus/EventManager.h"
#include "eventbus/Events.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountForm.h"
#include "routes/base/ToastMan.h"
#include "routes/user/UserCenterController.h"
#include "routes/user/UserInfoModifyService.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

UserGenderPage::UserGenderPage(UserCenterController* userCenter, QWidget* parent)
    : BaseTitlePage(parent)
    , _userCenter(userCenter)
{
}

void UserGenderPage::initState()
{
    BaseTitlePage::initState();
    // Without a record, or with one that has no sex, _sex stays empty and neither pill is lit.
    if (_userCenter && _userCenter->accountInfo())
        _sex = _userCenter->accountInfo()->sex;
}

QString UserGenderPage::buildTitleString()
{
    return Messages::text("str_xiugaixingbie");
}

QWidget* UserGenderPage::buildContentWidget()
{
    _form = new QWidget;
    auto* col = new QVBoxLayout(_form);
    SizeAdapter::bind(_form, [col] {
        col->setContentsMargins(SizeAdapter::w(40), SizeAdapter::h(30), SizeAdapter::w(40), SizeAdapter::h(30));
    });
    auto* pills = new QWidget;
    auto* row = new QHBoxLayout(pills);
    row->setContentsMargins(0, 0, 0, 0);
    SizeAdapter::bind(pills, [row] { row->setSpacing(SizeAdapter::w(20)); });
    _male = new QPushButton(Messages::text("str_lan"));
    _male->setObjectName(QStringLiteral("genderMale"));
    _female = new QPushButton(Messages::text("str_nv"));
    _female->setObjectName(QStringLiteral("genderFemale"));
    for (QPushButton* pill : {_male, _female}) {
        pill->setCursor(Qt::PointingHandCursor);
        row->addWidget(pill);
    }
    connect(_male, &QPushButton::clicked, this, [this] { choose(kMale); });
    connect(_female, &QPushButton::clicked, this, [this] { choose(kFemale); });
    // Bound to one pill only, since redrawPills sizes and colours both. It must come after both
    // have been created, because redrawPills uses _female after testing _male alone.
    SizeAdapter::bind(_male, [this] { redrawPills(); });
    col->addWidget(accountform::card({accountform::cardRow("str_xinbie", pills)}));
    col->addStretch(1);
    return _form;
}

void UserGenderPage::onRefreshState()
{
    BaseTitlePage::onRefreshState();
    if (_form)
        accountform::retranslate(_form);
    // The pills are created together, so testing one covers both. The redraw follows the new texts
    // because a pill's width depends on its word.
    if (_male) {
        _male->setText(Messages::text("str_lan"));
        _female->setText(Messages::text("str_nv"));
        redrawPills();
    }
}

void UserGenderPage::redrawPills()
{
    if (!_male)
        return;
    const auto look = [](QPushButton* pill, bool chosen) {
        // As wide as the design's pill, or as its word with room at both ends ("Perempuan").
        QFont font = pill->font();
        // Qt needs a pixel size above zero, and a small scale could round the scaled size down to
        // 0.
        font.setPixelSize(std::max(1, SizeAdapter::w(22)));
        // Measured with the font size the style sheet below sets, as the pill's own font may still
        // have another. At a scale of 1, a word 100 pixels wide needs 132 and widens the pill,
        // while one of 60 needs 92 and gets the minimum of 120.
        const int word = QFontMetrics(font).horizontalAdvance(pill->text()) + SizeAdapter::w(32);
        pill->setFixedSize(std::max(SizeAdapter::w(120), word), SizeAdapter::w(50));
        // The corner radius of 25 is half the height of 50, which gives the pill fully round ends.
        pill->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                           "border-radius: %4px; font-size: %5px; }")
                                .arg(chosen ? Theme::css(Theme::primary) : QStringLiteral("white"),
                                     chosen ? QStringLiteral("white") : Theme::css(Theme::textDark),
                                     chosen ? Theme::css(Theme::primary) : QStringLiteral("#DCDFE6"))
                                .arg(SizeAdapter::w(25))
                                .arg(SizeAdapter::w(22)));
    };
    // An empty optional equals neither value, so with no choice both pills are drawn plain.
    look(_male, _sex == kMale);
    look(_female, _sex == kFemale);
}

void UserGenderPage::choose(qint64 value)
{
    // Taken before _sex is overwritten. With female stored, a tap on male gives before = 2 and
    // _sex = 1; if the save fails, _sex goes back to 2.
    const std::optional<qint64> before = _sex;
    _sex = value;
    redrawPills();
    submit(before);
}

void UserGenderPage::submit(std::optional<qint64> before)
{
    if (!_sex) {
        ToastMan::show(Messages::text("str_qxzxb"), window());
        return;
    }
    if (!_userCenter || !_userCenter->accountInfo()) {
        ToastMan::show(Messages::text("str_hqyhxxsb"), window());
        return;
    }
    // What the coroutine needs comes in as parameters, kept in its frame; captures would end with
    // the closure when submit returns.
    auto save = [](QPointer<UserGenderPage> self, UserInfoModifyService service, qint64 sex,
                   std::optional<qint64> previous) -> QCoro::Task<> {
        const ModifyAccountInfoParam param = service.createModifyParam(std::nullopt, sex);
        const bool saved = co_await service.modifyUserInfo(param, self);
        if (!self)
            co_return;
        // The pill was lit ahead of the answer, so a failed save must undo both the value and its
        // drawing.
        if (!saved) {
            self->_sex = previous;
            self->redrawPills();
            co_return;
        }
        ToastMan::show(Messages::text("str_xiugaichenggong"), self->window());
        // The controller still holds the old sex at this point; the query this event starts brings
        // in the new one and redraws the menu.
        EventManager::instance().post(UserInfoChangedEvent{});
    };
    UserInfoModifyService service(*_userCenter->accountInfo(), loadingProxy());
    startDetached(save(this, std::move(service), *_sex, before), this, QStringLiteral("submitGender"));
}

#include "moc_UserGenderPage.cpp"
