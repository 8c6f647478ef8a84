#pragma once
// The user centre's birthday page: the date on year, month and day wheels, saved by confirm.
#include "routes/base/BaseTitlePage.h"

#include <QDate>
#include <QPointer>

class DateWheelPicker;
class UserCenterController;

class UserBirthdayPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit UserBirthdayPage(UserCenterController* userCenter, QWidget* parent = nullptr);

    void submit();
    QDate birthDayDateTime() const { return _birthDayDateTime; }

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    bool hideBackWidget() const override { return true; }
    void initState() override;

private:
    QPointer<UserCenterController> _userCenter;
    QDate _birthDayDateTime;
    DateWheelPicker* _wheel = nullptr;
};
