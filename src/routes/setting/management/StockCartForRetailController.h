#pragma once
// The stock-in cart: the goods being received into the shop's stock, one line per add (never
// merged, newest first), and the one stock record they are posted as. There is one for the
// whole run, made by the stock-in page and found with instance().
//
// A post that got no answer may have booked the stock, so its body is kept for the button
// that sent it; confirming with that button again sends the same bytes, and the back office
// knows the record by its "macNo" and "createTime". A refusal, an answer or any change of the
// lines drops the kept bodies.
#include "models/GoodsModel.h"
#include "models/stock/StockMakeOrderParam.h"
#include "routes/base/CommonLoadingProxy.h"
#include "routes/common/AttemptTime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class StockCartForRetailController : public QObject {
    Q_OBJECT
public:
    explicit StockCartForRetailController(QObject* parent = nullptr);
    ~StockCartForRetailController() override;

    // The permanent cart, made on first use; it lives until the program ends.
    static StockCartForRetailController* instance();
    // The cart if it was made, else null (the hand-over asks without making one).
    static StockCartForRetailController* existing();
    // Lets the workbench's hand-over see whether goods wait to be stocked in.
    static void installHooks();

    // Adds a copy of goods as a new line, asking for the quantity unless it is weighed goods
    // with a positive weight; nothing is added when the question is closed.
    QCoro::Task<> add(GoodsBean goods);
    void update();
    void sort();
    void clean();
    bool isEmpty() const { return goodsList.empty(); }
    // The lines, then the add-ons of each line as stored.
    std::vector<GoodsBean> findSettleGoodsList() const;
    int getGoodsType() const;
    double getGoodsNumber() const;
    // Exact sum of cost x quantity; remembered for the posted record.
    double getTotalBuyAmount();
    // Confirms the cart in the dialog and posts it.
    QCoro::Task<> wareHouseGoods();
    StockMakeOrderParam createStockParam(std::vector<GoodsBean> entries, int type, const QString& remark);
    void showLoading() const;
    void hideLoading() const;

    int version() const { return _version; }
    std::optional<double> cachedBuyAmount() const { return _cachedBuyAmount; }
    // The body kept for a button after an unanswered post.
    std::optional<Json> keptBody(int type) const;

    std::vector<GoodsBean> goodsList;
    std::optional<CommonLoadingProxy> loadingProxy;
    // Where the cart's dialogs and toasts go; the active window when null.
    QPointer<QWidget> dialogContext;

signals:
    void changed();

private:
    qint64 nextOperationTime() const;

    int _version = 0;
    std::optional<double> _cachedBuyAmount;
    std::map<int, Json> _keptBodies;
    AttemptTime _attemptTime;
};
