/*
 * Holds the member and points deduction of the sale on show and tells listeners through signals.
 * login and loginAgain start detached tasks that fetch a record and pass it to takeMember, which
 * checks the status before logging in; readAgain only refreshes the data of the member already
 * there. Each of these tasks keeps a QPointer to the controller and tests it after waiting,
 * because the controller may be destroyed meanwhile. The login flag and the deducted amount go
 * through setters that signal only a real change, while changed() is emitted once the new state is
 * complete.
 */
#include "routes/common/member/MemberController.h"

#include "common/Caught.h"
#include "common/DetachedTask.h"
#include "common/Global.h"
#include "http/HttpManager.h"
#include "http/HttpUrl.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/base/ToastMan.h"
#include "routes/common/ServiceFeedback.h"
#include "routes/common/member/MemberRequests.h"
#include "utils/ArithmeticComputor.h"
#include "utils/MLog.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace {
const QString kMemberControllerPlace = QStringLiteral("MemberController");

QPointer<MemberController>& registeredMember()
{
    // A QPointer turns null when the controller is destroyed, so current() cannot hand out a
    // dangling pointer.
    static QPointer<MemberController> controller;
    return controller;
}

// The phone each member was last logged in by in this run, by member id; never stored.
std::map<qint64, QString>& phonesLoggedIn()
{
    static std::map<qint64, QString> phones;
    return phones;
}
} // namespace

MemberController::MemberController(CommonLoadingProxy loadingProxy, QObject* parent)
    : QObject(parent)
    , _loadingProxy(std::move(loadingProxy))
{
}

MemberController::~MemberController() = default;

MemberController* MemberController::current()
{
    return registeredMember().data();
}

void MemberController::setCurrent(MemberController* controller)
{
    registeredMember() = controller;
}

QWidget* MemberController::toastContext() const
{
    // Null when the parent is not a widget.
    return qobject_cast<QWidget*>(parent());
}

void MemberController::login(const QString& code, std::optional<bool> isNfcCardNo, bool showProgress,
                             std::function<void()> success)
{
    // A code of 18 characters or more counts as a card number even when the caller passes false;
    // 17 characters still leave the choice to the caller.
    const bool nfc = isNfcCardNo.value_or(false) || code.size() > kMaxPhoneCodeLength;
    // The code goes into the path as one encoded segment, so it cannot reach another endpoint.
    const QString path = HttpUrl::path({QStringLiteral("EsMember/findByPhone"),
                                        HttpUrl::segment(Global::getShopId().value_or(0)), HttpUrl::segment(code)});
    // The overlay is shown here and hidden in finishLogin, so both must get the same showProgress.
    if (showProgress)
        showLoading();
    HttpCall call;
    call.path = path;
    call.params = Json{{"isNfcCardNo", nfc}};
    startDetached(finishLogin(requestOutcome(std::move(call)), showProgress, std::move(success)), this,
                  QStringLiteral("login"));
}

QCoro::Task<> MemberController::finishLogin(QCoro::Task<RequestOutcome> request, bool showProgress,
                                            std::function<void()> success)
{
    QPointer<MemberController> self(this);
    const RequestOutcome answer = co_await std::move(request);
    if (!self)
        co_return;
    // Hidden ahead of the result checks, so that every early return below leaves no overlay
    // behind.
    if (showProgress)
        hideLoading();
    if (!answer.ok) {
        MLog::d(kMemberControllerPlace, QStringLiteral("login failed"), answer.error.toString());
        answer.toastFailure(toastContext());
        co_return;
    }
    // A successful answer may still hold no record. This is tested before reading, so that it gets
    // its own message and is not reported as a bad record.
    if (!answerRecordJson(answer.data, answer.noData)) {
        ToastMan::show(Messages::text(QStringLiteral("str_cxhyxxyc")), toastContext());
        co_return;
    }
    ReadError err;
    std::optional<MemberInfoBean> member = answer.record<MemberInfoBean>(&err);
    if (!member) {
        MLog::d(kMemberControllerPlace, QStringLiteral("bad member record"), QString::fromStdString(err.key));
        ToastMan::showRequestFailed(toastContext());
        co_return;
    }
    takeMember(std::move(*member), success);
}

void MemberController::takeMember(MemberInfoBean member, const std::function<void()>& success)
{
    // A missing status is refused too, since an empty optional differs from 1. The member logged
    // in before stays in place, and success does not run.
    if (member.status != 1) {
        ToastMan::show(Messages::text(QStringLiteral("str_ghyztywfdl"), {formatStatus(member.status)}), toastContext());
        return;
    }
    // Kept for this run only, so a member parked with a sale comes back without a phone stored.
    if (member.id && member.phone && !member.phone->isEmpty())
        phonesLoggedIn()[*member.id] = *member.phone;
    // Points were chosen against one member's balance: another member starts without them.
    const std::optional<qint64> before = loggedInId();
    // Must run before _memberInfo is replaced, as the old id is compared. With member 7 logged in,
    // a login of member 8 clears the points, while a repeated login of 7 keeps them.
    if (before && before != member.id)
        setPointDeduction(std::nullopt, 0.0);
    // Stored ahead of the login flag, so listeners of isMemberLoginChanged already find the new
    // record. When one member replaces another that signal stays silent, and changed() alone tells
    // of it.
    _memberInfo = std::move(member);
    setMemberLogin(true);
    emit changed();
    if (success)
        success();
}

void MemberController::loginAgain(qint64 memberId, const QString& maskedPhone, bool showProgress)
{
    if (const auto known = phonesLoggedIn().find(memberId); known != phonesLoggedIn().end()) {
        login(known->second, false, showProgress);
        return;
    }
    if (showProgress)
        showLoading();
    startDetached(finishLoginAgain(memberId, maskedPhone, showProgress), this, QStringLiteral("loginAgain"));
}

QCoro::Task<> MemberController::finishLoginAgain(qint64 memberId, QString maskedPhone, bool showProgress)
{
    QPointer<MemberController> self(this);
    QCoro::Task<std::optional<MemberInfoBean>> finding = memberrequests::findAgain(memberId, maskedPhone);
    const Caught<std::optional<MemberInfoBean>> found = co_await caught(std::move(finding));
    if (!self)
        co_return;
    if (showProgress)
        hideLoading();
    // No value covers two cases: a request that failed, reported from its failure, and a search
    // that ended without a match, which gets its own message.
    if (!found.value) {
        MLog::d(kMemberControllerPlace, QStringLiteral("loginAgain"), QStringLiteral("member not read again"));
        if (found.failure)
            servicefeedback::report(kMemberControllerPlace, QStringLiteral("loginAgain"), found.failure,
                                    servicefeedback::ToastOther::Generic);
        else
            ToastMan::show(Messages::text(QStringLiteral("str_cxhyxxyc")), toastContext());
        co_return;
    }
    takeMember(std::move(*found.value), {});
}

QCoro::Task<> MemberController::readAgain()
{
    QPointer<MemberController> self(this);
    // Id and phone are taken before the wait, since the member shown can change during it. Without
    // either there is nothing to look up or compare.
    const std::optional<qint64> id = loggedInId();
    const QString phone = _memberInfo ? _memberInfo->phone.value_or(QString()) : QString();
    if (!id || phone.isEmpty())
        co_return;
    QCoro::Task<MemberInfoBean> reading = memberrequests::findByPhone(phone);
    const Caught<MemberInfoBean> read = co_await caught(std::move(reading));
    if (!self)
        co_return;
    if (!read.value) {
        MLog::d(kMemberControllerPlace, QStringLiteral("readAgain"), QStringLiteral("member not read again"));
        co_return;
    }
    // Another member may have logged in meanwhile: theirs stays.
    if (read.value->id != id || loggedInId() != id)
        co_return;
    // Goes past takeMember on purpose: the status is not checked again and the chosen points stay.
    updateMemberInfo(*read.value);
}

void MemberController::logout()
{
    // The record and points go before the first signal, so a listener of the amount already gets
    // none from loggedInId(), though the login flag is still set.
    _memberInfo.reset();
    _pointDeduction.reset();
    setPointDeductionAmount(0.0);
    setMemberLogin(false);
    emit changed();
}

MemberController::SaleMember MemberController::exchangeSale(SaleMember next)
{
    // The outgoing sale is copied before any field is overwritten. Its member is handed back only
    // when logged in.
    SaleMember shown{_isMemberLogin ? _memberInfo : std::nullopt, _pointDeduction, _pointDeductionAmount};
    // Raised before the first signal and lowered after the last, so directly connected listeners
    // can tell this switch from a real login or logout.
    _switchingSale = true;
    _memberInfo = std::move(next.member);
    _pointDeduction = next.points;
    setPointDeductionAmount(next.amount);
    setMemberLogin(_memberInfo.has_value());
    emit changed();
    _switchingSale = false;
    return shown;
}

std::optional<qint64> MemberController::loggedInId() const
{
    // Needs both the flag and the record, because updateMemberInfo can set a record while nobody
    // is logged in.
    return _isMemberLogin && _memberInfo ? _memberInfo->id : std::nullopt;
}

void MemberController::updateMemberInfo(const MemberInfoBean& member)
{
    _memberInfo = member;
    emit changed();
}

void MemberController::setPointDeduction(std::optional<qint64> points, double amount)
{
    _pointDeduction = points;
    // Only the money is signalled; other points for the same amount change silently.
    setPointDeductionAmount(amount);
}

void MemberController::setMemberLogin(bool value)
{
    if (_isMemberLogin == value)
        return;
    _isMemberLogin = value;
    emit isMemberLoginChanged(value);
}

void MemberController::setPointDeductionAmount(double amount)
{
    // Charged in cents, half up, as the points dialog shows it.
    const double value = ArithmeticComputor::multiply(amount, 1.0, 2);
    // Compared after rounding, so 5.001 following 5.00 is no change and sends no signal.
    if (_pointDeductionAmount == value)
        return;
    _pointDeductionAmount = value;
    emit pointDeductionAmountChanged(value);
}

double MemberController::getAvailableBalance() const
{
    return _memberInfo ? _memberInfo->availableBalance() : 0.0;
}

MemberBalancePayAmount MemberController::computeMemberBalanceUseAmount(double amount) const
{
    const double balance = _memberInfo ? _memberInfo->balance.value_or(0.0) : 0.0;
    const double gift = _memberInfo ? _memberInfo->giveBalance.value_or(0.0) : 0.0;
    MemberBalancePayAmount out;
    // With a balance of 30 and a gift of 20, an amount of 45 is split into 30 and 15. An amount of
    // 60 gives 30 and 20, so the two parts can sum to less than was asked.
    out.rechargeBalancePayAmount = amount <= balance ? amount : balance;
    const double rest = ArithmeticComputor::subtract(amount, out.rechargeBalancePayAmount);
    out.giveBalancePayAmount = rest < gift ? rest : gift;
    return out;
}

QString MemberController::formatStatus(std::optional<qint64> status)
{
    // A missing status becomes 0, which no case names, so it gives empty text like an unknown
    // number.
    switch (status.value_or(0)) {
    case 1: return Messages::text(QStringLiteral("str_zhenchang"));
    case 2: return Messages::text(QStringLiteral("str_guashi"));
    case 3: return Messages::text(QStringLiteral("str_tingyong"));
    case 4: return Messages::text(QStringLiteral("str_zuofei"));
    default: return QString();
    }
}

#include "moc_MemberController.cpp"
