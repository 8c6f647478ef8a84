#pragma once
// Sign-in with the phone number and password of a back-office account, the language
// choice, and the login sequence: binding -> the bound shop among the account's shops ->
// current shop on the server -> a new shift -> the shop stored -> "/main". An unbound
// terminal, or one bound to a shop the account does not have, goes to the shop list.
#include "models/AccountModel.h"
#include "routes/account/AccountService.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>

#include <optional>

class CommonEditTextWidget;
class FocusNode;
class QComboBox;
class QLayout;
class QPushButton;
class TextEditingController;
class QVBoxLayout;

class LoginPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit LoginPage(QWidget* parent = nullptr);

    CommonEditTextWidget* phoneField() const { return _phoneField; }
    CommonEditTextWidget* passwordField() const { return _passwordField; }
    QComboBox* languageBox() const { return _language; }
    QPushButton* loginButton() const { return _loginButton; }
    const std::optional<ShopInfoModel>& chosenShop() const { return _shopInfo; }

    void submitLogin();
    bool onWillPop() override;

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return QColor(0xFFF5F7FA); }
    void onBuildFinish() override;
    void onRefreshState() override;

private:
    QLayout* buildLanguageRow(QWidget* root);
    void fitLanguageBox();
    void buildFields(QVBoxLayout* column);
    QPushButton* buildLoginButton();
    QLayout* buildLinks();
    void saveUserInfo(const LoginModel& user, const QString& phone, const QString& token);
    AccountContext accountContext();
    QCoro::Task<> doAfterLoginSuccess();
    QCoro::Task<std::optional<BindedShopInfoModel>> queryDeviceBindShopInfo();
    QCoro::Task<std::optional<ShopInfoModel>> queryShopInfoFromList(qint64 shopId);
    QCoro::Task<bool> updateUserCurrentShopId(qint64 shopId);
    QCoro::Task<bool> createHandoverRecord(qint64 shopId);
    void navigation();
    void navigationShopListPage();

    TextEditingController* _phone;
    TextEditingController* _password;
    FocusNode* _phoneFocus = nullptr;
    FocusNode* _passwordFocus = nullptr;
    CommonEditTextWidget* _phoneField = nullptr;
    CommonEditTextWidget* _passwordField = nullptr;
    QComboBox* _language = nullptr;
    QPushButton* _loginButton = nullptr;
    QPushButton* _forgetButton = nullptr;
    QPushButton* _registerButton = nullptr;
    std::optional<ShopInfoModel> _shopInfo;
};
