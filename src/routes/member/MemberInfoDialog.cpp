/*
 * Loads one member by phone and opens the edit, recharge and points dialogs for it. runQuery finds
 * the member first, since the totals need its id, then waits for the field configuration and both
 * totals before it rebuilds the fact rows and redraws. The query steps are static coroutines that
 * hold the dialog weakly and test it after each wait, because it can be destroyed while a request
 * runs. They leave their results in the dialog's fields, from which the redraw works. A successful
 * edit or recharge starts the whole query again.
 */
#include "routes/member/MemberInfoDialog.h"

#include "common/DetachedTask.h"
#include "http/HttpError.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/common/member/MemberCommonHandler.h"
#include "routes/common/member/MemberController.h"
#include "routes/common/GlobalController.h"
#include "routes/common/member/MemberRequests.h"
#include "routes/member/MemberPointDeductionDialog.h"
#include "routes/member/MemberRechargeDialog.h"
#include "routes/member/MemberRegisterAndModifyDialog.h"
#include "utils/DateFormatUtil.h"
#include "utils/MLog.h"
#include "utils/StringUtil.h"

#include <nlohmann/json.hpp>

namespace {

const QString kMemberInfoDialogPlace = QStringLiteral("MemberInfoDialog");
QString count(std::optional<qint64> value)
{
    return QString::number(value.value_or(0));
}

// Logs a failed follow-up request and toasts it.
void reportFailure(MemberInfoDialog* dialog, const char* step, std::exception_ptr error)
{
    QString what = QStringLiteral("?");
    try {
        // Thrown again only to learn its type: an HttpError is logged in its own wording, another
        // standard exception with its what() text. The toast gets the original exception.
        std::rethrow_exception(error);
    } catch (const HttpError& e) {
        what = e.toString();
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    }
    MLog::d(kMemberInfoDialogPlace, QString::fromUtf8(step), what);
    ToastMan::showErrorMessage(error, dialog);
}

} // namespace

MemberInfoDialog::MemberInfoDialog(QString phone, std::optional<bool> showBackButton, QWidget* parent)
    : MemberCenterDialog(std::nullopt, parent)
    , _phone(std::move(phone))
    , _showBackButton(showBackButton)
{
    setObjectName(QStringLiteral("MemberInfoDialog"));
    CashierDialogOpener::initImages();
}

MemberInfoDialog::~MemberInfoDialog() = default;

// The phone is taken by value, so the coroutine owns it whatever happens to the caller's string.
QCoro::Task<> MemberInfoDialog::show(QWidget* context, QString phone, std::optional<bool> showBackButton)
{
    auto* dialog = new MemberInfoDialog(std::move(phone), showBackButton);
    co_await CashierDialogOpener::showForResult(context, dialog);
}

void MemberInfoDialog::initState()
{
    MemberCenterDialog::initState();
}

// The query starts after the base's own step, not in initState, as it shows the loading state
// straight away.
void MemberInfoDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    doQuery();
}

void MemberInfoDialog::doQuery()
{
    startDetached(runQuery(this), this, QStringLiteral("doQuery"));
}

// The dialog is used untested up to the first wait, because doQuery passes a live one. From then
// on it may be gone, and each wait is followed by a test.
QCoro::Task<> MemberInfoDialog::runQuery(QPointer<MemberInfoDialog> self)
{
    self->showLoading();
    const bool found = co_await queryMemberInfo(self);
    if (!self)
        co_return;
    // The failure has already been reported by queryMemberInfo. What an earlier query loaded stays
    // on show.
    if (!found) {
        self->hideLoading();
        co_return;
    }
    // The sale's member gets the fresh balance and points.
    MemberController* controller = MemberController::current();
    // The ids are compared because the member shown here need not be the one logged in to the
    // sale; another member's record must not replace that one.
    if (controller && controller->isMemberLogin() && controller->memberInfo()
        && controller->memberInfo()->id == self->_memberInfoBean->id)
        controller->updateMemberInfo(*self->_memberInfoBean);
    const qint64 memberId = self->_memberInfoBean->id.value_or(0);
    // The three run together; each reports its own failure.
    QCoro::Task<> form = queryMemberInfoAttrConfigure(self);
    // A QCoro task starts running when it is created, so the waits below only collect the ends.
    // The total time is about that of the slowest request, and the order of the waits does not
    // matter.
    QCoro::Task<> consume = queryMemberTotalConsumeAmountAndCount(self, memberId);
    QCoro::Task<> recharge = queryMemberTotalRechargeAmountAndPoint(self, memberId);
    co_await std::move(form);
    co_await std::move(consume);
    co_await std::move(recharge);
    if (!self)
        co_return;
    self->hideLoading();
    // Has to come before redraw, which draws the rows from the list built here.
    self->createShowAttrDatas();
    self->redraw();
}

QCoro::Task<bool> MemberInfoDialog::queryMemberInfo(QPointer<MemberInfoDialog> self)
{
    // Copied into the coroutine's frame, so the request does not depend on the dialog staying
    // alive.
    const QString phone = self->_phone;
    std::optional<MemberInfoBean> member;
    std::exception_ptr failure;
    try {
        member = co_await memberrequests::findByPhone(phone);
    } catch (...) {
        // Kept for later instead of being reported here: the toast needs the dialog, which has to
        // be tested first.
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (failure) {
        reportFailure(self, "查询会员详情请求失败 = ", failure);
        co_return false;
    }
    MLog::d(kMemberInfoDialogPlace, QStringLiteral("查询会员详情请求成功 = "), toLogString(*member));
    // Replaced only on success, so a failed refresh keeps the member loaded before.
    self->_memberInfoBean = std::move(member);
    co_return true;
}

// A failure or an answer without fields keeps the former configuration. The rows are rebuilt in
// each of these cases, so the fixed facts appear even when the configured ones could not be read.
QCoro::Task<> MemberInfoDialog::queryMemberInfoAttrConfigure(QPointer<MemberInfoDialog> self)
{
    std::optional<std::vector<MemberInfoAttrBean>> fields;
    std::exception_ptr failure;
    try {
        fields = co_await memberrequests::queryForm();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        reportFailure(self, "查询会员字段配置请求失败 = ", failure);
    } else if (fields) {
        MLog::d(kMemberInfoDialogPlace, QStringLiteral("查询会员字段配置请求成功 》》》》data = "),
                QString::number(fields->size()));
        self->_attrBeans = std::move(*fields);
    }
    self->createShowAttrDatas();
}

QCoro::Task<> MemberInfoDialog::queryMemberTotalConsumeAmountAndCount(QPointer<MemberInfoDialog> self, qint64 memberId)
{
    std::optional<MemberInfoStatisticsInfoBean> totals;
    std::exception_ptr failure;
    try {
        totals = co_await memberrequests::queryConsumeTotals(memberId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        reportFailure(self, "查询会员累计消费金额和累计消费笔数请求失败 = ", failure);
        co_return;
    }
    if (!totals)
        co_return;
    MLog::d(kMemberInfoDialogPlace, QStringLiteral("查询会员累计消费金额和累计消费笔数请求成功 》》》》data = "),
            toLogString(*totals));
    // Only these two fields are copied. The recharge request writes the other two of the same
    // _statistics and may finish first, so assigning the whole record could wipe its figures.
    self->_statistics.amount = totals->amount;
    self->_statistics.count = totals->count;
}

// The counterpart of the consumption query: it fills recharge and integral and leaves amount and
// count alone. A failure or an empty answer keeps the figures held so far.
QCoro::Task<> MemberInfoDialog::queryMemberTotalRechargeAmountAndPoint(QPointer<MemberInfoDialog> self, qint64 memberId)
{
    std::optional<MemberInfoStatisticsInfoBean> totals;
    std::exception_ptr failure;
    try {
        totals = co_await memberrequests::queryRechargeTotals(memberId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        reportFailure(self, "查询会员累计充值金额和累计积分请求失败 = ", failure);
        co_return;
    }
    if (!totals)
        co_return;
    MLog::d(kMemberInfoDialogPlace, QStringLiteral("查询会员累计充值金额和累计积分请求成功 》》》》data = "),
            toLogString(*totals));
    self->_statistics.recharge = totals->recharge;
    self->_statistics.integral = totals->integral;
}

// Builds the rows in display order: level, registration date, times cards, birthday, status, then
// the configured fields in the order they came. The list is emptied first, so without a member it
// stays empty.
void MemberInfoDialog::createShowAttrDatas()
{
    _showAttrBeans.clear();
    if (!_memberInfoBean)
        return;
    const MemberInfoBean& m = *_memberInfoBean;
    std::vector<MemberInfoAttrShowInfoBean> rows;
    // Travels with the level row as its extra value; buildRow draws it as a tag behind the level
    // name.
    const std::optional<QString> growth = m.growthValue ? std::optional(QString::number(*m.growthValue)) : std::nullopt;
    rows.push_back(MemberCommonHandler::createShowBean(Messages::text("str_dengji"), m.memberLevelName,
                                                       QStringLiteral("growthValue"), growth));
    if (StringUtil::isNotEmpty(m.registDate))
        rows.push_back(MemberCommonHandler::createShowBean(Messages::text("str_chuangjianshijianm"), m.registDate));
    // The extra key makes buildRow add the underlined caption behind the number. A missing count
    // reads as 0, so the row does not depend on the member having cards.
    rows.push_back(MemberCommonHandler::createShowBean(Messages::text("str_cikazhangshu"),
                                                       Messages::text("str_zhang", {count(m.timesCardCount)}),
                                                       QStringLiteral("timesCardCount")));
    if (StringUtil::isNotEmpty(m.birthDay))
        rows.push_back(MemberCommonHandler::createShowBean(
            Messages::text("str_shenri"), DateFormatUtil::formatString(m.birthDay, DateFormatUtil::formatYmd())));
    rows.push_back(MemberCommonHandler::createShowBean(Messages::text("str_zhuangtai"),
                                                       MemberCommonHandler::formatMemberStatusStr(m.status)));
    // createItem may give nothing for a field, and such a field gets no row.
    for (const MemberInfoAttrBean& field : _attrBeans)
        if (std::optional<MemberInfoAttrShowInfoBean> row = MemberCommonHandler::createItem(field, m))
            rows.push_back(std::move(*row));
    QStringList labels;
    for (MemberInfoAttrShowInfoBean& row : rows) {
        // Rows without a value are dropped together with their extras: a member with growth value
        // 120 but no level name shows neither the level row nor the tag.
        if (!StringUtil::isNotEmpty(row.value))
            continue;
        // Rows may hold card and identity numbers: the log gets the labels only.
        labels << row.key.value_or(QString());
        _showAttrBeans.push_back(std::move(row));
    }
    MLog::d(kMemberInfoDialogPlace, QStringLiteral("showAttrBeans = "), labels.join(QStringLiteral(", ")));
}

void MemberInfoDialog::openEdit()
{
    // No captures, as the lambda object ends with this method while the coroutine goes on; the
    // parameter is kept in the coroutine's frame.
    auto run = [](QPointer<MemberInfoDialog> self) -> QCoro::Task<> {
        QCoro::Task<QVariant> form
            = MemberRegisterAndModifyDialog::show(self, MemberRegisterAndModifyDialog::Mode::modify, self->_phone);
        const QVariant result = co_await std::move(form);
        // Other results, such as a form closed without saving, leave the shown data as it is.
        if (self && !self->isDisposed() && result.toString() == QStringLiteral("modify_success"))
            self->doQuery();
    };
    startDetached(run(this), this, QStringLiteral("editMember"));
}

void MemberInfoDialog::openRecharge()
{
    // The recharge needs the member's id, so nothing opens until a member has been loaded. The
    // coroutine below relies on this when it reads _memberInfoBean before its first wait.
    if (!_memberInfoBean)
        return;
    auto run = [](QPointer<MemberInfoDialog> self) -> QCoro::Task<> {
        // The recharge receipt reads the member from here while the recharge is open.
        if (GlobalController* global = GlobalController::current())
            global->rechargeMember = self->_memberInfoBean;
        const QString phone = self->_memberInfoBean->phone.value_or(self->_phone);
        QCoro::Task<QVariant> recharge = MemberRechargeDialog::show(self, self->_memberInfoBean->id, phone);
        const QVariant result = co_await std::move(recharge);
        // Cleared before the dialog is tested, so the member does not stay behind when this dialog
        // was destroyed during the recharge. The controller is asked for again rather than kept
        // across the wait.
        if (GlobalController* global = GlobalController::current())
            global->rechargeMember.reset();
        if (self && !self->isDisposed() && result.toString() == QStringLiteral("recharge_success"))
            self->doQuery();
    };
    startDetached(run(this), this, QStringLiteral("rechargeMember"));
}

void MemberInfoDialog::openPointDeduction()
{
    // Reached from a button that redraw shows only while a member is logged in to the sale.
    startDetached(MemberPointDeductionDialog::show(this), this, QStringLiteral("pointDeduction"));
}

#include "moc_MemberInfoDialog.cpp"
