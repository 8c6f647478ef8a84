#pragma once
// Asks another user to authorise a discount beyond the cashier's limit: their account (phone
// number) and password. It checks nothing itself; confirm closes it with both texts as typed,
// the close button and cancel with nothing. A tap beside it does not close it.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class CommonEditTextWidget;
class TextEditingController;

struct UserCheckAnswer {
    QString userName;
    QString password; // goes only into the authorisation request's body
};

class UserCheckDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit UserCheckDialog(QWidget* parent = nullptr);

    static QCoro::Task<std::optional<UserCheckAnswer>> show(QWidget* context);

    void confirm();
    void cancel();

protected:
    QWidget* buildChildWidget() override;
    void dispose() override;

private:
    QWidget* buildTitleBand(QWidget* parent);
    QWidget* buildButtons(QWidget* parent);

    TextEditingController* _account;
    TextEditingController* _password;
    // Hands the texts to the awaiting caller; the route result itself carries no password.
    std::function<void(UserCheckAnswer)> _onConfirm;
};
