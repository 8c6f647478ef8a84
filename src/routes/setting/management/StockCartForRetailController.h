#pragma once
// The stock-in cart: the goods being received into the shop's stock, one line per add (never
// merged, newest first), and the one stock record they are posted as. There is one for the
// whole run, made by the stock-in page and found with instance().
//
// A post that got no answer may have booked the stock, so its body is kept and the cart is
// held: no line is added or cleared. The cashier is asked at once whether to send the same
// bytes again, and confirming later offers only that (the back office knows the record by its
// "macNo" and "createTime"). An answer, booked or refused, lets the cart go. A held cart belongs
// to the cashier and the shop that posted it (see HeldSaves): another cashier or shop finds the
// cart without it, and its own cashier finds it again in that shop, also after a restart.
#include "models/GoodsModel.h"
#include "models/stock/StockMakeOrderParam.h"
#include "routes/base/CommonLoadingProxy.h"
#include "routes/common/AttemptTime.h"
#include "routes/common/HeldSaves.h"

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
    // Brings the cart to the cashier and shop of now: a held cart stays with its own (kept in
    // the preferences since it was posted), and a cart held for the new ones comes back.
    void followOwner();
    // Keeps the held body with its type and lines for the owner, or forgets it.
    void storeHeld() const;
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
    AttemptTime _attemptTime;
    std::optional<heldsaves::Owner> _owner;
};
