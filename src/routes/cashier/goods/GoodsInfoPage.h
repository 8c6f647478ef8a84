#pragma once
// The goods line editor as a half-screen panel, for a line already in a cart (a tap on a
// retail cart row, the table cart's edit button). A tap on the dimmed parts closes it with
// no result.
#include "enums/IndustryMode.h"
#include "models/GoodsModel.h"
#include "routes/base/BaseNoTitlePage.h"

#include <QCoroTask>

#include <optional>

class GoodsInfoBody;
class GoodsInfoService;

class GoodsInfoPage : public BaseNoTitlePage {
    Q_OBJECT
public:
    // The body's width in design units: the half-screen panel's content card.
    static constexpr double kBodyWidth = 1078;

    GoodsInfoPage(IndustryMode industryMode, GoodsBean goodsBean, std::optional<bool> isQueryGoodsInfo = std::nullopt,
                  QWidget* parent = nullptr);

    // Opens the editor over the context's window; the edited line, or empty when cancelled.
    static QCoro::Task<std::optional<GoodsBean>> open(QWidget* context, IndustryMode industryMode, GoodsBean goodsBean,
                                                      std::optional<bool> isQueryGoodsInfo = std::nullopt);

    GoodsInfoService* mainService() const { return _mainService; }

protected:
    QWidget* buildContentWidget() override;
    QColor customContentBackgroundColor() const override { return Qt::transparent; }
    void initState() override;
    void onBuildFinish() override;
    void onRefreshState() override;

private:
    void closeWith(const QVariant& result);

    IndustryMode _industryMode;
    GoodsBean _goodsBean;
    std::optional<bool> _isQueryGoodsInfo;
    GoodsInfoService* _mainService = nullptr;
    GoodsInfoBody* _body = nullptr;
};
