/*
 * Loads, checks and sends the record behind the member form. Once the widgets are built, load()
 * fetches the stored member when editing, then the login type, form fields, levels and growth
 * setting side by side, and turns the answers into _rows for rebuildRows(). Edits land in _member,
 * which submit() passes through checkMember() before runSubmit() sends a copy to the server. The
 * coroutines are static and hold the dialog through a QPointer, because it can be destroyed while
 * they wait: the pointer must be tested after a co_await before the dialog is touched again.
 */
#include "routes/member/MemberRegisterAndModifyDialog.h"

#include "common/DetachedTask.h"
#include "http/SortedFailure.h"
#include "languagepack/Messages.h"
#include "models/RecordKit.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/CashierDialogOpener.h"
#include "routes/common/member/MemberAtrrInfoHandler.h"
#include "routes/common/member/MemberCommonHandler.h"
#include "routes/common/member/MemberRequests.h"
#include "routes/member/MemberArchiveRequests.h"
#include "utils/Clock.h"
#include "utils/MLog.h"

#include <QDate>

#include <algorithm>

namespace {

const QString kMemberRegisterAndModifyDialogPlace = QStringLiteral("MemberRegisterAndModifyDialog");
// Must stay the same text as kLongTermText in MemberRegisterAndModifyView.cpp: the expiry box
// recognises a long-term member by comparing the whole string.
const QString kLongTerm = QStringLiteral("9999-12-31");
// The symbols accepted besides ASCII letters and digits; a space, a minus or an underscore is not
// among them and gets the password refused.
const QString kPasswordSymbols = QStringLiteral("!@#$%&*(),.?:{}|<>\"");

bool isChoice(const MemberInfoAttrBean& field)
{
    // The gender is tapped on its two buttons, whatever type the form gives its row.
    return field.textType == 3 || field.textType == 4 || field.name == QStringLiteral("sex");
}

// "please" + "choose" or "enter" + the label, as hint and as refusal.
QString askFor(const MemberInfoAttrBean& field)
{
    const QString ask
        = Messages::join(Messages::text("str_qings"), Messages::text(isChoice(field) ? "str_xuanze" : "str_input"));
    return Messages::join(ask, field.key.value_or(QString()));
}

void reportFailure(QWidget* context, const char* step, std::exception_ptr failure)
{
    // A failure that carries a request error is shown with that error's own message; anything else
    // gets the general "request failed" text, with the details only in the log.
    const SortedFailure sorted = sortFailure(failure);
    MLog::d(kMemberRegisterAndModifyDialogPlace, QString::fromUtf8(step), sorted.text);
    if (sorted.request)
        ToastMan::showErrorMessage(*sorted.request, context);
    else
        ToastMan::show(Messages::text("str_qingqiushibai"), context);
}

} // namespace

MemberRegisterAndModifyDialog::MemberRegisterAndModifyDialog(Mode mode, std::optional<QString> phone, QWidget* parent)
    : MemberCenterDialog(std::nullopt, parent)
    , _mode(mode)
    , _phone(std::move(phone))
{
    setObjectName(QStringLiteral("MemberRegisterAndModifyDialog"));
    CashierDialogOpener::initImages();
    // A new member starts as a blank record with the phone filled in. When editing, _member stays
    // empty until load() has found the member, and submit() relies on that to tell a failed
    // lookup.
    if (!isEdit()) {
        _member = MemberInfoBean{};
        _member->phone = _phone;
    }
}

MemberRegisterAndModifyDialog::~MemberRegisterAndModifyDialog() = default;

QCoro::Task<QVariant> MemberRegisterAndModifyDialog::show(QWidget* context, Mode mode, std::optional<QString> phone)
{
    auto* dialog = new MemberRegisterAndModifyDialog(mode, std::move(phone));
    co_return co_await CashierDialogOpener::showForResult(context, dialog);
}

void MemberRegisterAndModifyDialog::initState()
{
    MemberCenterDialog::initState();
}

void MemberRegisterAndModifyDialog::onBuildFinish()
{
    BaseCenterDialog::onBuildFinish();
    // Loading starts only now because it ends in rebuildRows(), which needs the grid made by
    // buildChildWidget().
    startDetached(load(this), this, QStringLiteral("loadMemberForm"));
}

QCoro::Task<> MemberRegisterAndModifyDialog::load(QPointer<MemberRegisterAndModifyDialog> self)
{
    self->showLoading();
    // The member must be in place before the level and growth requests start: both fill gaps in
    // _member and would find nothing to fill.
    if (self->isEdit()) {
        std::optional<MemberInfoBean> member;
        std::exception_ptr failure;
        try {
            const QString phone = self->_phone.value_or(QString());
            member = co_await memberrequests::findByPhone(phone);
        } catch (...) {
            failure = std::current_exception();
        }
        // The exception is kept instead of being reported in the handler, so this one test covers
        // success and failure alike before the dialog is used.
        if (!self)
            co_return;
        // A failed lookup does not stop the load: the form still appears, but _member stays empty
        // and submit() refuses.
        if (failure) {
            reportFailure(self, "查询会员详情请求失败 = ", failure);
        } else {
            MLog::d(kMemberRegisterAndModifyDialogPlace, QStringLiteral("查询会员详情请求成功 = "),
                    toLogString(*member));
            // The stored password never shows; an untouched row sends it back as it was.
            self->_storedPassword = member->password;
            member->password.reset();
            self->_member = std::move(member);
        }
    }
    // QCoro tasks run as soon as they are called, so all four requests are under way before the
    // first co_await. Each one catches its own exceptions, so one failure does not keep the others
    // from finishing.
    QCoro::Task<> loginType = loadLoginType(self);
    QCoro::Task<> form = loadForm(self);
    QCoro::Task<> levels = loadLevels(self);
    QCoro::Task<> growth = loadGrowthSetting(self);
    co_await std::move(loginType);
    co_await std::move(form);
    co_await std::move(levels);
    co_await std::move(growth);
    if (!self)
        co_return;
    std::vector<MemberInfoAttrBean> source = self->_form.value_or(std::vector<MemberInfoAttrBean>{});
    // The password row is added only to a form that arrived. Without that test it would make the
    // source non-empty, and handleMemberInfoAttrBeans() would build a form around the password
    // alone.
    if (self->_form && self->_loginType == 2)
        source.push_back(MemberAtrrInfoHandler::createAttrBean(Messages::text("str_member_login_password"),
                                                               QStringLiteral("password"), 1, 1));
    self->_rows = handleMemberInfoAttrBeans(std::move(source), self->isEdit());
    self->hideLoading();
    self->rebuildRows();
}

QCoro::Task<> MemberRegisterAndModifyDialog::loadLoginType(QPointer<MemberRegisterAndModifyDialog> self)
{
    try {
        const std::optional<qint64> type = co_await memberarchive::queryLoginType();
        // Without an answer _loginType keeps its initial 1, so neither the password row nor the
        // password check applies.
        if (self && type)
            self->_loginType = *type;
    } catch (...) {
        if (self)
            reportFailure(self, "查询会员登录方式请求失败 = ", std::current_exception());
    }
}

QCoro::Task<> MemberRegisterAndModifyDialog::loadForm(QPointer<MemberRegisterAndModifyDialog> self)
{
    try {
        std::optional<std::vector<MemberInfoAttrBean>> fields = co_await memberrequests::queryForm();
        // No value leaves _form unset and the dialog without rows, while an empty list is a real
        // answer and gets the default fields below.
        if (!self || !fields)
            co_return;
        if (fields->empty()) {
            // No configuration: phone, name, gender and birthday, all required.
            const std::pair<const char*, const char*> defaults[] = {
                {"str_shoujihao", "phone"}, {"str_xinming", "name"}, {"str_xinbie", "sex"}, {"str_shenri", "birthDay"}};
            for (const auto& [label, name] : defaults)
                fields->push_back(MemberAtrrInfoHandler::createAttrBean(Messages::text(QString::fromLatin1(label)),
                                                                        QString::fromLatin1(name), 1, 1));
        }
        self->_form = std::move(fields);
    } catch (...) {
        if (self)
            reportFailure(self, "查询会员字段配置请求失败 = ", std::current_exception());
    }
}

QCoro::Task<> MemberRegisterAndModifyDialog::loadLevels(QPointer<MemberRegisterAndModifyDialog> self)
{
    try {
        std::vector<MemberLevelBean> levels = co_await memberarchive::queryLevels();
        if (!self)
            co_return;
        // The default level is looked up before the list is moved into _levelList, since the move
        // takes the levels out of the local vector.
        std::optional<MemberLevelBean> fallback = MemberCommonHandler::findDefault(levels);
        self->_levelList = std::move(levels);
        // A level already on record is kept. The id and the name are set together, as the id marks
        // the level as present and the name preselects it in the level dialog.
        if (self->_member && !self->_member->emlId) {
            self->_member->emlId = fallback ? fallback->id : std::nullopt;
            self->_member->memberLevelName = fallback ? fallback->memberName : std::nullopt;
        }
    } catch (...) {
        if (self)
            reportFailure(self, "查询会员等级请求失败 = ", std::current_exception());
    }
}

QCoro::Task<> MemberRegisterAndModifyDialog::loadGrowthSetting(QPointer<MemberRegisterAndModifyDialog> self)
{
    try {
        const std::optional<ShopMemberGrowthSettingModel> setting = co_await memberarchive::queryGrowthSetting();
        if (!self)
            co_return;
        // No setting means long term. If the request fails, an empty expiry stays empty, and
        // checkMember() refuses the record until a date is chosen.
        const QString expiry = setting ? setting->defaultPointExpiry(Clock::today()) : kLongTerm;
        if (self->_member && (!self->_member->integralTime || self->_member->integralTime->isEmpty()))
            self->_member->integralTime = expiry;
    } catch (...) {
        if (self)
            reportFailure(self, "查询会员成长设置请求失败 = ", std::current_exception());
    }
}

std::vector<MemberInfoAttrBean>
MemberRegisterAndModifyDialog::handleMemberInfoAttrBeans(std::vector<MemberInfoAttrBean> source, bool edit)
{
    // The order is required fields, level, status when editing, points expiry, card number,
    // optional fields. Editing with phone (1), birthDay (2) and name (1) as source gives phone,
    // name, level, status, pointExPiredDate, nfcCardNo, birthDay. A field whose submitType is
    // neither 1 nor 2 is dropped.
    std::vector<MemberInfoAttrBean> rows;
    // An empty source yields no rows at all, not even the fixed ones, and checkMember() takes that
    // as a form that cannot be submitted.
    if (source.empty())
        return rows;
    // These fields are answered in a dialog whatever type the configuration gives them. Type 3 is
    // what lets showAttrClickWidget() react to a tap on the row.
    const QStringList singleChoice{QStringLiteral("educationBackground"), QStringLiteral("industry"),
                                   QStringLiteral("income"), QStringLiteral("habit"), QStringLiteral("birthDay")};
    for (MemberInfoAttrBean& field : source)
        if (singleChoice.contains(field.name.value_or(QString())))
            field.textType = 3;
    for (const MemberInfoAttrBean& field : source)
        if (field.submitType == 1)
            rows.push_back(field);
    rows.push_back(MemberAtrrInfoHandler::createAttrBean(Messages::text("str_dengji"), QStringLiteral("level"), 1, 3));
    if (edit)
        rows.push_back(
            MemberAtrrInfoHandler::createAttrBean(Messages::text("str_zhuangtai"), QStringLiteral("status"), 1, 3));
    rows.push_back(
        MemberAtrrInfoHandler::createAttrBean(Messages::text("str_jfdqr"), QStringLiteral("pointExPiredDate"), 1, 3));
    rows.push_back(
        MemberAtrrInfoHandler::createAttrBean(Messages::text("str_kabianma"), QStringLiteral("nfcCardNo"), 2, 1));
    for (const MemberInfoAttrBean& field : source)
        if (field.submitType == 2)
            rows.push_back(field);
    return rows;
}

bool MemberRegisterAndModifyDialog::isPasswordAllowed(const QString& password)
{
    // An empty password passes here, so callers must test for emptiness themselves. "Ab1!" passes,
    // "a b" and "é1" do not.
    return std::all_of(password.begin(), password.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || kPasswordSymbols.contains(c);
    });
}

std::optional<QString> MemberRegisterAndModifyDialog::checkMember(const MemberInfoBean& member,
                                                                  const std::vector<MemberInfoAttrBean>& rows,
                                                                  bool edit, qint64 loginType,
                                                                  const std::optional<QString>& storedPassword)
{
    if (rows.empty())
        return Messages::text("str_canshuyichang");
    // The rows are checked in display order, so the first empty required row from the top is the
    // one reported.
    for (const MemberInfoAttrBean& field : rows) {
        const QString name = field.name.value_or(QString());
        if (field.submitType != 1 || (!edit && name == QLatin1String("status")))
            continue;
        // Editing, an empty password row keeps the stored one: checked below.
        if (edit && name == QLatin1String("password"))
            continue;
        const std::optional<QString> value = MemberAtrrInfoHandler::getValueFromBean(&member, field);
        if (!value || value->isEmpty())
            return askFor(field);
    }
    // Only the first ten characters count, so "2030-01-31 00:00:00" is read as 2030-01-31. The
    // expiry must lie after today: today's own date is refused, and so is missing or unreadable
    // text.
    const QDate expiry
        = QDate::fromString(member.integralTime.value_or(QString()).left(10), QStringLiteral("yyyy-MM-dd"));
    if (!expiry.isValid() || expiry <= Clock::today())
        return Messages::text("str_jfdqrqxydydqrq");
    // The card number may be missing; 20 characters pass and 21 are refused.
    if (member.nfcCardNo && member.nfcCardNo->size() > 20)
        return Messages::text("str_kbmcgeswcdxz");
    if (loginType == 2) {
        // A typed password is checked for its characters. The stored one only has to exist, so a
        // member whose old password breaks the rule can still be edited.
        const QString typed = member.password.value_or(QString());
        if (typed.isEmpty()) {
            if (!edit || !storedPassword || storedPassword->isEmpty())
                return Messages::text("str_member_register_password_null_hint");
        } else if (!isPasswordAllowed(typed)) {
            return Messages::text("str_member_register_password_error_hint");
        }
    }
    return std::nullopt;
}

void MemberRegisterAndModifyDialog::submit()
{
    // One submit at a time.
    if (_busy)
        return;
    // This test also protects the dereference of _member below and in runSubmit().
    if (isEdit() && !_member) {
        ToastMan::show(Messages::text("str_hqhyxxsb"), this);
        return;
    }
    if (const std::optional<QString> refusal = checkMember(*_member, _rows, isEdit(), _loginType, _storedPassword)) {
        ToastMan::show(*refusal, this);
        return;
    }
    startDetached(runSubmit(this), this, QStringLiteral("submitMember"));
}

QCoro::Task<> MemberRegisterAndModifyDialog::runSubmit(QPointer<MemberRegisterAndModifyDialog> self)
{
    // Set before the first co_await, so a second tap on the button already finds the dialog busy
    // when submit() runs again.
    self->_busy = true;
    self->showLoading();
    // Working on a copy keeps the stored password out of _member: after a refusal by the server
    // the password row is still empty.
    MemberInfoBean record = *self->_member;
    if (self->isEdit() && (!record.password || record.password->isEmpty()))
        record.password = self->_storedPassword;
    // Both requests return no value when the server accepted the change, and the error otherwise.
    std::optional<HttpError> refusal;
    if (self->isEdit()) {
        const ModifyMemberInfoParam body = memberarchive::modifyBody(record);
        MLog::d(kMemberRegisterAndModifyDialogPlace, QStringLiteral("修改会员 = "), toLogString(body));
        refusal = co_await memberarchive::modifyMember(body);
    } else {
        const MembeRegisterParam body = memberarchive::registerBody(record);
        MLog::d(kMemberRegisterAndModifyDialogPlace, QStringLiteral("注册会员 = "), toLogString(body));
        refusal = co_await memberarchive::registerMember(body);
    }
    if (!self)
        co_return;
    // Released before the result is looked at, so that after a refusal the user can correct the
    // form and submit again.
    self->_busy = false;
    self->hideLoading();
    if (refusal) {
        MLog::d(kMemberRegisterAndModifyDialogPlace, QStringLiteral("提交会员请求失败 = "), refusal->toString());
        ToastMan::showErrorMessage(*refusal, self);
        co_return;
    }
    self->closeWith(self->isEdit() ? QStringLiteral("modify_success") : QStringLiteral("register_success"));
}

#include "moc_MemberRegisterAndModifyDialog.cpp"
