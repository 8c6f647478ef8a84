#pragma once
// Sends the shop's weighed goods to a DingJian scale, one 128-byte record per acknowledgement.
#include "routes/setting/es_balance/EsBalanceUploadGoodsPage.h"

#include <QPointer>

class DingJianTransformGoodsController;

class DingJianUploadGoodsPage : public EsBalanceUploadGoodsPage {
    Q_OBJECT
public:
    explicit DingJianUploadGoodsPage(EsBalanceConfiguration configuration, QWidget* parent = nullptr);

protected:
    bool fits(const GoodsInfo& goods) const override;
    void startUpload(const std::vector<GoodsInfo>& goods, const QStringList& notSent) override;
    void stopUpload() override;

private:
    QPointer<DingJianTransformGoodsController> _controller;
};
