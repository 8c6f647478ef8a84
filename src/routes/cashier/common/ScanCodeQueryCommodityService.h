#pragma once
// Turns one scanned code into one goods record for the page that scanned it, or into
// another action: a refusal, the fast mobile payment of the retail cart, or the new goods
// dialog for a code the catalogue lacks. One service per scan; the page keeps the whole
// code and reads weight or price out of a scale label itself.
#include "models/GoodsModel.h"
#include "models/SettleInfoParam.h"
#include "routes/base/CommonLoadingProxy.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

class ScanCodeQueryCommodityService : public QObject {
    Q_OBJECT
public:
    // Opens the page that charges the customer's payment code for the order at once.
    using MobilePayFastCashierOpener
        = std::function<void(QWidget* context, const SettleInfoParam& order, const QString& payCode)>;

    // context: the scanning page; toasts and dialogs go to its window, and the service
    // goes away with it.
    explicit ScanCodeQueryCommodityService(QWidget* context = nullptr);

    std::optional<CommonLoadingProxy> loadingProxy;
    std::function<void(const GoodsBean&)> onQueryResult;
    // Only the retail page charges the retail cart for a payment code; other pages refuse it.
    bool fastPaymentAllowed = false;

    // Runs the whole scan and returns when it is done.
    QCoro::Task<> queryGoodsByBarcode(QString code);
    // The same without waiting; the service deletes itself afterwards.
    void start(const QString& code);

    // What a code is: refused, a payment code, or the goods code to look up (a scale label
    // cut down to its goods code).
    struct CodeShape {
        enum class Kind { Refused, MobilePay, Goods } kind = Kind::Refused;
        QString goodsCode;
    };
    static CodeShape classify(const QString& code);

    // The goods request: the first goods found, an empty list, or none on failure.
    QCoro::Task<std::optional<std::vector<GoodsBean>>> _doQuery(QString goodsCode);
    QCoro::Task<> _checkQueryResult(GoodsBean goods);
    QCoro::Task<> addNewCommodity(QString goodsCode);
    void createMobilePayOrder(const QString& code);

    void showLoading() const;
    void hideLoading() const;

    // Installed by the mobile payment screens; until then a payment code ends with a message.
    static void setMobilePayFastCashierOpener(MobilePayFastCashierOpener opener);

private:
    QCoro::Task<> runAndDispose(QString code);

    QPointer<QWidget> _context;
};
