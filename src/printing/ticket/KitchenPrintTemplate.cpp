/*
 * Builds the text of one kitchen ticket by appending styled pieces to a single string.
 * createCashierOrderTemplate fixes the order: title, order head, dishes, reason or remark, then
 * order number and print time. The order head and the dishes come from two helpers, and the
 * ticket's type decides the title, the caption mark, the change marks and whether a reason is
 * printed. Font and alignment carry over from one piece to the next, so a part that enlarges the
 * font has to set it back.
 */
#include "printing/ticket/KitchenPrintTemplate.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "printing/ticket/AdContentPrintHandler.h"

namespace {

QString typeCaption(qint64 type)
{
    // A returned dish reads as a return in the kitchen, not as a cancelled order.
    static const char* const keys[] = {"str_diandan",  "str_jiadan",      "str_tuicai", "str_chedan",
                                       "str_zhuantai", "str_jiezhangdan", "str_gaidan", "str_tuidan"};
    // Types count from 1 and the table from 0, so type 3 reads keys[2], "str_tuicai". The range
    // check keeps the index inside the eight entries; any other type gives an empty caption and
    // the title then ends at its hyphen.
    if (type < 1 || type > 8)
        return {};
    return Messages::text(QString::fromLatin1(keys[type - 1]));
}

} // namespace

// The ticket data is kept by reference, not copied, so it must outlive the template.
KitchenPrintTemplate::KitchenPrintTemplate(const TicketPrinterConfiguration& configuration,
                                           const KitchenTicketParam& param_)
    : BasePrintTemplate(configuration)
    , param(param_)
{
}

void KitchenPrintTemplate::install()
{
    installInto<KitchenPrintTemplate, &KitchenPrintTemplate::createCashierOrderTemplate>(PrintTemplates::kitchen());
}

QString KitchenPrintTemplate::createCashierOrderTemplate() const
{
    if (!param.type)
        return {};
    const PrintStyleHandler& s = printStyleHandler;
    const qint64 type = *param.type;
    // A refund ticket marks its head captions as the original order's.
    const QString mark = type == 8 ? Messages::text("str_refund_order_info_original_tips") : QString();
    QString t;
    t.reserve(1024);
    t += s.newLine(1);
    t += s.textFontMedium();
    t += s.alignCenter();
    t += s.createTextLine(Messages::text("str_order_print_kitchen_title") + QStringLiteral("-") + typeCaption(type));
    t += s.newLine(1);
    // May append nothing, when the order has no source or no table, plate or meal code; the normal
    // font is therefore set again below, as the title left the medium one on.
    appendOrderHead(t, mark);
    t += s.textFontNormal();
    t += s.createDividerDoubleDashedLine();
    t += s.alignLeft();
    t += s.textFontBig();
    // Only type 7 asks for the marks that tell the old version of a dish from the new one.
    t += getKitchenCommodityData(param.commodities, type == 7);
    // For these two types the reason line is printed even when no reason was given, with an empty
    // text after the caption.
    if (type == 3 || type == 4) {
        t += s.newLine(1);
        t += s.createTextLine(
            punctuation::captioned(Messages::text("str_yuanyin"), param.refundReason.value_or(QString())));
    }
    if (isPresent(param.orderRemark)) {
        t += s.newLine(1);
        t += s.createTextLine(punctuation::captioned(Messages::text("str_beizhum"), *param.orderRemark));
    }
    t += s.textFontNormal();
    t += s.createDividerDoubleDashedLine();
    // The order number line is dropped when there is no number, while the time line below it is
    // printed for every ticket.
    if (isPresent(param.orderNo))
        t += s.createJustifiedTextLine(punctuation::colonAfter(Messages::text("str_order_print_order_no") + mark),
                                       param.orderNo);
    t += s.createJustifiedTextLine(Messages::text("str_dayinshijian"), param.settleDate);
    t += s.textFontNormal();
    t += s.newLine(3);
    return t;
}

// Where the order came from, its table, plate or meal code and its time.
void KitchenPrintTemplate::appendOrderHead(QString& t, const QString& mark) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    // A source alone is not enough: without at least one of the three codes the whole head is left
    // out, its divider and time line included.
    if (!p.orderSource || !(isPresent(p.deskNumber) || isPresent(p.number) || isPresent(p.takeMealsNumber)))
        return;
    t += s.textFontNormal();
    t += s.createDividerSingleDashedLine();
    if (p.dinnerType) {
        t += s.textFontNormal();
        t += s.createJustifiedTextLine(QStringLiteral("#")
                                           + TemplateCommonHandler::buildOrderSourceString(p.orderSource),
                                       QStringLiteral("-") + TemplateCommonHandler::buildSendTypeString(p.dinnerType));
    }
    // Appends one code in the medium font and returns to the normal one, so a skipped code leaves
    // no trace and the time line below stays small. The mark sits between caption and colon, and
    // is empty unless the type is 8.
    const auto headLine = [&](const char* caption, const std::optional<QString>& value) {
        if (!isPresent(value))
            return;
        t += s.alignLeft();
        t += s.textFontMedium();
        t += s.createTextLine(Messages::text(caption) + mark + punctuation::colon() + *value);
        t += s.textFontNormal();
    };
    headLine("str_order_print_desk_name", p.deskNumber);
    headLine("str_order_print_plate_number", p.number);
    headLine("str_order_print_meal_code", p.takeMealsNumber);
    const bool hasTime = isPresent(p.pickUpDate);
    const QString time = p.pickUpDate.value_or(QString());
    // At most one time line is printed. Kind 0 prints its caption even without a time, kinds 1, 2
    // and 3 need a time, and any other kind prints none.
    if (p.dinnerType == 0)
        t += s.createTextLine(Messages::text("str_take_out_order_delivery_time") + punctuation::colon() + time);
    else if (p.dinnerType == 1 && hasTime)
        t += s.createTextLine(Messages::text("str_take_out_order_ticket_pick_up_time") + QStringLiteral(" ") + time);
    else if ((p.dinnerType == 2 || p.dinnerType == 3) && hasTime)
        t += s.createTextLine(Messages::text("str_take_out_order_take_meal_time") + punctuation::colon().trimmed()
                              + QLatin1Char(' ') + time);
}

QString KitchenPrintTemplate::getKitchenCommodityData(const std::optional<std::vector<TicketPrintGoodsInfoBean>>& goods,
                                                      bool marks) const
{
    const PrintStyleHandler& s = printStyleHandler;
    QString t;
    if (!goods)
        return t;
    for (const auto& g : *goods) {
        // Status 1 marks the dish as it was before the change; every other status, a missing one
        // included, is marked as after it.
        if (marks)
            t += s.createTextLine(Messages::text(g.modityStatus == 1 ? "str_gaiqian" : "str_gaihou"));
        QString main;
        // Serial number 2, name Soup and number 3 give "2.Soup x 3"; without a serial number the
        // line starts at the name.
        if (g.serialNumber)
            main += *g.serialNumber + QStringLiteral(".");
        main += g.goodsName.value_or(QString()) + QStringLiteral(" x ") + g.number.value_or(QString());
        t += s.createTextLine(main);
        // The spec needs both a text and commodity type 4, whereas the extras, taste and practice
        // below depend on their text alone.
        if (isPresent(g.spec) && g.commodityType == 4)
            t += s.createTextLine(punctuation::captioned(Messages::text("str_space"), *g.spec));
        if (isPresent(g.charging))
            t += s.createTextLine(punctuation::captioned(Messages::text("str_jialiao"), *g.charging));
        if (isPresent(g.taste))
            t += s.createTextLine(punctuation::captioned(Messages::text("str_beizhum"), *g.taste));
        if (isPresent(g.practice))
            t += s.createTextLine(Messages::text("str_print_ticket_practice_hint") + punctuation::colon()
                                  + *g.practice);
    }
    return t;
}
