#pragma once
// The goods line editor as a centred dialog, for a goods about to enter a cart (a goods
// list tap, a scanned goods with practices). It always edits in retail mode.
#include "models/GoodsModel.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>

class GoodsInfoBody;
class GoodsInfoService;

class GoodsInfoDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    static constexpr double kWidth = 1168;
    static constexpr double kHeight = 800;

    // goodsBean: prepared by the caller as a main line (extra type 1, number 1, initialised
    // and priced by GoodsCommonHandler).
    explicit GoodsInfoDialog(GoodsBean goodsBean, QWidget* parent = nullptr);

    // Opens the editor for a goods prepared as a main line; empty when cancelled.
    static QCoro::Task<std::optional<GoodsBean>> edit(QWidget* context, GoodsBean goods);

    GoodsInfoService* mainService() const { return _mainService; }

protected:
    QWidget* buildChildWidget() override;
    void initState() override;
    void onBuildFinish() override;
    void onRefreshState() override;

private:
    GoodsBean _goodsBean;
    GoodsInfoService* _mainService = nullptr;
    GoodsInfoBody* _body = nullptr;
};
