#pragma once
// The data of one price label: the goods texts (GoodsParam) and, with the template's
// settings and the unit conversion of weighed goods, everything one job is built from.
#include "models/setting/PriceLabelModel.h"

#include <optional>
#include <vector>

struct GoodsParam {
    std::optional<QString> shopName;
    std::optional<QString> goodsName;
    std::optional<QString> barcode;
    std::optional<QString> specification;
    std::optional<QString> unit;
    std::optional<QString> retailPrice;
    std::optional<QString> memberPrice;
    std::optional<QString> supplierName;
    std::optional<QString> numberPlate;
    std::optional<QString> remark;
    std::optional<QString> addOnText;
    std::optional<QString> quantity;
    std::optional<QString> totalPrice;
    std::optional<qint64> goodsType; // 2 weighed, priced per kilogram
};

struct LabelParam {
    std::optional<QString> shopName;
    std::optional<QString> goodsName;
    std::optional<QString> specification;
    std::optional<QString> barcode;
    std::optional<QString> supplierName;
    std::optional<QString> numberPlate;
    std::optional<QString> remark;
    std::optional<QString> addOnText;
    std::optional<QString> quantity;
    std::optional<QString> totalPrice;
    std::optional<QString> unitName;
    std::optional<QString> retailPrice;
    std::optional<QString> memberPrice;
    qint64 barcodeHeight = 30; // dots

    std::vector<SubLabelItem> labelData;
    qint64 labelWidth = 0;
    qint64 labelHeight = 0;
    qint64 labelInterval = 0;
    std::optional<qint64> direction;
    bool isTaiBanDevice = false;
    std::optional<qint64> printerDpi;
    qint64 paperType = 0;

    static LabelParam make(const GoodsParam& goods, const PriceLabelModel& labelTemplate);
};
