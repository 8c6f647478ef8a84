/*
 * Turns one scanned code into a goods item for onQueryResult or into a mobile payment of the
 * retail cart. queryGoodsByBarcode sorts the code with classify, asks the server through _doQuery
 * and passes the first hit to _checkQueryResult; an unknown code may open the dialog for new
 * goods, and a payment code goes to createMobilePayOrder. The service is a child of its context
 * widget and can be destroyed during a wait, so coroutines that use members afterwards check a
 * QPointer first. start also deletes the service when its query ends.
 */
#include "routes/cashier/common/ScanCodeQueryCommodityService.h"

#include "common/DetachedTask.h"
#include "common/Global.h"
#include "http/HttpManager.h"
#include "languagepack/Messages.h"
#include "models/PageModel.h"
#include "routes/base/ToastMan.h"
#include "routes/cashier/common/AddNewGoodsDialog.h"
#include "routes/cashier/common/CombinedGoodsDialog.h"
#include "routes/cashier/common/ShopCartSeam.h"
#include "routes/common/CashierConfigurationService.h"
#include "routes/common/GlobalController.h"
#include "routes/common/goods/GoodsPageListEventHandler.h"
#include "routes/common/member/MemberController.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"
#include "utils/StringUtil.h"

#include <QWidget>

namespace {

const QString kScanCodeQueryCommodityServicePlace = QStringLiteral("ScanCodeQueryCommodityService");

constexpr int kLongestGoodsCode = 18;
constexpr int kShortestPayCode = 15;
constexpr int kScaleLabelLength = 13;
constexpr int kLongScaleLabelLength = 18;

// One opener is shared by all instances; as a local static it is constructed on first use,
// whatever the initialisation order of other files. Until it is set it is empty, which
// createMobilePayOrder tests.
ScanCodeQueryCommodityService::MobilePayFastCashierOpener& fastCashierOpener()
{
    static ScanCodeQueryCommodityService::MobilePayFastCashierOpener opener;
    return opener;
}

} // namespace

ScanCodeQueryCommodityService::ScanCodeQueryCommodityService(QWidget* context) : QObject(context), _context(context) { }

void ScanCodeQueryCommodityService::setMobilePayFastCashierOpener(MobilePayFastCashierOpener opener)
{
    fastCashierOpener() = std::move(opener);
}

// Decides by digits and length alone, without a request. Empty or non-digit codes keep the default
// kind. From 15 digits on the payment pattern is tried first, because those lengths overlap with
// goods codes: a code of 16 digits that does not match it is still goods, one of 19 is not.
ScanCodeQueryCommodityService::CodeShape ScanCodeQueryCommodityService::classify(const QString& code)
{
    CodeShape shape;
    if (code.isEmpty() || !StringUtil::matcherOnlyDigital(code))
        return shape;
    if (code.size() >= kShortestPayCode) {
        if (StringUtil::matcherMobilePayCode(code)) {
            shape.kind = CodeShape::Kind::MobilePay;
            return shape;
        }
        if (code.size() > kLongestGoodsCode)
            return shape;
    }
    shape.kind = CodeShape::Kind::Goods;
    // Scale labels carry the goods code in characters 4 to 7.
    if ((code.size() == kScaleLabelLength && code.startsWith(QLatin1String("22")))
        || code.size() == kLongScaleLabelLength)
        shape.goodsCode = code.mid(3, 4);
    else
        shape.goodsCode = code;
    return shape;
}

void ScanCodeQueryCommodityService::showLoading() const
{
    if (loadingProxy)
        loadingProxy->showLoading();
}

void ScanCodeQueryCommodityService::hideLoading() const
{
    if (loadingProxy)
        loadingProxy->hideLoading();
}

// For a service created with new for a single code: it must not be used once the query has ended,
// as runAndDispose schedules its deletion. Awaiting queryGoodsByBarcode directly leaves it alive.
void ScanCodeQueryCommodityService::start(const QString& code)
{
    startDetached(runAndDispose(code), this, QStringLiteral("query"));
}

QCoro::Task<> ScanCodeQueryCommodityService::runAndDispose(QString code)
{
    // If the context widget was destroyed during the query, this child went with it and there is
    // nothing left to delete.
    QPointer<ScanCodeQueryCommodityService> self(this);
    co_await queryGoodsByBarcode(code);
    if (self)
        self->deleteLater();
}

QCoro::Task<> ScanCodeQueryCommodityService::queryGoodsByBarcode(QString code)
{
    const CodeShape shape = classify(code);
    if (shape.kind == CodeShape::Kind::Refused) {
        ToastMan::show(Messages::text(QStringLiteral("str_tmbzq")), _context);
        co_return;
    }
    if (shape.kind == CodeShape::Kind::MobilePay) {
        // Refusing here comes before any look at the cart, so a payment code scanned on another
        // page cannot charge the retail cart.
        if (!fastPaymentAllowed) {
            // Only the retail page shows the cart a payment code would charge.
            MLog::d(kScanCodeQueryCommodityServicePlace, QStringLiteral("payment code outside the retail page"),
                    MLog::mask(code));
            ToastMan::show(Messages::text(QStringLiteral("str_tmbzq")), _context);
            co_return;
        }
        createMobilePayOrder(code);
        co_return;
    }

    QPointer<ScanCodeQueryCommodityService> self(this);
    const std::optional<std::vector<GoodsBean>> found = co_await _doQuery(shape.goodsCode);
    if (!self)
        co_return;
    // No value means the query failed, an empty list that it succeeded without a hit. The two must
    // stay apart, or a network error would offer to create goods that may already exist.
    if (!found) {
        ToastMan::show(Messages::text(QStringLiteral("str_chaxunshibai")), _context);
        co_return;
    }
    if (found->empty()) {
        const CashierConfigurationService* config = CashierConfigurationService::getCacheInstance();
        // The new goods gets the extracted code, not the whole scan: for the label 2201234567890
        // that is 1234, so later labels with the same four digits lead to it. Without a cached
        // configuration adding counts as disabled.
        if (config && config->enableAddGoods())
            co_await addNewCommodity(shape.goodsCode);
        else
            ToastMan::show(Messages::text(QStringLiteral("str_spbcz")), _context);
        co_return;
    }
    co_await _checkQueryResult(found->front());
}

// Gives at most one item, although up to 20 are requested. An empty list stands for no hit; no
// value stands for a failed request, a null answer or unreadable data, each reported here.
QCoro::Task<std::optional<std::vector<GoodsBean>>> ScanCodeQueryCommodityService::_doQuery(QString goodsCode)
{
    Json params = Json::object();
    params["page"] = 1;
    params["size"] = 20;
    // Shop and member are sent just when known; otherwise the key is left out rather than sent
    // empty.
    if (const std::optional<qint64> shopId = Global::getShopId())
        params["shopId"] = *shopId;
    params["barcode"] = goodsCode.toStdString();
    if (MemberController* member = MemberController::current();
        member && member->memberInfo() && member->memberInfo()->id)
        params["memberId"] = *member->memberInfo()->id;

    QPointer<ScanCodeQueryCommodityService> self(this);
    QPointer<QWidget> context = _context;
    showLoading();
    Json data;
    std::exception_ptr failure;
    try {
        const QString path = QStringLiteral("CommSpCommodity/appList");
        data = co_await HttpManager::instance().getAsync(path, params);
    } catch (...) {
        // The exception is kept so that success and failure both pass the self check and
        // hideLoading below before anything is reported.
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    hideLoading();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const HttpError& error) {
            MLog::d(kScanCodeQueryCommodityServicePlace, QStringLiteral("query goods failed"), error.toString());
        } catch (const std::exception& error) {
            MLog::d(kScanCodeQueryCommodityServicePlace, QStringLiteral("query goods failed"),
                    QString::fromUtf8(error.what()));
        }
        ToastMan::showErrorMessage(failure, context);
        co_return std::nullopt;
    }
    if (data.is_null()) {
        ToastMan::show(Messages::text(QStringLiteral("str_spbcz")), context);
        co_return std::nullopt;
    }
    ReadError err;
    const std::optional<PageModel> page = PageModel::fromJson(data, &err);
    if (!page) {
        MLog::d(kScanCodeQueryCommodityServicePlace, QStringLiteral("unreadable goods page"),
                QString::fromStdString(err.key + ": " + err.reason));
        ToastMan::showRequestFailed(context);
        co_return std::nullopt;
    }
    // This check guards front() below and is the one way to an empty list.
    if (!page->hasItems())
        co_return std::vector<GoodsBean>{};
    // Later items are not parsed, so a malformed second entry does not spoil a readable first one.
    std::optional<GoodsBean> first = fromJson<GoodsBean>(page->content->front(), &err);
    if (!first) {
        MLog::d(kScanCodeQueryCommodityServicePlace, QStringLiteral("unreadable goods"),
                QString::fromStdString(err.key + ": " + err.reason));
        ToastMan::showRequestFailed(context);
        co_return std::nullopt;
    }
    co_return std::vector<GoodsBean>{std::move(*first)};
}

QCoro::Task<> ScanCodeQueryCommodityService::_checkQueryResult(GoodsBean goods)
{
    // The status is checked before the type, so combined goods with status 2 get the notice
    // without opening their dialog.
    if (goods.goodsStatus == 2) {
        ToastMan::show(Messages::text(QStringLiteral("str_gspyts")), _context);
        co_return;
    }
    if (goods.type == GoodsBean::typeCombined) {
        // The dialog can stay open for long; onQueryResult is a member and may be called only if
        // the service still exists afterwards.
        QPointer<ScanCodeQueryCommodityService> self(this);
        const std::optional<bool> confirmed = co_await CombinedGoodsDialog::show(_context, goods.id.value_or(0));
        if (!self || !confirmed)
            co_return;
    }
    if (onQueryResult)
        onQueryResult(goods);
}

// Touches no member after the wait, so it needs no check that the service still exists.
QCoro::Task<> ScanCodeQueryCommodityService::addNewCommodity(QString goodsCode)
{
    const bool saved = co_await AddNewGoodsDialog::show(_context, goodsCode);
    // The new goods has no category, so every goods list reloads.
    if (saved)
        GoodsPageListEventHandler::onRefreshGoodsListEvent(std::nullopt);
}

// Checks run from the general to the particular: payment configuration, local setting, goods in
// the cart, and an opener to call. Each failure shows its own notice and ends the attempt, so the
// opener receives an order with at least one goods item.
void ScanCodeQueryCommodityService::createMobilePayOrder(const QString& code)
{
    const GlobalController* global = GlobalController::current();
    const MobilePayConfigurationService* payConfig = global ? global->mobilePayConfigurationService() : nullptr;
    // Anything but an explicit true counts as off, including a controller or configuration that is
    // not there.
    if (!payConfig || !payConfig->mobilePayConfiguration
        || payConfig->mobilePayConfiguration->mobilePaymentFlag != true) {
        ToastMan::show(Messages::text(QStringLiteral("str_sjzfgnwkt")), _context);
        return;
    }
    if (SpUtil::getBool(QStringLiteral("appSettingAutoSelfCashier"), false) != true) {
        ToastMan::show(Messages::text(QStringLiteral("str_auto_self_cashier_switch_not_open")), _context);
        return;
    }
    ShopCartSeam* cart = ShopCartSeam::retailCart();
    // A missing cart yields an empty list and returns below, which is why cart can be dereferenced
    // without another check when the order is filled.
    std::vector<GoodsBean> goods = cart ? cart->findSettleGoodsList() : std::vector<GoodsBean>{};
    if (goods.empty()) {
        ToastMan::show(Messages::text(QStringLiteral("str_qxtjsp")), _context);
        return;
    }
    SettleInfoParam order;
    order.industryMode = IndustryMode::retail;
    order.orderType = OrderType::cashier;
    order.saleManInfo = cart->salesman();
    const QString plate = cart->numberPlate();
    if (!plate.isEmpty())
        order.numberPlate = plate;
    order.goodsBeans = std::move(goods);
    order.saleKey = cart->saleKey();
    MLog::d(kScanCodeQueryCommodityServicePlace, QStringLiteral("fast mobile payment"), MLog::mask(code));
    // Calling an empty std::function would throw std::bad_function_call.
    if (!fastCashierOpener()) {
        ToastMan::show(Messages::text(QStringLiteral("str_dqxtbzcggn")), _context);
        return;
    }
    fastCashierOpener()(_context, order, code);
}

#include "moc_ScanCodeQueryCommodityService.cpp"
