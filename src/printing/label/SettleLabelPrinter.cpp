/*
 * Starts the price labels of a settled order when the settlement switch is on. printLable takes
 * the printer from the local cache and the template from loadLabelTemplate, then starts a
 * PrintProcessor request without waiting for it. The template is the first selected one in
 * LabelStore, else the built-in default; with neither, the order only leaves a log entry.
 */
#include "printing/label/SettleLabelPrinter.h"

#include "common/DetachedTask.h"
#include "printing/label/LabelStore.h"
#include "printing/label/PrintProcessor.h"
#include "utils/MLog.h"
#include "utils/SpUtil.h"

#include <QFile>

namespace {
const QString kSettleLabelPrinterPlace = QStringLiteral("SettleLabelPrinter");
}

std::optional<PriceLabelModel> SettleLabelPrinter::defaultTemplate()
{
    // Qt needs this call when the resource sits in a static library, where it may not register
    // itself and the ":/" path would not be found. Repeating it does no harm.
    Q_INIT_RESOURCE(korvane_label_files);
    QFile file(QStringLiteral(":/files/PriceLabelDefaultTemplate.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        MLog::d(kSettleLabelPrinterPlace, QStringLiteral("default template missing"));
        return std::nullopt;
    }
    const QByteArray raw = file.readAll();
    return PriceLabelModel::fromJson(Json::parse(raw.constBegin(), raw.constEnd(), nullptr, false));
}

std::optional<PriceLabelModel> SettleLabelPrinter::loadLabelTemplate()
{
    LabelStore& store = LabelStore::instance();
    // The result is not needed: if the read fails, the list is used as it stands and the default
    // template is the fallback.
    store.init();
    for (const Json& json : store.templateList) {
        // A template without its required keys is skipped.
        const auto model = PriceLabelModel::fromJson(json);
        if (model && model->isSelected)
            return model;
    }
    return defaultTemplate();
}

void SettleLabelPrinter::printLable(const SettleOrderInfoBean& order)
{
    if (!SpUtil::getBool(PrefKeys::settlePagePrintLabelSwitch, false).value_or(false))
        return;
    const PriceLabelPrinter printer = PriceLabelPrinter::fromLocalCache();
    auto labelTemplate = loadLabelTemplate();
    if (!labelTemplate) {
        MLog::d(kSettleLabelPrinterPlace, QStringLiteral("no label template"));
        return;
    }
    PrintProcessor::Goods goods;
    goods.commodityList = order.detailList;
    goods.printCount = 1;
    // This local object ends with the function, which is fine because printLabel works on its own
    // copy.
    const PrintProcessor request(std::move(*labelTemplate), printer, std::move(goods));
    startDetached(request.printLabel(), nullptr, QStringLiteral("printLable"));
}
