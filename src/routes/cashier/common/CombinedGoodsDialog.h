#pragma once
// The parts of a combined goods ("CommCombination/getCombinationDetail"), asked once after
// the first frame, and a confirm that closes with true, also when the parts could not be
// loaded. The close icon and a tap beside the dialog close it with nothing.
#include "models/CashierModel.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>
#include <vector>

class QGridLayout;

class CombinedGoodsDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit CombinedGoodsDialog(qint64 id, QWidget* parent = nullptr);

    // Opens the dialog and gives true on confirm, none otherwise.
    static QCoro::Task<std::optional<bool>> show(QWidget* context, qint64 id);

    // "x" and the number rounded to a whole number.
    static QString numberText(std::optional<double> number);

    const std::vector<CombinedCommodityDetailModel>& parts() const { return _parts; }
    // The texts of each tile: name, size, number.
    QList<QStringList> shownTiles() const;
    void confirm() { closeWith(true); }

protected:
    QWidget* buildChildWidget() override;
    void onBuildFinish() override;

private:
    void queryParts();
    void rebuildGrid();

    qint64 _goodsId;
    bool _queried = false;
    std::vector<CombinedCommodityDetailModel> _parts;
    QGridLayout* _grid = nullptr;
    QList<QStringList> _tiles;
};
