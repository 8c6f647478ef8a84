/*
 * Turns the data of one label into the command bytes for the printer. makeTemplate puts the set-up
 * commands first, then the goods fields through addField, addBarcode or addWrapped, then the
 * custom texts and the print command. The goods fields pass through place, which finds the
 * template's item for a mark and scales its canvas position to dots; a field lacking text, a
 * printable item or a canvas size is left out without an error. Nothing is remembered between
 * calls.
 */
#include "printing/label/LabelTemplate.h"

#include "printing/label/LabelMarks.h"
#include "printing/label/TextAutoChangeLineHandler.h"

#include <cmath>

namespace {

// A printer font and the one multiplier that addText receives for both directions.
struct Font {
    QString name;
    qint64 multiplier;
};

// Sizes 1 to 3 become multipliers 3 to 5 with FontTSC and 1 to 3 with TSS24.BF2. Any other size
// gets the multiplier of size 1.
Font fontOf(const LabelParam& param, qint64 fontSize)
{
    const bool known = fontSize >= 1 && fontSize <= 3;
    if (param.isTaiBanDevice)
        return {QStringLiteral("FontTSC"), known ? fontSize + 2 : 3};
    return {QStringLiteral("TSS24.BF2"), known ? fontSize : 1};
}

// A template item with its position in dots. The pointer leads into param.labelData, so it must
// not outlive the param or a change to that list.
struct Placed {
    const SubLabelItem* item = nullptr;
    qint64 x = 0;
    qint64 y = 0;
};

// The item of the mark at its place in dots, when the text is there to print.
std::optional<Placed> place(const LabelParam& param, qint64 markId, const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const SubLabelItem* item = LabelTemplate::getLabelItemInfo(param, markId);
    if (!item)
        return std::nullopt;
    const auto x = LabelTemplate::getScaleXValue(param, *item);
    const auto y = LabelTemplate::getScaleYValue(param, *item);
    if (!x || !y)
        return std::nullopt;
    return Placed{item, *x, *y};
}

void addField(LabelCommand& command, const LabelParam& param, qint64 markId, const std::optional<QString>& text)
{
    if (const auto p = place(param, markId, text)) {
        const Font font = fontOf(param, p->item->mFontSize);
        command.addText(p->x, p->y, font.name, font.multiplier, font.multiplier, *text);
    }
}

void addBarcode(LabelCommand& command, const LabelParam& param)
{
    if (const auto p = place(param, labelmarks::barcode, param.barcode)) {
        const qint64 size = p->item->mFontSize;
        // The size scales only the height passed on: a barcodeHeight of 40 with size 2 gives 80.
        // Sizes outside 1 to 3 keep the plain height.
        const qint64 factor = size >= 1 && size <= 3 ? size : 1;
        command.add1DBarcode(p->x, p->y, param.barcodeHeight * factor, *param.barcode);
    }
}

void addWrapped(LabelCommand& command, const LabelParam& param, qint64 markId, const std::optional<QString>& text)
{
    const auto p = place(param, markId, text);
    if (!p)
        return;
    const qint64 size = p->item->mFontSize;
    const Font font = fontOf(param, size);
    const int d = TextAutoChangeLineHandler::wrapDotsPerMm(param.printerDpi);
    // The line step is the width of one full-width character in dots. Size 1 at 8 dots per mm
    // gives 3.3 * 8 = 26.4, cut to 26, so the lines start at y, y + 26, y + 52.
    const auto h = static_cast<qint64>(std::trunc(TextAutoChangeLineHandler::charWidthMm(size) * d));
    // The item's x goes in as the left edge, so an item placed further right gets shorter lines.
    const QStringList lines
        = TextAutoChangeLineHandler::changeLine(*text, size, param.labelWidth, p->x, param.printerDpi);
    for (qsizetype i = 0; i < lines.size(); ++i)
        command.addText(p->x, p->y + i * h, font.name, font.multiplier, font.multiplier, lines.at(i));
}

} // namespace

// Only 300 dpi gives 12; a missing or different value counts as 8.
int LabelTemplate::dotsPerMm(const LabelParam& param)
{
    return param.printerDpi == 300 ? 12 : 8;
}

const SubLabelItem* LabelTemplate::getLabelItemInfo(const LabelParam& param, qint64 markId)
{
    // The first match wins, so further printable items with the same mark are ignored here. The
    // result points into param.labelData and is not owned by the caller.
    for (const auto& item : param.labelData) {
        if (item.mLabelAttrValue == markId && item.isNeedPrint == true)
            return &item;
    }
    return nullptr;
}

std::optional<qint64> LabelTemplate::getScaleXValue(const LabelParam& param, const SubLabelItem& item)
{
    const qint64 canvas = item.mParentWidth.value_or(0);
    if (canvas <= 0)
        return std::nullopt;
    // Scales from canvas units to dots, dividing last because an integer division of startX by the
    // canvas would lose the fraction. A 40 mm label, startX 150 on a canvas of 300 and 8 dots per
    // mm give 40 * 150 * 8 / 300 = 160.
    return param.labelWidth * item.startX.value_or(0) * dotsPerMm(param) / canvas;
}

std::optional<qint64> LabelTemplate::getScaleYValue(const LabelParam& param, const SubLabelItem& item)
{
    const qint64 canvas = item.mParentHeight.value_or(0);
    if (canvas <= 0)
        return std::nullopt;
    const int d = dotsPerMm(param);
    // Scaled like x, then moved down by the interval between labels. Height 30, startY 100 on a
    // canvas of 200, interval 2 and 8 dots per mm give 120 + 16 = 136.
    return param.labelHeight * item.startY.value_or(0) * d / canvas + param.labelInterval * d;
}

// A template may hold several custom texts under the same mark, so this walks the whole list
// instead of using getLabelItemInfo, which stops at the first. The text comes from the item itself
// and is not wrapped.
void LabelTemplate::setupCustomTextLabelInfo(LabelCommand& command, const LabelParam& param)
{
    for (const auto& item : param.labelData) {
        if (item.mLabelAttrValue != SubLabelItem::customTextMark || item.isNeedPrint != true)
            continue;
        const auto x = getScaleXValue(param, item);
        const auto y = getScaleYValue(param, item);
        if (!x || !y)
            continue;
        const Font font = fontOf(param, item.mFontSize);
        command.addText(*x, *y, font.name, font.multiplier, font.multiplier, item.customValue);
    }
}

QByteArray LabelTemplate::makeTemplate(const LabelParam& param)
{
    LabelCommand command;
    command.addSize(param.labelWidth, param.labelHeight);
    if (param.paperType == 1)
        command.addBLine(param.labelInterval);
    else
        command.addGap(param.labelInterval);
    // A template without a direction prints upright, as any missing template integer is 0.
    const qint64 direction = param.direction.value_or(0);
    // Directions other than 0 and 180 add no direction command.
    if (direction == 0)
        command.addDirection(0);
    else if (direction == 180)
        command.addDirection(1);
    command.addReference();
    command.addTear();
    // Clears the printer's image buffer, so it has to come before the first field; any field sent
    // earlier would be wiped.
    command.addCls();

    using namespace labelmarks;
    addField(command, param, shopName, param.shopName);
    addField(command, param, goodsName, param.goodsName);
    addField(command, param, unit, param.unitName);
    addField(command, param, specification, param.specification);
    addBarcode(command, param);
    addField(command, param, retailPrice, param.retailPrice);
    addField(command, param, memberPrice, param.memberPrice);
    addField(command, param, supplier, param.supplierName);
    addField(command, param, numberPlate, param.numberPlate);
    // Only the remark and the add-ons are wrapped; the other fields stay on one line whatever
    // their length.
    addWrapped(command, param, remark, param.remark);
    addWrapped(command, param, addOns, param.addOnText);
    addField(command, param, quantity, param.quantity);
    addField(command, param, totalPrice, param.totalPrice);

    setupCustomTextLabelInfo(command, param);
    command.addPrint();
    return command.bytes();
}
