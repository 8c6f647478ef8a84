#pragma once
// Settings item 8, system update: the running version, and a check for a newer release that
// opens the update dialog when there is one. The card says it is the latest version whatever
// the check finds.
#include "routes/base/BaseNoTitlePage.h"

class AppUpgradeHandler;
class QLabel;

class SystemUpgradePage : public BaseNoTitlePage {
    Q_OBJECT
public:
    explicit SystemUpgradePage(QWidget* parent = nullptr);

    AppUpgradeHandler* appUpgradeHandler() const { return _appUpgradeHandler; }

protected:
    void initState() override;
    void onBuildFinish() override;
    QWidget* buildContentWidget() override;

private:
    AppUpgradeHandler* _appUpgradeHandler = nullptr;
    QString _versionText;
    QLabel* _version = nullptr;
};
