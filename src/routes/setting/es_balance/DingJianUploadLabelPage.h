#pragma once
// The DingJian label layouts: 40 x 30 or 56 x 40 mm (40 x 30 at every opening), sent to the
// scale frame by frame.
#include "models/setting/EsBalanceConfiguration.h"
#include "routes/base/BaseTitlePage.h"

#include <QPointer>

class DingJianTransformLabelController;

class DingJianUploadLabelPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit DingJianUploadLabelPage(EsBalanceConfiguration configuration, QWidget* parent = nullptr);

    bool isLargeChosen() const { return _large; }
    void chooseSize(bool large);
    void uploadLabel();

    void onBack() override { popOwnNavigator(); }

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    void dispose() override;

private:
    QWidget* buildBody();

    EsBalanceConfiguration _configuration;
    bool _large = false;
    QWidget* _host = nullptr;
    QPointer<DingJianTransformLabelController> _controller;
};
