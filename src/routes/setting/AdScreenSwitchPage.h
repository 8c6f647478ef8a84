#pragma once
// The customer display switch and its orientation. The display is on only when the native
// host answers all three status questions with true; this platform's host has no second
// screen, so the switch only says that the system does not support it.
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>
#include <QStringList>

class AdScreenSwitchPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit AdScreenSwitchPage(QWidget* parent = nullptr);

    bool displayOn() const { return _displayOn; }
    int orientationIndex() const { return _orientationIndex; }
    void onSwitch(bool on);
    void chooseOrientation();

protected:
    QWidget* buildContentWidget() override;
    void onBuildFinish() override;
    void onRefreshState() override;

private:
    QWidget* buildBody();
    QCoro::Task<> queryDisplayStatus();
    // Closes and reopens the display so it takes the new orientation.
    static QCoro::Task<> recreateDisplay();

    bool _displayOn = false;
    int _orientationIndex = 0;
    QStringList _orientationOptions;
    QWidget* _host = nullptr;
};
