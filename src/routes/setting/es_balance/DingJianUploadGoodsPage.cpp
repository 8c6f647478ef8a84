/*
 * Connects the goods upload page to the DingJian transfer. fits() and startUpload() both rely on
 * DataConvertHandler::prepare(), so the test for whether goods can be sent is the same code that
 * converts them. Each upload gets a new controller, and its callbacks turn the result into the
 * closing text with the goods that weren't sent.
 */
#include "routes/setting/es_balance/DingJianUploadGoodsPage.h"

#include "languagepack/Messages.h"
#include "routes/setting/es_balance/DingJianTransformGoodsController.h"
#include "routes/setting/es_balance/EsBalanceCommonWidget.h"

DingJianUploadGoodsPage::DingJianUploadGoodsPage(EsBalanceConfiguration configuration, QWidget* parent)
    : EsBalanceUploadGoodsPage(std::move(configuration), parent)
{
    setObjectName(QStringLiteral("DingJianUploadGoodsPage"));
}

bool DingJianUploadGoodsPage::fits(const GoodsInfo& goods) const
{
    return DataConvertHandler::prepare(goods).has_value();
}

void DingJianUploadGoodsPage::stopUpload()
{
    // Deleting also drops the controller's pending timers and callbacks. The QPointer then becomes
    // null, so a second call does nothing.
    delete _controller;
}

void DingJianUploadGoodsPage::startUpload(const std::vector<GoodsInfo>& goods, const QStringList& notSent)
{
    std::vector<dingjian::GoodsInfo> items;
    // Dereferenced without a check: goods passed in must already have met fits().
    for (const GoodsInfo& g : goods)
        items.push_back(*DataConvertHandler::prepare(g));
    stopUpload();
    auto* controller = new DingJianTransformGoodsController(configuration().ipAddress.value_or(QString()), this);
    _controller = controller;
    const int total = int(items.size());
    controller->successCallback = [this, notSent](const QString&) {
        finishUpload(EsBalanceCommonWidget::withNotSent(Messages::text("str_scspcg"), notSent));
    };
    // The raw controller pointer is valid here because the controller itself owns and calls this
    // callback.
    controller->errorCallback = [this, controller, total, notSent](const QString& text) {
        const QString reason = text.isEmpty() ? Messages::text("str_scspsb") : text;
        finishUpload(EsBalanceCommonWidget::withNotSent(
            EsBalanceCommonWidget::failureText(reason, controller->acceptedCount(), total), notSent));
    };
    // Comes after both callbacks are set, since an empty address reports its error during this
    // call.
    controller->transformGoodsInfo(items);
}

#include "moc_DingJianUploadGoodsPage.cpp"
