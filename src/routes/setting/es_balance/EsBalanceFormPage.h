#pragma once
// The frame of the pages on one scale (its configuration, the label uploads): a title page
// working on its own copy of the scale's configuration, a body rebuilt whole on each choice
// and one button under it.
#include "models/setting/EsBalanceConfiguration.h"
#include "routes/base/BaseTitlePage.h"

#include <functional>

class EsBalanceFormPage : public BaseTitlePage {
    Q_OBJECT
public:
    void onBack() override { popOwnNavigator(); }

protected:
    EsBalanceFormPage(const QString& objectName, EsBalanceConfiguration configuration, QWidget* parent);

    // The body over the button (named buttonName). A scrolled body takes the page's height;
    // else the page is padded 16 and the body stays at the top.
    QWidget* buildForm(const QString& buttonName, const QString& buttonText, std::function<void()> onTap,
                       bool scrolled);
    virtual QWidget* buildBody() = 0;
    // Builds the body again after a choice.
    void rebuildBody();

    EsBalanceConfiguration _configuration;

private:
    QWidget* _host = nullptr;
};
