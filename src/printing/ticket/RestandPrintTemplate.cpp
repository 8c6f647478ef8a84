/*
 * Builds the ticket text of a table order event by appending to one string in print order: head,
 * goods, foot. The parts share nothing but that string, the param and the style handler, and lines
 * that the shop can switch off are gated by on(). The kind in param.type steers the result:
 * without it there is no text, it picks the caption in the foot, and it decides whether amounts
 * (8) or a reason (3 and 4) are printed. Font switches are part of the text, so a change to medium
 * has to be followed by a return to normal or the lines after it change too.
 */
#include "printing/ticket/RestandPrintTemplate.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"

// Keeps a reference to param_, not a copy, so the param has to outlive this template.
RestandPrintTemplate::RestandPrintTemplate(const TicketPrinterConfiguration& configuration,
                                           const RestandPrintParam& param_,
                                           std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration_)
    : BasePrintTemplate(configuration, std::move(attrConfiguration_))
    , param(param_)
{
}

// DeskOrderTicketPrinterService::createRestaurantTemplate builds from this slot, so install() has
// to run before that service can give this ticket.
void RestandPrintTemplate::install()
{
    installInto<RestandPrintTemplate, &RestandPrintTemplate::createCashierOrderTemplate>(PrintTemplates::restaurant());
}

QString RestandPrintTemplate::typeCaption(std::optional<qint64> type)
{
    // The position in the table is the kind minus 1, so the order must not change: kind 3 reads
    // keys[2], "str_tuicai". A new kind goes at the end, together with a higher upper bound in the
    // check below.
    static const char* const keys[] = {"str_diandan",  "str_jiadan",      "str_tuicai", "str_chedan",
                                       "str_zhuantai", "str_jiezhangdan", "str_gaidan", "str_yujiezhang"};
    // The null test comes first because the others dereference type; the range test keeps kinds
    // such as 0 or 9 from indexing outside the table.
    if (!type || *type < 1 || *type > 8)
        return {};
    return Messages::text(QString::fromLatin1(keys[*type - 1]));
}

QString RestandPrintTemplate::createCashierOrderTemplate() const
{
    // Tests for a missing kind, not an unknown one: kind 9 still prints a ticket, just without the
    // caption line.
    if (!param.type)
        return {};
    QString t;
    t.reserve(2048);
    appendHead(t);
    appendGoods(t);
    appendFoot(t);
    return t;
}

void RestandPrintTemplate::appendHead(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    appendShopHead(t, p, ShopHead::AdThenLargeName);
    t += s.createDividerSingleDashedLine();
    // Dinner type 0 gives the first caption and every other value the second; a null type leaves
    // the whole line out.
    if (p.dinnerType) {
        const QString dinner = *p.dinnerType == 0 ? Messages::text("str_tangshi") : Messages::text("str_dabao");
        t += s.createJustifiedTextLine(QStringLiteral("#") + Messages::text("str_order_print_shop_order"),
                                       QStringLiteral("-") + dinner);
    }
    if (isPresent(p.deskNumber)) {
        t += s.textFontMedium();
        t += s.createTextLine(Messages::text("str_zhuotai8") + QStringLiteral(" ") + *p.deskNumber);
        t += s.textFontNormal();
    }
}

void RestandPrintTemplate::appendGoods(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    // The title and the double dividers go with the goods, so with this switched off the head is
    // followed directly by the foot.
    if (!on(SaleTicketAttr::TYPE_GOODS_INFO))
        return;
    t += s.createDividerDoubleDashedLine();
    t += s.createGoodsListTitleLine();
    t += s.createDividerSingleDashedLine();
    if (param.commodities) {
        for (const auto& g : *param.commodities) {
            // Marks the line as before (1) or after (2) a modification; other statuses print no
            // mark.
            if (g.modityStatus == 1)
                t += s.createTextLine(Messages::text("str_gaiqian"));
            else if (g.modityStatus == 2)
                t += s.createTextLine(Messages::text("str_gaihou"));
            // Missing fields become empty text, so a goods line with gaps is still printed.
            t += s.createGoodsInfoLine(g.goodsName.value_or(QString()), g.number.value_or(QString()),
                                       g.price.value_or(QString()), g.totalAmount.value_or(QString()));
            // The add-on line comes before the remark on this ticket.
            if (g.chargingData)
                t += s.createTextLine(g.chargingData->goodsName.value_or(QString()));
            if (isPresent(g.taste))
                t += s.createTextLine(punctuation::captioned(Messages::text("str_beizhuu"), *g.taste));
            if (isPresent(g.practice))
                t += s.createTextLine(Messages::text("str_print_ticket_practice_hint") + punctuation::colon()
                                      + *g.practice);
        }
    }
    t += s.createDividerDoubleDashedLine();
}

// Order number, time, kind, the pre-checkout amounts, the reason and the footer.
void RestandPrintTemplate::appendFoot(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    if (on(SaleTicketAttr::TYPE_ORDER_NO))
        t += s.createJustifiedTextLine(Messages::text("str_dingdanhao0"), p.orderNo);
    if (on(SaleTicketAttr::TYPE_SETTLE_TIME))
        t += s.createJustifiedTextLine(Messages::text("str_dayinshijian"), p.settleDate);
    const QString caption = typeCaption(p.type);
    if (!caption.isEmpty())
        t += s.createJustifiedTextLine(Messages::text("str_xiaopiaoleixing8"), caption);
    // An empty type compares unequal to 8. Each amount has its own switch, and the tax line hangs
    // on the receivable's switch.
    if (p.type == 8) {
        if (on(SaleTicketAttr::TYPE_YINGSHOU_AMOUNT)) {
            t += s.createJustifiedTextLine(Messages::text("str_yingshoujine8"), p.shouldReceiveAmount);
            // The taxes in the receivable, so that the bill adds up when it charges any.
            if (isPresent(p.taxAmount))
                t += s.createJustifiedTextLine(Messages::text("str_print_tax_amount_with_colon"), p.taxAmount);
        }
        if (on(SaleTicketAttr::TYPE_YOUHUI_AMOUNT))
            t += s.createJustifiedTextLine(Messages::text("str_youhuijine0"), p.preferentialAmount);
        if (on(SaleTicketAttr::TYPE_SHISHOU_AMOUNT)) {
            t += s.textFontNormal();
            t += s.createJustifiedTextLine(Messages::text("str_shishoujine8"), p.actualReceiveAmount);
        }
    }
    t += s.createDividerSingleDashedLine();
    // Other kinds leave the reason out even when it is filled. The block brings its own closing
    // divider, so skipping it does not leave two dividers in a row.
    if ((p.type == 3 || p.type == 4) && isPresent(p.refundReason)) {
        t += s.createTextLine(punctuation::captioned(Messages::text("str_yuanyin"), *p.refundReason));
        t += s.createDividerSingleDashedLine();
    }
    appendFooterAd(t, p);
    t += s.newLine(2);
}
