#pragma once
// Builds the TSPL job of one label: set-up commands, the goods fields the template places,
// its custom texts, then PRINT.
#include "printing/label/LabelCommand.h"
#include "printing/label/LabelParam.h"

class LabelTemplate {
public:
    static QByteArray makeTemplate(const LabelParam& param);

    // The first printable item of the mark id, or none.
    static const SubLabelItem* getLabelItemInfo(const LabelParam& param, qint64 markId);
    // The item's position in printer dots; none when its canvas size is 0 or unknown, so
    // it cannot be placed.
    static std::optional<qint64> getScaleXValue(const LabelParam& param, const SubLabelItem& item);
    static std::optional<qint64> getScaleYValue(const LabelParam& param, const SubLabelItem& item);
    static void setupCustomTextLabelInfo(LabelCommand& command, const LabelParam& param);

    static int dotsPerMm(const LabelParam& param);
};
