#include "printing/ticket/MemberRechargeOrderPrintTemplate.h"

#include "languagepack/Messages.h"
#include "languagepack/Punctuation.h"
#include "printing/ticket/AdContentPrintHandler.h"

MemberRechargeOrderPrintTemplate::MemberRechargeOrderPrintTemplate(
    const TicketPrinterConfiguration& configuration, const MemberRechargeTicketPrintParam& param_,
    std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration_)
    : BasePrintTemplate(configuration, std::move(attrConfiguration_))
    , param(param_)
{
}

void MemberRechargeOrderPrintTemplate::install()
{
    installInto<MemberRechargeOrderPrintTemplate, &MemberRechargeOrderPrintTemplate::createTemplate>(
        PrintTemplates::memberRecharge());
}

QString MemberRechargeOrderPrintTemplate::createTemplate() const
{
    using A = SaleTicketAttr;
    const PrintStyleHandler& s = printStyleHandler;
    const auto& p = param;
    QString t;
    t.reserve(1024);
    const auto line = [&](const char* caption, const std::optional<QString>& value) {
        t += s.createJustifiedTextLine(Messages::text(caption), value);
    };

    appendShopHead(t, p, ShopHead::NameThenAd);
    if (on(A::TYPE_ORDER_NO))
        line("str_dingdanhao0", p.orderNo);
    if (on(A::TYPE_SETTLE_TIME))
        line("str_jiesuanshijian0", p.settleDate);
    line("str_dingdanleixing0", Messages::text(QStringLiteral("str_huiyuanchongzhi")));
    // How the member paid in, as the sale receipt names it.
    if (on(A::TYPE_SETTLE_TYPE) && p.payTpye && !p.payTpye->isEmpty())
        line("str_jiesuanfangshi8", p.payTpye);
    // Masked as on the sale receipt: the slip may be left behind.
    line("str_huiyaunshouji8",
         p.memberPhone ? std::optional(TemplateCommonHandler::formatPhoneNumber(*p.memberPhone)) : std::nullopt);
    line("str_chongzhijine8", p.rechargeAmount);
    if (on(A::TYPE_MEMBER_RECHARGE_GIVE_AMOUNT))
        line("str_zengsongjine8", p.giveAmount);
    line("str_chuzhizonge8", p.storedValueTatalAmount);
    // The cash handed over and the change, apart from what went onto the card.
    if (on(A::TYPE_SHOUKUAN_AMOUNT) && isPresent(p.recevieAmount))
        line("str_shoukuanjine8", p.recevieAmount);
    if (on(A::TYPE_ZHAOLING_AMOUNT) && isPresent(p.changeAmount))
        line("str_zhaolingjine8", p.changeAmount);
    // A card's or wallet's payment: what it took, and the bank fee in it that the card never got.
    if (isPresent(p.paidAmount))
        line("str_shishouu", p.paidAmount);
    if (isPresent(p.commission))
        t += s.createJustifiedTextLine(punctuation::colonAfter(Messages::text("str_order_fees_amount")), p.commission);
    appendFooterAd(t, p);
    t += s.newLine(2);
    return t;
}
