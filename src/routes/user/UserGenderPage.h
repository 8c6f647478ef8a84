#pragma once
// The user centre's gender page: two pills, male and female; a tap saves at once. A save
// that fails brings back the choice held before the tap.
#include "routes/base/BaseTitlePage.h"

#include <QPointer>

#include <optional>

class QPushButton;
class UserCenterController;

class UserGenderPage : public BaseTitlePage {
    Q_OBJECT
public:
    static constexpr qint64 kMale = 1;
    static constexpr qint64 kFemale = 2;

    explicit UserGenderPage(UserCenterController* userCenter, QWidget* parent = nullptr);

    // A tap on a pill: chooses value and saves it, also when it was already chosen.
    void choose(qint64 value);
    std::optional<qint64> sex() const { return _sex; }

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    bool hideBackWidget() const override { return true; }
    void initState() override;
    void onRefreshState() override;

private:
    // Saves the choice; before is what a failure brings back.
    void submit(std::optional<qint64> before);
    void redrawPills();

    QPointer<UserCenterController> _userCenter;
    std::optional<qint64> _sex;
    QPushButton* _male = nullptr;
    QPushButton* _female = nullptr;
    QWidget* _form = nullptr;
};
