#pragma once
// The goods upload page both scale brands share: the shop's weighed goods in one table
// (number, name, code, price), loaded once, and "Transfer scale" under it. Goods whose code
// or price the brand's record cannot hold are marked in the table, left out of the upload
// and named after it. Leaving the page stops a running transfer.
#include "models/setting/EsBalanceConfiguration.h"
#include "models/stock/GoodsInfo.h"
#include "routes/base/BaseTitlePage.h"

#include <QStringList>

#include <vector>

class QTableWidget;

class EsBalanceUploadGoodsPage : public BaseTitlePage {
    Q_OBJECT
public:
    const std::vector<GoodsInfo>& goodsList() const { return _goodsList; }
    QTableWidget* table() const { return _table; }

    void doQuery();
    // Checks the list, then starts the brand's transfer.
    void uploadGoods();

    void onBack() override { popOwnNavigator(); }

protected:
    explicit EsBalanceUploadGoodsPage(EsBalanceConfiguration configuration, QWidget* parent = nullptr);

    // Whether the brand's record holds this goods' code and price.
    virtual bool fits(const GoodsInfo& goods) const = 0;
    // Starts the transfer of the goods that fit; notSent names the others.
    virtual void startUpload(const std::vector<GoodsInfo>& goods, const QStringList& notSent) = 0;
    // Stops a running transfer at once.
    virtual void stopUpload() = 0;

    QString buildTitleString() override;
    QWidget* buildContentWidget() override;
    void onBuildFinish() override;
    void dispose() override;

    // Ends a transfer: hides the overlay and toasts the text.
    void finishUpload(const QString& text);

    const EsBalanceConfiguration& configuration() const { return _configuration; }

private:
    void redrawTable();

    EsBalanceConfiguration _configuration;
    std::vector<GoodsInfo> _goodsList;
    QTableWidget* _table = nullptr;
};
