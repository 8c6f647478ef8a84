/*
 * Builds the hand-over ticket as one string from top to bottom: head, sales, recharges, payments,
 * returns, times cards and shift times, with blank lines between the groups. Most lines pass
 * through one local helper that ties a shop switch to a caption and a value. install() registers
 * the template, after which PrintTemplates can build it from a configuration and the print data.
 */
#include "printing/ticket/HandOverPrintTemplate.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"

// The print data is held by reference and must outlive the template. The builder made by
// installInto() meets this by constructing the template and calling createTemplate() in one
// expression.
HandOverPrintTemplate::HandOverPrintTemplate(
    const TicketPrinterConfiguration& configuration, const HandOverTicketPrintParam& param_,
    std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration_)
    : BasePrintTemplate(configuration, std::move(attrConfiguration_))
    , param(param_)
{
}

void HandOverPrintTemplate::install()
{
    // The registered builder creates a fresh template for each ticket and passes no service, so
    // the choice of the shop's current one is made anew each time.
    installInto<HandOverPrintTemplate, &HandOverPrintTemplate::createTemplate>(PrintTemplates::handOver());
}

QString HandOverPrintTemplate::createTemplate() const
{
    using A = HandOverTicketAttr;
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    QString t;
    t.reserve(2048);
    // The switch alone decides whether a line appears. A missing value is handed on to the style
    // handler and does not drop the line.
    const auto line = [&](A attr, const char* caption, const std::optional<QString>& value) {
        if (on(attr))
            t += s.createJustifiedTextLine(Messages::text(caption), value);
    };

    appendShopHead(t, p, ShopHead::HandOverName);
    line(A::TYPE_CASHIER, "str_shouyinyuan", p.cashierName);
    line(A::TYPE_RESERVE_AMOUNT, "str_beiyongjin0", p.reserveAmount);
    // Shares the switch of the reserve amount above. It is written out because its caption needs a
    // colon added, which the helper does not do.
    if (on(A::TYPE_RESERVE_AMOUNT))
        t += s.createJustifiedTextLine(punctuation::colonAfter(Messages::text("str_hand_over_amount")),
                                       p.handoverAmount);
    line(A::TYPE_ORDER_NUMBER, "str_xiaoshoudanshu0", p.orderNumber);
    line(A::TYPE_ORDER_TOTAL_AMOUNT, "str_xiaoshouyingshu0", p.orderTotalAmount);
    line(A::TYPE_YOUHUI_AMOUNT, "str_youhuijine0", p.preferentialAmount);
    line(A::TYPE_SHISHOU_AMOUNT, "str_xiaoshoushishou0", p.realReceiveAmount);
    // The blank lines between groups stand outside the switches, so a group that is switched off
    // completely still leaves its blank line.
    t += s.newLine(1);

    line(A::TYPE_MEMBER_RECHARGE_ORDER_COUNT, "str_chongzhidanshu0", p.rechargeCount);
    line(A::TYPE_MEMBER_RECHARGE_AMOUNT, "str_chongzhijine0", p.rechargeTotalAmount);
    line(A::TYPE_MEMBER_RECHARGE_GIVE_AMOUNT, "str_zengsongjine0", p.rechargeGiveAmount);
    // The paid and discount amounts hang on the same switch as the recharge total, so these three
    // lines come and go together.
    line(A::TYPE_MEMBER_RECHARGE_AMOUNT, "str_chongzhishishou0", p.rechargeAmount);
    line(A::TYPE_MEMBER_RECHARGE_AMOUNT, "str_chongzhiyouhui0", p.rechargePreferentialAmount);
    t += s.newLine(1);

    const QString zero = QStringLiteral("0.00");
    line(A::TYPE_CASH_PAY_AMOUNT, "str_xianjinzhifu0", p.cashPayAmount);
    line(A::TYPE_STORE_VALUE_PAY_AMOUNT, "str_cuzhizhifu0", p.storedValuePayAmount);
    line(A::TYPE_SIGN_BILL_PAY_AMOUNT, "str_qiandanjine0", p.signBillPayAmount);
    line(A::TYPE_CARD_PAY_AMOUNT, "str_shuakazhifu0", p.cardPayAmount);
    // WeChat and Alipay share the mobile payment switch. A missing amount prints as 0.00 here,
    // while the payment lines above pass it on unset.
    line(A::TYPE_MOBILE_PAY_AMOUNT, "str_sjzfwx0", p.phoneWeChatPayAmount.value_or(zero));
    line(A::TYPE_MOBILE_PAY_AMOUNT, "str_sjzfzfb0", p.phoneAliPayAmount.value_or(zero));
    t += s.newLine(1);

    line(A::TYPE_RETURN_GOODS_COUNT, "str_tuihuodanshu0", p.returnOrderNumber);
    line(A::TYPE_RETURN_GOODS_AMOUNT, "str_tuhuojine0", p.returnOrderTotalAmount);
    t += s.newLine(1);

    // The times-card lines have no switch of their own.
    t += s.createJustifiedTextLine(Messages::text("str_ckgmje0"), p.timesCardBuyAmount);
    t += s.createJustifiedTextLine(Messages::text("str_ckgmzs0"), p.timesCardNumber);
    t += s.createJustifiedTextLine(Messages::text("str_ckyhje0"), p.timesCardPreferentialAmount);
    t += s.createJustifiedTextLine(Messages::text("str_ckssje0"), p.timesCardPaidAmount);
    t += s.newLine(1);

    line(A::TYPE_START_WORK_TIME, "str_shangbanshijian0", p.goToWorkTime);
    line(A::TYPE_HAND_OVER_TIME, "str_jaojiebanshijian0", p.handOverTime);
    // This trailing space comes on top of the four line feeds that printOn() sends before the cut.
    t += s.newLine(1);
    t += s.newLine(2);
    return t;
}
