#pragma once
// Sends the shop's weighed goods to a DaHua scale, one record line per acknowledgement.
#include "routes/setting/es_balance/EsBalanceUploadGoodsPage.h"

#include <QPointer>

class DaHuaEsBalanceTransformGoodsController;

class DaHuaUploadGoodsPage : public EsBalanceUploadGoodsPage {
    Q_OBJECT
public:
    explicit DaHuaUploadGoodsPage(EsBalanceConfiguration configuration, QWidget* parent = nullptr);

protected:
    bool fits(const GoodsInfo& goods) const override;
    void startUpload(const std::vector<GoodsInfo>& goods, const QStringList& notSent) override;
    void stopUpload() override;

private:
    QPointer<DaHuaEsBalanceTransformGoodsController> _controller;
};
