#pragma once
// A titled page for an account screen that is not built yet (registration, password
// recovery, shop creation): its title and a back button.
#include "routes/base/BaseTitlePage.h"

class AccountPendingPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit AccountPendingPage(QString titleKey, QWidget* parent = nullptr);

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;

private:
    QString _titleKey;
};
