#pragma once
// Lets the cashier pick the salesman who served the customer among the shop's salesmen
// that are not disabled. One tap marks one salesman (a second tap keeps the mark); confirm
// closes with the marked one and refuses to close without one.
#include "models/AccountModel.h"
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>

#include <optional>
#include <vector>

class QVBoxLayout;

class ShoppingGuideDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit ShoppingGuideDialog(QWidget* parent = nullptr);

    static QCoro::Task<std::optional<ShopSaleManBean>> show(QWidget* context);
    // The shop's salesmen as the server lists them; throws the request's failure.
    static QCoro::Task<std::vector<ShopSaleManBean>> querySaleMen();

    const std::optional<std::vector<ShopSaleManBean>>& saleManList() const { return _saleManList; }
    void select(int index);
    void confirm();

protected:
    QWidget* buildChildWidget() override;
    void onBuildFinish() override;

private:
    void load();
    void redrawList();

    std::optional<std::vector<ShopSaleManBean>> _saleManList = std::vector<ShopSaleManBean>{};
    QVBoxLayout* _rows = nullptr;
};

Q_DECLARE_METATYPE(ShopSaleManBean)
