/*
 * Fetches goods and specification structures over HTTP and gives each result as an Outcome, whose
 * failure the caller must check before using the value. goodsByIds() reads a page of goods through
 * getAsync(), while the two specification requests share getLenient(), which keeps an HttpError
 * beside the data. The member's id and level are looked up again for each request, so a login or
 * logout counts from the next one. A failure found by the caller goes to report() for the log and
 * the toast.
 */
#include "routes/cashier/goods/GoodsInfoRequests.h"

#include "common/Global.h"
#include "http/HttpManager.h"
#include "models/PageModel.h"
#include "routes/base/ToastMan.h"
#include "routes/common/RequestOutcome.h"
#include "routes/common/member/MemberController.h"
#include "utils/MLog.h"

#include <QWidget>

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace goodsinforequests {

namespace {

const QString kGoodsInfoRequestsPlace = QStringLiteral("GoodsInfoService");

// The pointer leads into the member controller's data, so read from it at once and do not hold it
// across a co_await, during which the member may change. Null means nobody is logged in.
const MemberInfoBean* loggedInMember()
{
    MemberController* member = MemberController::current();
    return member && member->memberInfo() ? &*member->memberInfo() : nullptr;
}

// Empty when nobody is logged in; putNumber() then leaves the parameter out of the request.
std::optional<qint64> memberId()
{
    const MemberInfoBean* member = loggedInMember();
    return member ? member->id : std::nullopt;
}

std::optional<qint64> memberLevel()
{
    const MemberInfoBean* member = loggedInMember();
    return member ? member->emlId : std::nullopt;
}

// One answer read by the lenient envelope.
struct LenientAnswer {
    std::optional<Json> data;
    // When this is set, data is empty and noData says nothing about the answer.
    std::optional<HttpError> error;
    bool noData = false;
};

// path and params are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<LenientAnswer> getLenient(QString path, Json params)
{
    HttpCall call;
    call.path = std::move(path);
    call.params = std::move(params);
    try {
        HttpAnswer read = co_await HttpManager::instance().answer(std::move(call));
        co_return LenientAnswer{std::move(read.data), std::nullopt, read.noData};
    } catch (const HttpError& error) {
        // Storing the error lets the callers test a field instead of each wrapping its co_await in
        // a try block.
        co_return LenientAnswer{std::nullopt, error};
    }
}

// Turns a parse error into an exception, so that report() handles it like other failures; the key
// and reason reach the log, not the toast.
std::exception_ptr unreadable(const ReadError& err)
{
    return std::make_exception_ptr(std::runtime_error("unreadable answer at " + err.key + ": " + err.reason));
}

void putText(Json& params, const char* key, const std::optional<QString>& text)
{
    // A missing text and an empty one are treated alike: the key is left out, not sent with an
    // empty value.
    if (text && !text->isEmpty())
        params[key] = text->toStdString();
}

void putNumber(Json& params, const char* key, std::optional<qint64> value)
{
    if (value)
        params[key] = *value;
}

} // namespace

QCoro::Task<Outcome<std::vector<GoodsBean>>> goodsByIds(std::vector<qint64> ids)
{
    GoodsQueryParam param;
    param.page = 1;
    // The page is as large as the id list, so one request has room for all of them: three ids ask
    // for page 1 with size 3.
    param.size = qint64(ids.size());
    param.shopId = Global::getShopId();
    param.memberId = memberId();
    param.systemType = 1;
    param.goodsStatus = 1;
    param.ids = ids;
    const Json params = toJson(param);
    const QString path = QStringLiteral("CommSpCommodity/appList");
    Outcome<std::vector<GoodsBean>> out;
    Json data;
    try {
        data = co_await HttpManager::instance().getAsync(path, params);
    } catch (...) {
        out.failure = std::current_exception();
        co_return out;
    }
    ReadError err;
    // Stays unset if either the page or its items cannot be read, and err then describes the step
    // that failed.
    std::optional<std::vector<GoodsBean>> goods;
    if (const std::optional<PageModel> page = PageModel::fromJson(data, &err))
        goods = page->items<GoodsBean>(&err);
    if (goods)
        out.value = std::move(*goods);
    else
        out.failure = unreadable(err);
    co_return out;
}

QCoro::Task<Outcome<GoodsSpecModel>> specStructure(std::optional<qint64> id, std::optional<QString> barcode)
{
    Json params = Json::object();
    putNumber(params, "id", id);
    putText(params, "barcode", barcode);
    putNumber(params, "memberLevel", memberLevel());
    const QString path = QStringLiteral("CommSpCommodity/getPosSpessProperties");
    const LenientAnswer answer = co_await getLenient(path, params);
    Outcome<GoodsSpecModel> out;
    if (answer.error) {
        out.failure = std::make_exception_ptr(*answer.error);
        co_return out;
    }
    const Json* record = answer.data ? answerRecordJson(*answer.data, answer.noData) : nullptr;
    // An answer without a record is no failure: the caller gets a default GoodsSpecModel and a
    // null failure.
    if (!record)
        co_return out;
    ReadError err;
    if (std::optional<GoodsSpecModel> model = GoodsSpecModel::fromJson(*record, &err))
        out.value = std::move(*model);
    else
        out.failure = unreadable(err);
    co_return out;
}

QCoro::Task<Outcome<std::vector<GoodsBean>>> goodsBySpec(QString specs, std::optional<QString> barcode)
{
    Json params = Json::object();
    putText(params, "specs", specs);
    putText(params, "barcode", barcode);
    putNumber(params, "memberLevel", memberLevel());
    putNumber(params, "memberId", memberId());
    const QString path = QStringLiteral("CommSpCommodity/getGoodsBySpec");
    const LenientAnswer answer = co_await getLenient(path, params);
    Outcome<std::vector<GoodsBean>> out;
    if (answer.error) {
        out.failure = std::make_exception_ptr(*answer.error);
        co_return out;
    }
    // Missing data or anything but an array ends as an empty list with no failure, so the caller
    // cannot tell it from a specification without goods.
    if (!answer.data || !answer.data->is_array())
        co_return out;
    ReadError err;
    // Goods that cannot be read are logged here and failure stays null, unlike in specStructure(),
    // so the caller again sees an empty list.
    if (std::optional<std::vector<GoodsBean>> goods = listFromJson<GoodsBean>(*answer.data, &err))
        out.value = std::move(*goods);
    else
        MLog::d(kGoodsInfoRequestsPlace, QStringLiteral("unreadable goods of a specification"),
                QString::fromStdString(err.key + ": " + err.reason));
    co_return out;
}

void report(std::exception_ptr failure, const QString& step, QWidget* context, bool toastAny)
{
    try {
        // Rethrowing is how the type behind the pointer is found again. The pointer must not be
        // null, so call this after checking that failure is set.
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        MLog::d(kGoodsInfoRequestsPlace, step, error.toString());
        ToastMan::showErrorMessage(error, context);
        // The error's own message has been shown by now; without this return, toastAny would add a
        // second toast.
        return;
    } catch (const std::exception& error) {
        MLog::d(kGoodsInfoRequestsPlace, step, QString::fromUtf8(error.what()));
    } catch (...) {
        MLog::d(kGoodsInfoRequestsPlace, step, QStringLiteral("unknown failure"));
    }
    // Reached by failures other than HttpError, which stay in the log alone unless the caller
    // asked for a toast.
    if (toastAny)
        ToastMan::showRequestFailed(context);
}

} // namespace goodsinforequests
