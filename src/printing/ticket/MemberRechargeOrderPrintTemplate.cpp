#include "printing/ticket/MemberRechargeOrderPrintTemplate.h"

#include "languagepack/Messages.h"
#include "printing/ticket/AdContentPrintHandler.h"
#include "printing/ticket/PrintTemplates.h"

MemberRechargeOrderPrintTemplate::MemberRechargeOrderPrintTemplate(
    const TicketPrinterConfiguration& configuration, const MemberRechargeTicketPrintParam& param_,
    std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration_)
    : param(param_)
    , printStyleHandler(configuration.ticketPaperWidth)
    , attrConfiguration(attrConfiguration_ ? std::move(attrConfiguration_)
                                           : std::shared_ptr<const TicketTemplateConfigurationService>(
                                               TicketTemplateConfigurationService::current()))
{
}

void MemberRechargeOrderPrintTemplate::install()
{
    PrintTemplates::memberRecharge()
        = [](const TicketPrinterConfiguration& c, const MemberRechargeTicketPrintParam& p) {
              return MemberRechargeOrderPrintTemplate(c, p).createTemplate();
          };
}

bool MemberRechargeOrderPrintTemplate::on(SaleTicketAttr attr) const
{
    return attrConfiguration && attrConfiguration->checkSaleTicketPrint(attr);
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

    t += s.newLine(1);
    // The shop name comes before the header advertisement on this ticket.
    if (on(A::TYPE_SHOP_NAME)) {
        t += s.createCenterTextLine(p.shopName);
        t += s.newLine(1);
    }
    if (on(A::TYPE_HEADER_AD)) {
        AdContentPrintHandler::printAdContent(t, s, p.headerAdContent);
        t += s.newLine(1);
    }
    if (on(A::TYPE_ORDER_NO))
        line("str_dingdanhao0", p.orderNo);
    if (on(A::TYPE_SETTLE_TIME))
        line("str_jiesuanshijian0", p.settleDate);
    line("str_dingdanleixing0", Messages::text(QStringLiteral("str_huiyuanchongzhi")));
    line("str_huiyaunshouji8", p.memberPhone);
    line("str_chongzhijine8", p.rechargeAmount);
    if (on(A::TYPE_MEMBER_RECHARGE_GIVE_AMOUNT))
        line("str_zengsongjine8", p.giveAmount);
    line("str_chuzhizonge8", p.storedValueTatalAmount);
    if (on(A::TYPE_FOOTER_AD)) {
        t += s.newLine(1);
        AdContentPrintHandler::printAdContent(t, s, p.footerAdContent);
        t += s.newLine(1);
    }
    t += s.newLine(2);
    return t;
}
