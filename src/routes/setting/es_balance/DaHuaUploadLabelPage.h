#pragma once
// The DaHua 40 x 30 mm label layout: type one or two (type one at every opening), a sample
// and a tip, and the upload of the 35 label lines.
#include "routes/setting/es_balance/DaHuaConfiguration.h"
#include "routes/setting/es_balance/EsBalanceUploadPage.h"

class DaHuaUploadLabelPage : public EsBalanceUploadPage {
    Q_OBJECT
public:
    explicit DaHuaUploadLabelPage(EsBalanceConfiguration configuration, QWidget* parent = nullptr);

    LabelSize labelSize() const { return _labelSize; }
    void chooseLabelSize(LabelSize size);
    void uploadLabel();

protected:
    QWidget* buildContentWidget() override;
    QWidget* buildBody() override;

private:
    LabelSize _labelSize = LabelSize::LabelTypeA;
};
