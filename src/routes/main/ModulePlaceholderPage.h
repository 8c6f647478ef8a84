#pragma once
// A module page of the home shell that is not built yet: its title on the module's page.
#include "routes/base/BaseKeepAliveWithNoTitlePage.h"

class QLabel;

class ModulePlaceholderPage : public BaseKeepAliveWithNoTitlePage {
    Q_OBJECT
public:
    explicit ModulePlaceholderPage(QString titleKey, QWidget* parent = nullptr);
    QString titleKey() const { return _titleKey; }

protected:
    QWidget* buildContentWidget() override;
    void onRefreshState() override;

private:
    QString _titleKey;
    QLabel* _title = nullptr;
};
