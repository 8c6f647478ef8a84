/*
 * Uploads goods that fit the scale's record and reports the result together with the names that
 * were not sent. startUpload prepares the items, replaces any earlier transfer and starts a
 * coroutine that connects, fills the list, pauses and sends the first record. From then on the
 * controller's acknowledgements drive the upload, and its callbacks end it through finishUpload.
 */
#include "routes/setting/es_balance/DaHuaUploadGoodsPage.h"

#include "common/DetachedTask.h"
#include "languagepack/Messages.h"
#include "routes/setting/es_balance/DaHuaEsBalanceTransformGoodsController.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"
#include "routes/setting/es_balance/EsBalanceLinkSettings.h"
#include "utils/MLog.h"

#include <QCoroTimer>

#include <chrono>

DaHuaUploadGoodsPage::DaHuaUploadGoodsPage(EsBalanceConfiguration configuration, QWidget* parent)
    : EsBalanceUploadGoodsPage(std::move(configuration), parent)
{
    setObjectName(QStringLiteral("DaHuaUploadGoodsPage"));
}

bool DaHuaUploadGoodsPage::fits(const GoodsInfo& goods) const
{
    return DaHuaPluHandler::prepare(goods).has_value();
}

void DaHuaUploadGoodsPage::stopUpload()
{
    // The QPointer clears itself when the controller dies, so calling this again, or before the
    // first upload, does nothing.
    delete _controller;
}

void DaHuaUploadGoodsPage::startUpload(const std::vector<GoodsInfo>& goods, const QStringList& notSent)
{
    std::vector<DaHuaGoodsInfo> items;
    for (const GoodsInfo& g : goods) {
        // The result is used without a check, so the list may hold only goods that fits accepts.
        DaHuaGoodsInfo item = *DaHuaPluHandler::prepare(g);
        // The scale shows a name only up to its first character without a GB2312 code.
        if (DaHuaPluHandler::getChineseCode(item.name).convertedText.size() != item.name.size())
            MLog::d(QStringLiteral("DaHuaUploadGoodsPage"), QStringLiteral("special characters"), item.name);
        // A name that will be cut short is only logged; the item is sent all the same.
        items.push_back(std::move(item));
    }
    stopUpload();
    auto* controller = new DaHuaEsBalanceTransformGoodsController(configuration().ipAddress.value_or(QString()), this);
    _controller = controller;
    // Taken now because items is moved into the coroutine below.
    const int total = int(items.size());
    controller->successCallback
        = [this, notSent] { finishUpload(EsBalanceCommonWidget::withNotSent(Messages::text("str_spsccg"), notSent)); };
    // The controller calls this itself, so it is still alive when its count is read. An empty text
    // is replaced by the general failure message.
    controller->errorCallback = [this, controller, total, notSent](const QString& text) {
        const QString reason = text.isEmpty() ? Messages::text("str_spscsb") : text;
        finishUpload(EsBalanceCommonWidget::withNotSent(
            EsBalanceCommonWidget::failureText(reason, controller->acceptedCount(), total), notSent));
    };

    // The lambda captures nothing and takes its data as parameters, which are kept in the
    // coroutine frame; captures would be gone once startUpload returns. The page or the transfer
    // can be deleted during a wait, so both pointers are tested after each one.
    auto run = [](QPointer<DaHuaUploadGoodsPage> self, QPointer<DaHuaEsBalanceTransformGoodsController> transfer,
                  std::vector<DaHuaGoodsInfo> list) -> QCoro::Task<> {
        const bool connected = co_await transfer->connect();
        if (!self || !transfer || !connected)
            co_return; // a failure has been reported through the error callback
        // The list must be filled before transformGoodsInfo, which reports an error when it is
        // empty.
        transfer->goodsList = std::move(list);
        co_await QCoro::sleepFor(std::chrono::milliseconds(EsBalanceLinkSettings::current().daHuaStartPauseMs));
        if (!self || !transfer)
            co_return;
        transfer->transformGoodsInfo();
    };
    startDetached(run(this, controller, std::move(items)), this, QStringLiteral("uploadGoods"));
}

#include "moc_DaHuaUploadGoodsPage.cpp"
