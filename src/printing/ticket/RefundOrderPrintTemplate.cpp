/*
 * Builds the text of a refund ticket as one string, from the shop head through order, goods and
 * charges to the footer advert. createTemplate fixes the order of the blocks and passes its string
 * to the append helpers, which add to its end. Some blocks depend on a ticket attribute, others on
 * whether the job carries the value; the order type line depends on neither.
 */
#include "printing/ticket/RefundOrderPrintTemplate.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"

RefundOrderPrintTemplate::RefundOrderPrintTemplate(
    const TicketPrinterConfiguration& configuration, const RefundOrderTicketPrintParam& param_,
    std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration_)
    : BasePrintTemplate(configuration, std::move(attrConfiguration_))
    , param(param_)
{
}

// The refund slot starts empty, so this has to run before the first refund ticket is built.
void RefundOrderPrintTemplate::install()
{
    installInto<RefundOrderPrintTemplate, &RefundOrderPrintTemplate::createTemplate>(PrintTemplates::refund());
}

std::pair<QString, QString> RefundOrderPrintTemplate::orderTypeLine() const
{
    return {Messages::text("str_dingdanleixing0"), Messages::text("str_shangpintuihuan")};
}

void RefundOrderPrintTemplate::appendGoodsDetails(QString& t, const TicketPrintGoodsInfoBean& g) const
{
    const PrintStyleHandler& s = printStyleHandler;
    // Charging data without a goods name still gives an empty line, while practice and tax add
    // nothing when they are not present.
    if (g.chargingData)
        t += s.createTextLine(g.chargingData->goodsName.value_or(QString()));
    if (isPresent(g.practice))
        t += s.createTextLine(Messages::text("str_print_ticket_practice_hint") + punctuation::colon() + *g.practice);
    if (isPresent(g.taxesInfo))
        t += s.createTextLine(Messages::text("str_print_ticket_tax_hint") + punctuation::colon() + *g.taxesInfo);
}

// A list of ways wins over the single one: with two ways the caption stands alone and two entries
// with their amounts follow. When the list is missing or empty, refundWay goes beside the caption,
// and if that is not present either, nothing is printed.
void RefundOrderPrintTemplate::appendRefundWays(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const QString caption = Messages::text("str_print_refund_way");
    // Money that went back more than one way: each way under the caption, with its amount.
    if (param.refundWays && !param.refundWays->empty()) {
        t += s.createTextLine(caption);
        for (const RefundWayLine& way : *param.refundWays)
            t += s.createJustifiedTextLine(way.way, way.amount);
        return;
    }
    if (isPresent(param.refundWay))
        t += s.createJustifiedTextLine(caption, param.refundWay);
}

// Neither charge looks at a ticket attribute; each prints whenever the job carries it.
void RefundOrderPrintTemplate::appendCharges(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    if (isPresent(param.taxAmount))
        t += s.createJustifiedTextLine(Messages::text("str_print_tax_amount_with_colon"), param.taxAmount);
    if (isPresent(param.commission))
        t += s.createJustifiedTextLine(punctuation::colonAfter(Messages::text("str_order_fees_amount")),
                                       param.commission);
}

QString RefundOrderPrintTemplate::createTemplate() const
{
    using A = SaleTicketAttr;
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    QString t;
    // Only saves reallocations; a longer ticket still grows the string.
    t.reserve(1536);

    appendShopHead(t, p, ShopHead::NameThenAd);
    if (on(A::TYPE_ORDER_NO))
        t += s.createJustifiedTextLine(Messages::text("str_dingdanhao0"), p.orderNo);
    if (on(A::TYPE_SETTLE_TIME))
        t += s.createJustifiedTextLine(Messages::text("str_jiesuanshijian0"), p.settleDate);
    if (on(A::TYPE_SETTLE_TYPE))
        appendRefundWays(t);
    const auto [caption, value] = orderTypeLine();
    t += s.createJustifiedTextLine(caption, value);
    if (on(A::TYPE_GOODS_INFO)) {
        t += s.newLine(1);
        t += s.createGoodsListTitleLine();
        // A job without goods still prints the column titles and the blank lines around them.
        if (p.commodities) {
            for (const TicketPrintGoodsInfoBean& g : *p.commodities) {
                // The quantity is passed before the price, although the printed row shows the
                // price first.
                t += s.createGoodsInfoLine(g.goodsName.value_or(QString()), g.number.value_or(QString()),
                                           g.price.value_or(QString()), g.totalAmount.value_or(QString()));
                appendGoodsDetails(t, g);
            }
        }
        t += s.newLine(1);
    }
    appendCharges(t);
    // The refunded amount hangs on this sale attribute, so switching it off hides the amount here
    // while the charges above still print.
    if (on(A::TYPE_YINGSHOU_AMOUNT))
        t += s.createJustifiedTextLine(Messages::text("str_tuihuojine8"), p.backAmount);
    appendFooterAd(t, p);
    t += s.newLine(closingBlankLines());
    return t;
}
