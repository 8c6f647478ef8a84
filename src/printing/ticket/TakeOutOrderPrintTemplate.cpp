/*
 * Builds the receipt text of an online order by appending sections to one string in print order:
 * shop head, order head, goods, amounts, member block, remark and footer. The goods and member
 * sections are inherited, while the order head, serving lines and amounts are written here. The
 * send type steers two separate places, the serving lines and the delivery fee, so a new type has
 * to be considered in both. Medium font is switched on around single lines and back to normal
 * right after them.
 */
#include "printing/ticket/TakeOutOrderPrintTemplate.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "printing/ticket/AdContentPrintHandler.h"

namespace {

// Replaces just a null amount, so that the line reads 0.00 instead of being blank; an amount that
// is an empty string is passed on as it is.
QString takeOutAmountOrZero(const std::optional<QString>& amount)
{
    return amount.value_or(QStringLiteral("0.00"));
}

} // namespace

void TakeOutOrderPrintTemplate::install()
{
    // TakeOutOrderTicketPrinterService::createTemplate builds from this slot, so the installation
    // has to come before the first online-order receipt.
    installInto<TakeOutOrderPrintTemplate, &TakeOutOrderPrintTemplate::createCashierOrderTemplate>(
        PrintTemplates::takeOut());
}

QString TakeOutOrderPrintTemplate::createCashierOrderTemplate() const
{
    const PrintStyleHandler& s = printStyleHandler;
    QString t;
    t.reserve(2048);
    appendShopHead(t, param, ShopHead::AdThenLargeName);
    appendOrderHead(t);
    appendGoods(t);
    appendAmounts(t);
    appendMember(t);
    // The divider belongs to the remark: an order without one adds neither line.
    if (isPresent(param.orderRemark)) {
        t += s.createTextLine(punctuation::captioned(Messages::text("str_beizhuxinxi"), *param.orderRemark));
        t += s.createDividerSingleDashedLine();
    }
    appendFooterAd(t, param);
    t += s.newLine(2);
    return t;
}

// Where the order came from, its table or meal code, and how and when it is served.
void TakeOutOrderPrintTemplate::appendOrderHead(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    // Needs a source and at least one of table number and meal code. The test covers the serving
    // lines too, because appendServing is called from the end of this method.
    if (!p.orderSource || !(isPresent(p.deskNumber) || isPresent(p.takeMealsNumber)))
        return;
    t += s.createDividerSingleDashedLine();
    if (p.sendType)
        t += s.createJustifiedTextLine(QStringLiteral("#")
                                           + TemplateCommonHandler::buildOrderSourceString(p.orderSource),
                                       QStringLiteral("-") + TemplateCommonHandler::buildSendTypeString(p.sendType));
    // Prints one caption and value in medium font and restores the normal font. An absent value
    // adds nothing, not even the font switches; an order with both numbers gets both lines.
    const auto headLine = [&](const char* caption, const std::optional<QString>& value) {
        if (!isPresent(value))
            return;
        t += s.textFontMedium();
        t += s.createTextLine(Messages::text(caption) + punctuation::colon() + *value);
        t += s.textFontNormal();
    };
    headLine("str_take_out_order_info_desk_number", p.deskNumber);
    headLine("str_take_out_order_info_meal_code", p.takeMealsNumber);
    appendServing(t);
}

void TakeOutOrderPrintTemplate::appendServing(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    if (!p.sendType)
        return;
    // Type 0 prints its time, receiver and address lines even when the values are missing, which
    // then leaves them blank. Types 1, 2 and 3 print a single time line, and just when there is a
    // time. An unknown type prints nothing.
    switch (*p.sendType) {
    case 0:
        t += s.createTextLine(Messages::text("str_take_out_order_delivery_time") + punctuation::colon()
                              + p.pickUpDate.value_or(QString()));
        t += s.createTextLine(Messages::join(p.receiverName.value_or(QString()), p.receiverPhone.value_or(QString())));
        t += s.createTextLine(p.receiverAddress.value_or(QString()));
        break;
    case 1:
        if (isPresent(p.pickUpDate))
            t += s.createTextLine(Messages::text("str_take_out_order_ticket_pick_up_time") + QStringLiteral(" ")
                                  + *p.pickUpDate);
        break;
    case 2:
    case 3:
        // Trimming the colon drops any space the language's punctuation carries, so exactly one
        // space stands before the time.
        if (isPresent(p.pickUpDate))
            t += s.createTextLine(Messages::text("str_take_out_order_take_meal_time") + punctuation::colon().trimmed()
                                  + QLatin1Char(' ') + *p.pickUpDate);
        break;
    default: break;
    }
}

// Order number, times and the amounts; the delivery fee only for deliveries.
void TakeOutOrderPrintTemplate::appendAmounts(QString& t) const
{
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    if (on(SaleTicketAttr::TYPE_ORDER_NO))
        t += s.createJustifiedTextLine(Messages::text("str_dingdanhao0"), p.orderNo);
    if (on(SaleTicketAttr::TYPE_SETTLE_TIME))
        t += s.createJustifiedTextLine(Messages::text("str_chuangjianshijian8"), p.settleDate);
    if (on(SaleTicketAttr::TYPE_SETTLE_TYPE))
        t += s.createJustifiedTextLine(Messages::text("str_zhifufangshi8"), p.settleType);
    t += s.createDividerSingleDashedLine();

    if (on(SaleTicketAttr::TYPE_YINGSHOU_AMOUNT))
        t += s.createJustifiedTextLine(Messages::text("str_yingshoujine8"), takeOutAmountOrZero(p.shouldReceiveAmount));
    // The tax has no switch of its own here: its presence alone decides.
    if (isPresent(p.taxAmount))
        t += s.createJustifiedTextLine(Messages::text("str_print_tax_amount_with_colon"), p.taxAmount);
    // A null send type compares unequal to 0 and prints no fee. For type 0 the line is printed
    // even without an amount, as 0.00.
    if (p.sendType == 0)
        t += s.createJustifiedTextLine(Messages::text("str_peisongfei8"), takeOutAmountOrZero(p.sendAmount));
    if (on(SaleTicketAttr::TYPE_YOUHUI_AMOUNT))
        t += s.createJustifiedTextLine(Messages::text("str_youhuizongji8"), takeOutAmountOrZero(p.preferentialAmount));
    // The amount received stands out in medium font; the return to normal keeps the divider and
    // the sections after it in the usual size.
    if (on(SaleTicketAttr::TYPE_SHISHOU_AMOUNT)) {
        t += s.textFontMedium();
        t += s.createJustifiedTextLine(Messages::text("str_shishoujine8"), takeOutAmountOrZero(p.actualReceiveAmount));
        t += s.textFontNormal();
    }
    t += s.createDividerSingleDashedLine();
}
