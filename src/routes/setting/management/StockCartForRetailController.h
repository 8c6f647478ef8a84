#pragma once
// The stock-in cart: the goods being received into the shop's stock, one line per add (never
// merged, newest first), and the one stock record they are posted as. There is one for the
// whole run, made by the stock-in page and found with instance().
//
// A post that got no answer may have booked the stock, so its body is kept and the cart is
// held: no line is added or cleared. The cashier is asked at once whether to send the same
// bytes again, and confirming later offers only that (the back office knows the record by its
// "macNo" and "createTime"). Its own answer, booked or refused, or a look-up lets the cart go. A
// held cart is an attempt of the till and its shop (see postattempts): any cashier in that shop
// finds it again, also after a restart; another shop finds the cart without it.
#include "models/GoodsModel.h"
#include "models/stock/StockMakeOrderParam.h"
#include "routes/base/CommonLoadingProxy.h"
#include "routes/common/PostAttempts.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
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
    // with a positive weight; nothing is added when the question is closed or the cart is held.
    QCoro::Task<> add(GoodsBean goods);
    void update();
    void sort();
    // Empties the cart, unless it is held.
    void clean();
    bool isEmpty() const { return goodsList.empty(); }
    // The lines, then the add-ons of each line as stored.
    std::vector<GoodsBean> findSettleGoodsList() const;
    int getGoodsType() const;
    double getGoodsNumber() const;
    // The total quantity as shown: to the gram (three decimals) when weighed goods are in the
    // cart, else counted goods as counted ("2", "1.5").
    QString goodsNumberText() const;
    // Exact sum of cost x quantity; remembered for the posted record.
    double getTotalBuyAmount();
    // Confirms the cart in the dialog and posts it.
    QCoro::Task<> wareHouseGoods();
    StockMakeOrderParam createStockParam(std::vector<GoodsBean> entries, int type, const QString& remark);
    void showLoading() const;
    void hideLoading() const;

    int version() const { return _version; }
    std::optional<double> cachedBuyAmount() const { return _cachedBuyAmount; }
    // The body kept after an unanswered post with button type.
    std::optional<Json> keptBody(int type) const;
    // A stock-in found booked from the list of unknown posts: its held cart empties.
    static QCoro::Task<QString> finishFound(postattempts::Attempt attempt, postattempts::LookUp found,
                                            QWidget* context);
    // An unanswered post may have booked the lines: they wait for it to be sent again.
    bool held() const { return _keptBody.has_value(); }

    std::vector<GoodsBean> goodsList;
    std::optional<CommonLoadingProxy> loadingProxy;
    // Where the cart's dialogs and toasts go; the active window when null.
    QPointer<QWidget> dialogContext;
    // Where a code scanned while the quantity is asked goes (the stock-in page keeps it for
    // after the question); without one it types into the quantity as any key does.
    std::function<void(const QString& code)> scanSink;
    // True while a quantity question is open.
    bool askingQuantity() const { return _askingQuantity > 0; }

signals:
    void changed();
    // A quantity question opened or closed.
    void askingQuantityChanged(bool asking);

private:
    // Brings the cart to the shop of now: a held cart stays with its own (kept in the
    // preferences since it was posted), and a cart held in the new one comes back.
    void followOwner();
    // Holds the kept body with its type and lines as the stock-in attempt of the shop.
    void storeHeld();
    qint64 nextOperationTime() const;
    // A new line, the newest.
    void append(GoodsBean line);
    // Posts body and takes its answer; an unanswered one asks at once to send it again.
    QCoro::Task<> post(Json body);

    int _version = 0;
    int _askingQuantity = 0;
    std::optional<double> _cachedBuyAmount;
    std::optional<Json> _keptBody;
    int _keptType = 0;
    // The shop the cart is of; unset until first asked.
    std::optional<std::optional<qint64>> _shop;
    // The held attempt of the kept body, and the last one a look-up elsewhere ended.
    QString _heldId;
    QString _releasedId;
};
