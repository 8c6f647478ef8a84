#pragma once
// The stock of one goods item in every shop of the chain ("CommSpCommodity/queryInventory"),
// asked once after the first frame. Weighed goods show 3 decimals, other goods none. The total is
// the goods' own stock, taken again from this shop's row of the answer.
#include "models/CashierModel.h"
#include "models/GoodsModel.h"
#include "utils/Json.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <vector>

class CommonTextLabel;
class QVBoxLayout;

// One row of the table.
struct ShopGoodsInventoryBean {
    QString shopName;
    QString name;
    QString spec;
    QString unit;
    double inventoryNum = 0;
};

class GoodsInventoryQueryDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit GoodsInventoryQueryDialog(GoodsBean goodsBean, QWidget* parent = nullptr);

    // Opens the dialog; nobody waits for it.
    static void show(QWidget* context, GoodsBean goodsBean);

    // A stock as the dialog writes it.
    static QString formatStock(double stock, bool weighed);

    double totalInventory() const { return _totalInventory; }
    const std::vector<ShopGoodsInventoryBean>& rows() const { return _rows; }
    // The texts of each table row as shown: shop, name, size, unit, stock.
    QList<QStringList> shownRows() const;
    // Whether a row's stock is drawn red (above 0) rather than grey.
    QList<bool> redRows() const;

protected:
    QWidget* buildChildWidget() override;
    void onBuildFinish() override;

private:
    void queryInventory();
    void onInventory(const Json& answer);
    void rebuildTable();

    GoodsBean _goodsBean;
    double _totalInventory;
    std::vector<QueryShopGoodsInventoryBean> _answer;
    std::vector<ShopGoodsInventoryBean> _rows;
    bool _queried = false;
    QVBoxLayout* _tableLayout = nullptr;
    CommonTextLabel* _totalLabel = nullptr;
    QList<QList<CommonTextLabel*>> _rowLabels;
};
