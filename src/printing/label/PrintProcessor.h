#pragma once
// One price-label print request: a template, the label printer and the goods (catalogue
// goods, saved order lines or the test label). Each label is one TSPL job written over USB
// as often as the copy count says. Requests run in the print queue, one after another.
#include "models/GoodsModel.h"
#include "models/order/CommodityDetail.h"
#include "models/setting/PriceLabelModel.h"
#include "models/setting/PriceLabelPrinter.h"
#include "printing/label/LabelParam.h"

#include <QCoroTask>

#include <chrono>

class PrintProcessor {
public:
    struct Goods {
        std::optional<std::vector<CommodityDetail>> commodityList;
        std::optional<std::vector<GoodsBean>> goodsList;
        bool isPrintTest = false;
        qint64 printCount = 1;
    };

    PrintProcessor(PriceLabelModel labelTemplate, PriceLabelPrinter printer, Goods goods);

    // Runs the request; reports only by toasts and never fails to the caller.
    QCoro::Task<> printLabel() const;

    static GoodsParam convert(const GoodsBean& goods);
    static GoodsParam orderConvert(const CommodityDetail& line);
    static GoodsParam createTestGoodsParam();
    static std::optional<QString> getMemberPrice(const GoodsBean& goods);
    // The TSPL bytes of one label.
    static QByteArray buildJob(const GoodsParam& goods, const PriceLabelModel& labelTemplate);

    // The printer's settle time after opening and after the last write (tests shorten it).
    static void setSettleTime(std::chrono::milliseconds time);

private:
    static QCoro::Task<> run(PrintProcessor request);
    QCoro::Task<> printAll() const;
    QCoro::Task<> executePrint(GoodsParam goods) const;

    PriceLabelModel _template;
    PriceLabelPrinter _printer;
    Goods _goods;
};
