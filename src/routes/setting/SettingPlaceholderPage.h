#pragma once
// Stands in for a settings page that a later module brings: its title, and a back arrow
// when it was pushed over another page.
#include "routes/base/BaseTitlePage.h"

class SettingPlaceholderPage : public BaseTitlePage {
    Q_OBJECT
public:
    // title: a language key, or a fixed text when fixedText is true.
    SettingPlaceholderPage(QString title, bool withBack, bool fixedText = false, QWidget* parent = nullptr);

    void onBack() override { popOwnNavigator(); }

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    bool hideBackWidget() const override { return !_withBack; }

private:
    QString _title;
    bool _withBack;
    bool _fixedText;
};
