#pragma once
// One configured scale: its name, brand and address, and the uploads its brand takes
// (labels, hot keys for DaHua only, goods).
#include "models/setting/EsBalanceConfiguration.h"
#include "routes/base/BaseTitlePage.h"

class EsBalanceOperationPage : public BaseTitlePage {
    Q_OBJECT
public:
    static constexpr int kPaneId = 3001;

    explicit EsBalanceOperationPage(EsBalanceConfiguration configuration, QWidget* parent = nullptr);

    void openLabelPage();
    void openHotKeyPage();
    void openGoodsPage();

    void onBack() override { popOwnNavigator(); }

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;

private:
    EsBalanceConfiguration _configuration;
    EsBalanceBrand _brand;
};
