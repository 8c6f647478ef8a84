#pragma once
// The DaHua 40 x 30 mm label layout: type one or two (type one at every opening), a sample
// and a tip, and the upload of the 35 label lines.
#include "models/setting/EsBalanceConfiguration.h"
#include "routes/base/BaseTitlePage.h"
#include "routes/setting/es_balance/DaHuaConfiguration.h"

#include <QPointer>

class DaHuaEsBalanceTransformLabelController;

class DaHuaUploadLabelPage : public BaseTitlePage {
    Q_OBJECT
public:
    explicit DaHuaUploadLabelPage(EsBalanceConfiguration configuration, QWidget* parent = nullptr);

    LabelSize labelSize() const { return _labelSize; }
    void chooseLabelSize(LabelSize size);
    void uploadLabel();

    void onBack() override { popOwnNavigator(); }

protected:
    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    void dispose() override;

private:
    QWidget* buildBody();

    EsBalanceConfiguration _configuration;
    LabelSize _labelSize = LabelSize::LabelTypeA;
    QWidget* _host = nullptr;
    QPointer<DaHuaEsBalanceTransformLabelController> _controller;
};
