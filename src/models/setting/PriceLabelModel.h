#pragma once
// One price-label template: label size, gap, paper, direction, resolution and the elements
// placed on it. Kept on the terminal only (LabelStore), never sent to the server.
#include "models/setting/SubLabelItem.h"

#include <vector>

struct PriceLabelModel {
    qint64 id = 0; // 0: never saved; else the first save time in epoch ms
    QString name;
    bool isSelected = false;
    std::vector<SubLabelItem> labelData;
    std::optional<QString> labelImageUrl;
    std::optional<qint64> updateTime;
    std::optional<qint64> labelWidth; // mm
    std::optional<qint64> labelHeight; // mm
    std::optional<qint64> labelInterval; // mm
    std::optional<bool> isPrintAttrTitle;
    std::optional<qint64> direction; // 0 or 180 degrees
    std::optional<bool> isTaiBanDevice;
    std::optional<qint64> printerDpi; // 200 or 300
    std::optional<qint64> paperType; // 0 gap paper, 1 black-mark paper
    std::optional<QString> paperTypeName; // shown only, never stored
    std::optional<qint64> unit; // 0 kilogram, 1 500 g, 2 catty, 3 kilogram
    std::optional<QString> unitName;

    // The shipped default template (it has no picture of its own until it is saved).
    static constexpr qint64 defaultTemplateId = 1524551166169;
    static constexpr qint64 defaultTemplateUpdateTime = 1524878689556;

    // None when a required key is missing or of the wrong kind.
    static std::optional<PriceLabelModel> fromJson(const Json& json);
    Json toJson() const;
    // Every field of the other template except the paper type name.
    void copy(const PriceLabelModel& other);

    template <class V>
    void fields(V& v)
    {
        v("id", id);
        v("name", name);
        v("isSelected", isSelected);
        v("labelData", labelData);
        v("labelImageUrl", labelImageUrl);
        v("updateTime", updateTime);
        v("labelWidth", labelWidth);
        v("labelHeight", labelHeight);
        v("labelInterval", labelInterval);
        v("isPrintAttrTitle", isPrintAttrTitle);
        v("direction", direction);
        v("isTaiBanDevice", isTaiBanDevice);
        v("printerDpi", printerDpi);
        v("paperType", paperType);
        v("unit", unit);
        v("unitName", unitName);
    }
    bool afterRead(const Json& obj, ReadError* err);
};
