/*
 * Signs a user in with phone number and password, and leads on to the password reset,
 * registration, the shop list or the main page. A submit trims and checks the input, asks the
 * account service, stores the user and token, and only then starts the follow-up steps, which need
 * that login. The follow-up chooses the next page through callbacks handed over in an account
 * context. Coroutines hold a guarded pointer to the page and stop if it has gone. A change of
 * language updates the texts of the existing widgets.
 */
#include "routes/account/LoginPage.h"

#include "common/DetachedTask.h"
#include "languagepack/LanguageManager.h"
#include "languagepack/Messages.h"
#include "routes/account/AccountCacheService.h"
#include "routes/account/AccountForm.h"
#include "routes/account/AccountService.h"
#include "routes/account/ForgetPasswordPage.h"
#include "routes/account/RegisterPage.h"
#include "routes/account/ShopListPage.h"
#include "routes/base/Navigator.h"
#include "routes/base/PageFailure.h"
#include "routes/base/ToastMan.h"
#include "utils/KeyboardUtil.h"
#include "utils/PrefKeys.h"
#include "utils/SpUtil.h"
#include "widgets/SizeAdapter.h"
#include "widgets/Theme.h"
#include "widgets/input/CommonEditTextWidget.h"
#include "widgets/input/FocusNode.h"
#include "widgets/input/TextEditingController.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Keeps only the characters a field can hold; an edit that leaves more than max of them
// (a long paste, one key too many) is refused as a whole.
TextInputFormatter keepOnly(bool (*allowed)(QChar), int max)
{
    // Copies the allowed characters and moves the cursor to just after the last kept one before
    // it. With digits allowed, "12a3" and the cursor after the "a" become "123" with the cursor at
    // 2. The limit applies after filtering, so a paste of 25 characters with 6 disallowed ones
    // leaves 19 and fits a maximum of 20.
    return [allowed, max](const TextEditingValue& old, const TextEditingValue& next) {
        TextEditingValue out;
        int cursor = 0;
        for (int i = 0; i < next.text.size(); ++i) {
            if (!allowed(next.text[i]))
                continue;
            out.text += next.text[i];
            if (i < next.selectionEnd)
                cursor = int(out.text.size());
        }
        if (out.text.size() > max)
            return old;
        out.selectionStart = out.selectionEnd = cursor;
        return out;
    };
}

// Digits, with the spaces, plus and dashes people type into numbers.
bool phoneChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ') || c == QLatin1Char('+')
        || c == QLatin1Char('-');
}

// Printable characters; emoji (surrogate pairs) and control characters are not.
bool passwordChar(QChar c)
{
    return c.isPrint() && !c.isSurrogate();
}

constexpr int kPhoneMax = 20;
constexpr int kPasswordMax = 64;

} // namespace

// The controllers belong to the page and exist before any field is built, so the text they hold
// does not depend on the widgets.
LoginPage::LoginPage(QWidget* parent)
    : BaseNoTitlePage(parent)
    , _phone(new TextEditingController(QString(), this))
    , _password(new TextEditingController(QString(), this))
{
}

QWidget* LoginPage::buildContentWidget()
{
    auto* root = new QWidget;
    auto* grid = new QGridLayout(root);
    grid->setContentsMargins(0, 0, 0, 0);
    // The language row and the column share one grid cell with different alignments. The column is
    // thus centred on the whole page, not on the space left below the row.
    grid->addLayout(buildLanguageRow(root), 0, 0, Qt::AlignTop);

    // The centred column.
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("loginColumn"));
    SizeAdapter::bind(column, [column] { column->setFixedWidth(SizeAdapter::w(480)); });
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    buildFields(col);
    col->addWidget(buildLoginButton());
    col->addSpacing(SizeAdapter::h(40));
    col->addLayout(buildLinks());

    grid->addWidget(column, 0, 0, Qt::AlignCenter);
    // Runs last because it touches the language box, both fields and all three buttons.
    onRefreshState();
    return root;
}

// Wide enough for the longest name beside the drop-down arrow, as the style draws the box; the
// names are read in the language shown, so a change of language fits the box again.
void LoginPage::fitLanguageBox()
{
    QFont f = _language->font();
    f.setPixelSize(SizeAdapter::w(22));
    // The size is set on the box itself so that the names are measured in the font they are drawn
    // in.
    _language->setFont(f);
    int widest = 0;
    for (int i = 0; i < _language->count(); ++i)
        widest = std::max(widest, QFontMetrics(f).horizontalAdvance(_language->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(_language);
    // The style adds the frame and the arrow to the bare text size. The result gets 30 more but
    // never drops below 200: leaving scaling aside, a need of 150 gives 200 and a need of 220
    // gives 250.
    const QSize need = _language->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                            QSize(widest, QFontMetrics(f).height()), _language);
    _language->setFixedSize(std::max(SizeAdapter::w(200), need.width() + SizeAdapter::w(30)), SizeAdapter::w(56));
}

QLayout* LoginPage::buildLanguageRow(QWidget* root)
{
    _language = new QComboBox;
    _language->setObjectName(QStringLiteral("loginLanguage"));
    for (const auto& language : LanguageManager::languageList())
        _language->addItem(LanguageManager::displayName(language));
    _language->setCurrentIndex(LanguageManager::currentLanguageIndex());
    // The activated signal comes only from a choice by the user, so setting the index in
    // onRefreshState does not choose the language again. Box positions match languageList(), and
    // the index is passed on as it is.
    connect(_language, &QComboBox::activated, this, [](int index) { LanguageManager::chooseLanguage(index); });
    // Bound only after the names are in, since the fit measures them.
    SizeAdapter::bind(_language, [this] { fitLanguageBox(); });
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(_language);
    SizeAdapter::bind(root, [top] { top->setContentsMargins(0, SizeAdapter::h(30), SizeAdapter::w(50), 0); });
    return top;
}

void LoginPage::buildFields(QVBoxLayout* col)
{
    // Both fields share these options. Enter in either one submits, and the password flag picks
    // the hint, the keyboard and the filter.
    auto fieldOptions = [this](bool password) {
        CommonEditTextWidgetOptions o;
        o.hintText = password ? Messages::text("str_qsrmm") : Messages::text("str_qsrsjh");
        o.isPassword = password;
        o.showRemoveIcon = true;
        o.keyboardType = password ? TextInputKind::Text : TextInputKind::Phone;
        o.onSubmitted = [this](const QString&) { submitLogin(); };
        o.inputFormatters = {password ? keepOnly(passwordChar, kPasswordMax) : keepOnly(phoneChar, kPhoneMax)};
        o.borderRadius = 10;
        return o;
    };
    // Narrow side padding: the English phone hint needs the room in a 1024-wide window.
    _phoneField
        = new CommonEditTextWidget(QColor(0xFFDCDFE6), DesignInsets{14, 0, 14, 0}, _phone, 72, fieldOptions(false));
    _passwordField
        = new CommonEditTextWidget(QColor(0xFFDCDFE6), DesignInsets{14, 0, 14, 0}, _password, 72, fieldOptions(true));
    // The fields own their focus nodes, so the nodes outlive nothing that uses them.
    _phoneFocus = _phoneField->focusNode();
    _passwordFocus = _passwordField->focusNode();
    _phoneField->setObjectName(QStringLiteral("loginPhone"));
    _passwordField->setObjectName(QStringLiteral("loginPassword"));
    col->addWidget(_phoneField);
    col->addSpacing(SizeAdapter::h(25));
    col->addWidget(_passwordField);
    col->addSpacing(SizeAdapter::h(25));
}

QPushButton* LoginPage::buildLoginButton()
{
    _loginButton = accountform::primaryButton("str_login", QStringLiteral("loginButton"));
    connect(_loginButton, &QPushButton::clicked, this, [this] {
        KeyboardUtil::hide();
        submitLogin();
    });
    return _loginButton;
}

QLayout* LoginPage::buildLinks()
{
    // Indents of 70 and a gap of 112 that give way before a longer text is cut.
    auto* links = new QHBoxLayout;
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(0);
    _forgetButton
        = accountform::textButton("str_wangjimima", QColor(0xFF606266), QStringLiteral("loginForgetPassword"));
    _registerButton = accountform::textButton("str_lijizhuce", QColor(Theme::primary), QStringLiteral("loginRegister"));
    // A Minimum policy keeps each button at least as wide as its text, so the spacers have to
    // yield. In a column of 480 they ask for 70 + 112 + 70 = 252, which leaves 228 for both texts
    // before any gap shrinks. Spare width goes to the middle one, the only one that grows.
    for (QPushButton* b : {_forgetButton, _registerButton})
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    links->addSpacerItem(new QSpacerItem(SizeAdapter::w(70), 0, QSizePolicy::Maximum));
    links->addWidget(_forgetButton);
    links->addSpacerItem(new QSpacerItem(SizeAdapter::w(112), 0, QSizePolicy::Expanding));
    links->addWidget(_registerButton);
    links->addSpacerItem(new QSpacerItem(SizeAdapter::w(70), 0, QSizePolicy::Maximum));
    // Drops the focus from both fields before leaving. The page is created before the navigator is
    // looked up, so without a navigator it is deleted here instead of being left without an owner.
    auto open = [this](QWidget* page) {
        _phoneFocus->unfocus();
        _passwordFocus->unfocus();
        if (Navigator* nav = Navigator::of(this))
            nav->push(page);
        else
            delete page;
    };
    connect(_forgetButton, &QPushButton::clicked, this, [open] { open(new ForgetPasswordPage); });
    connect(_registerButton, &QPushButton::clicked, this, [open] { open(new RegisterPage); });
    return links;
}

void LoginPage::onRefreshState()
{
    BaseNoTitlePage::onRefreshState();
    // A refresh can arrive before the widgets exist. The login button stands in for all of them.
    if (!_loginButton)
        return;
    const auto& languages = LanguageManager::languageList();
    // Items are renamed in place, which keeps the list and its order, and the loop is bounded by
    // both counts. The box is fitted afterwards, since the new names may be wider.
    for (int i = 0; i < int(languages.size()) && i < _language->count(); ++i)
        _language->setItemText(i, LanguageManager::displayName(languages[size_t(i)]));
    _language->setCurrentIndex(LanguageManager::currentLanguageIndex());
    fitLanguageBox();
    _phoneField->editor()->setPlaceholderText(Messages::text("str_qsrsjh"));
    _passwordField->editor()->setPlaceholderText(Messages::text("str_qsrmm"));
    _loginButton->setText(Messages::text("str_login"));
    _forgetButton->setText(Messages::text("str_wangjimima"));
    _registerButton->setText(Messages::text("str_lijizhuce"));
}

// Fills in the number of the last login, if there is one, and puts the cursor in the first field
// still to be typed.
void LoginPage::onBuildFinish()
{
    BaseNoTitlePage::onBuildFinish();
    const QString last = SpUtil::getString(PrefKeys::lastLoginUserAccount).value_or(QString());
    if (!last.isEmpty()) {
        _phone->setText(last);
        _passwordFocus->requestFocus();
    } else {
        _phoneFocus->requestFocus();
    }
}

// Gives the same answer in every case; its only effect is to take the loading layer down.
bool LoginPage::onWillPop()
{
    hideLoading(true);
    return false;
}

// The login button and Enter in either field all end up here, so the loading layer doubles as the
// lock against a second request. Only the phone number is trimmed, because a space can be part of
// a password. A number made only of spaces counts as empty.
void LoginPage::submitLogin()
{
    if (isShowLoading())
        return;
    // Spaces around a pasted number are not part of it.
    const QString phone = _phone->text().trimmed();
    const QString password = _password->text();
    if (phone.isEmpty()) {
        ToastMan::show(Messages::text("str_sjhmbnwk"), this);
        return;
    }
    if (password.isEmpty()) {
        ToastMan::show(Messages::text("str_mmbnwk"), this);
        return;
    }
    showLoading();
    // Takes the page and both texts as parameters, which live in the coroutine's frame after
    // submitLogin has returned.
    auto run = [](QPointer<LoginPage> self, QString account, QString secret) -> QCoro::Task<> {
        const LoginAnswer answer = co_await AccountService::login(account, secret);
        if (!self)
            co_return;
        if (!answer.request.ok) {
            showPageFailure(self, answer.request.error);
            co_return;
        }
        self->hideLoading();
        // Without the user or a text token nothing is stored.
        if (!answer.user) {
            ToastMan::show(Messages::text("str_qingqiushibai"), self);
            co_return;
        }
        // Must come before the follow-up, whose requests rely on the token stored here.
        self->saveUserInfo(*answer.user, account, answer.token);
        SpUtil::putBool(PrefKeys::pettyCashSubmitStatus, false);
        startDetached(self->doAfterLoginSuccess(), self, QStringLiteral("doAfterLoginSuccess"));
    };
    startDetached(run(this, phone, password), this, QStringLiteral("submitLogin"));
}

// The typed number is kept under two keys, and onBuildFinish reads the first of them next time.
// The number the server reports is stored separately as userPhone. The token is put to use last,
// once it is in storage.
void LoginPage::saveUserInfo(const LoginModel& user, const QString& phone, const QString& token)
{
    SpUtil::putString(PrefKeys::lastLoginUserAccount, phone);
    SpUtil::putString(PrefKeys::account, phone);
    SpUtil::putInt(PrefKeys::userId, user.userId);
    SpUtil::putString(PrefKeys::userName, user.userName);
    SpUtil::putString(PrefKeys::userPhone, user.phonenumber);
    SpUtil::putString(PrefKeys::userHeaderImageUrl, user.headImageUrl);
    SpUtil::putString(PrefKeys::accessToken, token);
    SpUtil::putString(PrefKeys::userLoginInfo, QString::fromStdString(toJson(user).dump()));
    AccountService::useStoredToken();
}

// Extends the page's general context with the two ways out of a login. The callbacks may run long
// after this call, so each checks that the page is still there.
AccountContext LoginPage::accountContext()
{
    QPointer<LoginPage> self(this);
    AccountContext c = AccountService::contextOf(this);
    c.toShopList = [self] {
        if (self)
            self->navigationShopListPage();
    };
    c.toMain = [self] {
        if (self)
            self->navigation();
    };
    return c;
}

QCoro::Task<> LoginPage::doAfterLoginSuccess()
{
    // Taken before the wait, because the follow-up may replace this page and `this` must not be
    // touched afterwards without a check.
    QPointer<LoginPage> self(this);
    AccountContext context = accountContext();
    std::optional<ShopInfoModel> shop = co_await AccountService::afterLogin(std::move(context));
    if (!self)
        co_return;
    // An empty result is stored too and replaces any earlier shop.
    _shopInfo = std::move(shop);
}

QCoro::Task<std::optional<BindedShopInfoModel>> LoginPage::queryDeviceBindShopInfo()
{
    // Like the three methods below, this is no coroutine itself: it hands on the service's task,
    // with this page's callbacks in the context.
    return AccountService::queryDeviceBindShopInfo(accountContext());
}

QCoro::Task<std::optional<ShopInfoModel>> LoginPage::queryShopInfoFromList(qint64 shopId)
{
    return AccountService::queryShopInfoFromList(accountContext(), shopId);
}

QCoro::Task<bool> LoginPage::updateUserCurrentShopId(qint64 shopId)
{
    // Road::Login tells the service that the call belongs to a login; createHandoverRecord passes
    // the same value.
    return AccountService::updateUserCurrentShopId(accountContext(), shopId, AccountService::Road::Login);
}

QCoro::Task<bool> LoginPage::createHandoverRecord(qint64 shopId)
{
    return AccountService::createHandoverRecord(accountContext(), shopId, AccountService::Road::Login);
}

void LoginPage::navigation()
{
    openMainRouteAlone(this);
}

void LoginPage::navigationShopListPage()
{
    // The session lives on in the shop list; coming back means logging in again.
    _password->clear();
    if (Navigator* nav = Navigator::of(this))
        nav->push(new ShopListPage);
}

#include "moc_LoginPage.cpp"
