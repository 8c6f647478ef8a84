#pragma once
// Makes a member the customer of the current sale: a phone number on the keypad, or a card
// or member code from the scanner, looked up by the member controller; a login closes the
// dialog. The profile button opens the member list while the scanner field is off.
#include "routes/member/MemberCenterDialog.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class NumberKeyBoardController;
class NumberKeyBoardWidget;
class RawKeyboardTextField;
class TextFieldController;

class MemberLoginDialog : public MemberCenterDialog {
    Q_OBJECT
public:
    explicit MemberLoginDialog(std::optional<bool> isDeposit = std::nullopt, QWidget* parent = nullptr);
    ~MemberLoginDialog() override;

    // Opens the login and completes when it closes.
    static QCoro::Task<> show(QWidget* context, std::optional<bool> isDeposit = std::nullopt);

    // The member list opened by the profile button; completes when the list closes.
    using MemberArchivesOpener = std::function<QCoro::Task<>(QWidget* context, std::optional<bool> isDeposit)>;
    static void setMemberArchivesOpener(MemberArchivesOpener opener);

    // Asks the member controller for the typed code; the card flag is passed on as given.
    void login(std::optional<bool> isNfcCardNo = std::nullopt);
    // The scanner field takes keys only while the dialog is the one in use.
    void onVisibilityChanged(bool visible);

protected:
    QWidget* buildChildWidget() override;
    void initState() override;

private:
    QWidget* buildTitle(QWidget* parent);
    QWidget* buildInputLabel(QWidget* parent);
    QWidget* buildKeyBoard(QWidget* parent);
    QWidget* buildMemberArchiveButton(QWidget* parent);
    QWidget* buildCloseButton(QWidget* parent);
    void openMemberArchives();
    void syncKeyboard();

    std::optional<bool> _isDeposit;
    TextFieldController* _input;
    NumberKeyBoardController* _keyboardController;
    RawKeyboardTextField* _field = nullptr;
    NumberKeyBoardWidget* _keyboard = nullptr;
};
