/*
 * Builds the text of a sale receipt by letting four steps append to one string in printing order:
 * head, goods, amounts, then member data and footer. What appears depends on two things, the
 * shop's switches, asked through on(), and whether the order carries the value. Each step draws
 * its own dividers and puts the font back to normal after a medium line, so the next step can
 * start from a known state.
 */
#include "printing/ticket/OrderPrintTemplate.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "printing/ticket/AdContentPrintHandler.h"
#include "routes/common/goods/IncludedTaxes.h"
#include "utils/NumberUtil.h"

// The order data is kept by reference, so it must outlive the template; the switch service is
// shared and held by the base class.
OrderPrintTemplate::OrderPrintTemplate(const TicketPrinterConfiguration& configuration, const TicketPrintParam& param_,
                                       std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration_)
    : BasePrintTemplate(configuration, std::move(attrConfiguration_))
    , param(param_)
{
}

QString OrderPrintTemplate::createCashierOrderTemplate() const
{
    QString t;
    // Only a first guess at the size to save reallocations; longer receipts grow the string as
    // usual.
    t.reserve(2048);
    appendHead(t);
    appendGoods(t);
    appendAmounts(t);
    appendMemberAndFooter(t);
    t += printStyleHandler.newLine(2);
    return t;
}

// Header advertisement, shop name and where the order came from.
void OrderPrintTemplate::appendHead(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;

    appendShopHead(t, p, ShopHead::AdThenLargeName);

    // Order head: where the order came from and how to find it.
    if (p.orderSource && (isPresent(p.deskNumber) || isPresent(p.number) || isPresent(p.takeMealsNumber))) {
        t += s.createDividerSingleDashedLine();
        if (p.dinnerType) {
            // Only kind 0 gets the first caption; every other kind that is set reads as
            // "str_dabao".
            const QString dinner = *p.dinnerType == 0 ? Messages::text("str_tangshi") : Messages::text("str_dabao");
            t += s.createJustifiedTextLine(QStringLiteral("#")
                                               + TemplateCommonHandler::buildOrderSourceString(p.orderSource),
                                           QStringLiteral("-") + dinner);
        }
        // Prints one code in the medium font and goes back to normal, so the number of diners
        // after the table keeps the normal size. An absent code adds nothing.
        const auto headLine = [&](const char* caption, const std::optional<QString>& value) {
            if (!isPresent(value))
                return;
            t += s.textFontMedium();
            t += s.createTextLine(Messages::text(caption) + QStringLiteral(" ") + *value);
            t += s.textFontNormal();
        };
        headLine("str_zhuotai8", p.deskNumber);
        // The number of diners belongs to a table, so without a table it is left out even when the
        // switch is on and the number is known.
        if (on(SaleTicketAttr::TYPE_PEOPLE_NUMBER) && isPresent(p.deskNumber) && isPresent(p.peopleNumber))
            t += s.createJustifiedTextLine(Messages::text("str_jiucanrenshu2"), p.peopleNumber);
        headLine("str_haomapai8", p.number);
        headLine("str_qucanhao8", p.takeMealsNumber);
    }
}

void OrderPrintTemplate::appendGoods(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    // The switch covers the whole section, dividers included. With it on, the column titles and
    // dividers are printed even if the order has no goods.
    if (on(SaleTicketAttr::TYPE_GOODS_INFO)) {
        t += s.createDividerDoubleDashedLine();
        t += s.createGoodsListTitleLine();
        t += s.createDividerSingleDashedLine();
        if (p.goodsBeans) {
            for (const auto& g : *p.goodsBeans) {
                // Missing fields become empty text, so an incomplete dish still gets its line. The
                // lines below it add details only where the dish has them.
                t += s.createGoodsInfoLine(g.goodsName.value_or(QString()), g.number.value_or(QString()),
                                           g.price.value_or(QString()), g.totalAmount.value_or(QString()));
                if (isPresent(g.taste))
                    t += s.createTextLine(punctuation::captioned(Messages::text("str_beizhuu"), *g.taste));
                if (g.chargingData)
                    t += s.createTextLine(g.chargingData->goodsName.value_or(QString()));
                if (isPresent(g.practice))
                    t += s.createTextLine(Messages::text("str_print_ticket_practice_hint") + punctuation::colon()
                                          + *g.practice);
                if (isPresent(g.taxesInfo))
                    t += s.createTextLine(Messages::text("str_print_ticket_tax_hint") + punctuation::colon()
                                          + *g.taxesInfo);
            }
        }
        t += s.createDividerDoubleDashedLine();
    }
}

// Order number, times and the amounts of the payment.
void OrderPrintTemplate::appendAmounts(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    // Two rules alternate in this method. A line behind a switch is printed whenever the switch is
    // on, even if its value is missing; a line behind isPresent has no switch and appears only
    // with a value. A new line should follow the rule that fits it.
    if (on(SaleTicketAttr::TYPE_ORDER_NO))
        t += s.createJustifiedTextLine(Messages::text("str_dingdanhao0"), p.orderNo);
    if (on(SaleTicketAttr::TYPE_SETTLE_TIME))
        t += s.createJustifiedTextLine(Messages::text("str_jiesuanshijian0"), p.settleDate);
    if (on(SaleTicketAttr::TYPE_SETTLE_TYPE))
        t += s.createJustifiedTextLine(Messages::text("str_jiesuanfangshi8"), p.settleType);
    if (isPresent(p.payStatus))
        t += s.createJustifiedTextLine(Messages::text("str_dingdanzhuangtai"), p.payStatus);
    if (isPresent(p.orderType))
        t += s.createJustifiedTextLine(Messages::text("str_dingdanleixing0"), p.orderType);
    // This divider and the last one do not depend on any switch, so they frame the amounts even
    // when most lines are off.
    t += s.createDividerSingleDashedLine();

    if (on(SaleTicketAttr::TYPE_YINGSHOU_AMOUNT))
        t += s.createJustifiedTextLine(Messages::text("str_yingshoujine8"), p.shouldReceiveAmount);
    if (isPresent(p.taxAmount))
        t += s.createJustifiedTextLine(Messages::text("str_print_tax_amount_with_colon"), p.taxAmount);
    // Each tax gets its own line, in list order, besides the total above; an order can have either
    // one without the other.
    if (p.taxList) {
        for (const TaxBean& tax : *p.taxList)
            t += s.createJustifiedTextLine(IncludedTaxes::labelOf(tax), NumberUtil::money(tax.rateAmount));
    }
    if (isPresent(p.commission))
        t += s.createJustifiedTextLine(punctuation::colonAfter(Messages::text("str_order_fees_amount")), p.commission);
    if (isPresent(p.packAmount))
        t += s.createJustifiedTextLine(Messages::text("str_dabaofei8"), p.packAmount);
    if (on(SaleTicketAttr::TYPE_YOUHUI_AMOUNT))
        t += s.createJustifiedTextLine(Messages::text("str_youhuizongji8"), p.preferentialAmount);
    if (on(SaleTicketAttr::TYPE_SHISHOU_AMOUNT)) {
        // The amount received is set in the medium font to stand out; without the reset the lines
        // after it would be enlarged too.
        t += s.textFontMedium();
        t += s.createJustifiedTextLine(Messages::text("str_shishoujine8"), p.actualReceiveAmount);
        t += s.textFontNormal();
    }
    if (on(SaleTicketAttr::TYPE_SHOUKUAN_AMOUNT))
        t += s.createJustifiedTextLine(Messages::text("str_shoukuanjine8"), p.recevieAmount);
    if (on(SaleTicketAttr::TYPE_ZHAOLING_AMOUNT))
        t += s.createJustifiedTextLine(Messages::text("str_zhaolingjine8"), p.changeAmount);
    t += s.createDividerSingleDashedLine();
}

// Member figures, sign-bill person, remark and the footer advertisement.
void OrderPrintTemplate::appendMemberAndFooter(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    appendMember(t);
    // The divider is inside the condition, here and for the remark, so a part that is left out
    // does not leave two dividers in a row.
    if (on(SaleTicketAttr::TYPE_SIGN_BILL_PERSON) && isPresent(p.signBillPerson)) {
        t += s.createJustifiedTextLine(Messages::text("str_qiandanren8"), p.signBillPerson);
        t += s.createDividerSingleDashedLine();
    }
    if (isPresent(p.orderRemark)) {
        t += s.createTextLine(punctuation::captioned(Messages::text("str_beizhuxinxi"), *p.orderRemark));
        t += s.createDividerSingleDashedLine();
    }
    appendFooterAd(t, p);
}

void OrderPrintTemplate::appendMember(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    // The phone number decides whether the order has a member at all: without it the points,
    // balances and closing divider are skipped, whatever the switches say.
    if (!isPresent(p.memberPhone))
        return;
    // Turning this switch off hides only the phone line; the figures below still follow their own
    // switches. The number is passed through formatPhoneNumber and not printed as stored.
    if (on(SaleTicketAttr::TYPE_MEMBER_PHONE))
        t += s.createJustifiedTextLine(Messages::text("str_huiyaunshouji8"),
                                       TemplateCommonHandler::formatPhoneNumber(*p.memberPhone));
    // The points gained and deducted are printed on their switch alone, unlike the two balances
    // further down, which also need a value.
    if (on(SaleTicketAttr::TYPE_GET_POINT))
        t += s.createJustifiedTextLine(Messages::text("str_huoqujifen8"), p.memberGetPoint);
    if (on(SaleTicketAttr::TYPE_DEDUCITON_POINT))
        t += s.createJustifiedTextLine(Messages::text("str_jifendikou8"), p.memberDeductionPoint);
    // A balance the order does not carry is left out rather than printed as nothing left.
    if (on(SaleTicketAttr::TYPE_POINT_BALANCE) && p.memberPointBalance)
        t += s.createJustifiedTextLine(Messages::text("str_jifenyue8"), p.memberPointBalance);
    if (on(SaleTicketAttr::TYPE_STROE_VALUE_BALANCE) && p.memberStoreValueBalance)
        t += s.createJustifiedTextLine(Messages::text("str_chuzhiyue8"), p.memberStoreValueBalance);
    t += s.createDividerSingleDashedLine();
}
