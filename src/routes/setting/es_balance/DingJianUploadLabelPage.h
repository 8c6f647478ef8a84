#pragma once
// The DingJian label layouts: 40 x 30 or 56 x 40 mm (40 x 30 at every opening), sent to the
// scale frame by frame.
#include "routes/setting/es_balance/EsBalanceUploadPage.h"

class DingJianUploadLabelPage : public EsBalanceUploadPage {
    Q_OBJECT
public:
    explicit DingJianUploadLabelPage(EsBalanceConfiguration configuration, QWidget* parent = nullptr);

    bool isLargeChosen() const { return _large; }
    void chooseSize(bool large);
    void uploadLabel();

protected:
    QWidget* buildContentWidget() override;
    QWidget* buildBody() override;

private:
    bool _large = false;
};
