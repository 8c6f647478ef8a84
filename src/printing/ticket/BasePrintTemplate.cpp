/*
 * Supplies the parts that ticket templates share: the shop head and the footer advertisement,
 * appended to the caller's text. The on overloads ask the attribute configuration whether a part
 * is to be printed, and the append methods build their blocks from those answers using the style
 * for the paper width.
 */
#include "printing/ticket/BasePrintTemplate.h"

#include "printing/ticket/AdContentPrintHandler.h"

// A null configuration is replaced by the current one, so callers may pass none.
BasePrintTemplate::BasePrintTemplate(const TicketPrinterConfiguration& configuration,
                                     std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration_)
    : printStyleHandler(configuration.ticketPaperWidth)
    , attrConfiguration(attrConfiguration_ ? std::move(attrConfiguration_)
                                           : std::shared_ptr<const TicketTemplateConfigurationService>(
                                               TicketTemplateConfigurationService::current()))
{
}

// Sets no attribute configuration. While it is null both on overloads answer false, so the
// switched parts are left out.
BasePrintTemplate::BasePrintTemplate(const TicketPrinterConfiguration& configuration)
    : printStyleHandler(configuration.ticketPaperWidth)
{
}

bool BasePrintTemplate::on(SaleTicketAttr attr) const
{
    return attrConfiguration && attrConfiguration->checkSaleTicketPrint(attr);
}

bool BasePrintTemplate::on(HandOverTicketAttr attr) const
{
    return attrConfiguration && attrConfiguration->checkHandOverTicketPrint(attr);
}

void BasePrintTemplate::appendShopHead(QString& t, const TicketPrintBaseParam& p, ShopHead head) const
{
    const PrintStyleHandler& s = printStyleHandler;
    // With the switch on, the line feed is added even if the content yields no lines.
    const auto headerAdLines = [&] {
        if (on(SaleTicketAttr::TYPE_HEADER_AD)) {
            AdContentPrintHandler::printAdContent(t, s, p.headerAdContent);
            t += s.newLine(1);
        }
    };
    // Takes the answer as an argument because sale and hand-over tickets ask different attributes
    // for the shop name.
    const auto nameLine = [&](bool shown) {
        if (shown) {
            t += s.createCenterTextLine(p.shopName);
            t += s.newLine(1);
        }
    };

    // Comes before the choice of head, so it is added even when every part is switched off.
    t += s.newLine(1);
    switch (head) {
    case ShopHead::AdThenLargeName:
        headerAdLines();
        if (on(SaleTicketAttr::TYPE_SHOP_NAME)) {
            t += s.textFontMedium();
            t += s.createCenterTextLine(p.shopName);
            // Without the return to the normal font, the text after the name would stay in the
            // medium one.
            t += s.textFontNormal();
            t += s.newLine(1);
        }
        break;
    case ShopHead::NameThenAd:
        nameLine(on(SaleTicketAttr::TYPE_SHOP_NAME));
        headerAdLines();
        break;
    // The hand-over head carries no advertisement.
    case ShopHead::HandOverName: nameLine(on(HandOverTicketAttr::TYPE_SHOP_NAME)); break;
    }
}

void BasePrintTemplate::appendFooterAd(QString& t, const TicketPrintBaseParam& p) const
{
    const PrintStyleHandler& s = printStyleHandler;
    // Switched on, the block adds its line feeds before and after even when the advertisement is
    // empty; switched off, it adds nothing.
    if (on(SaleTicketAttr::TYPE_FOOTER_AD)) {
        t += s.newLine(1);
        AdContentPrintHandler::printAdContent(t, s, p.footerAdContent);
        t += s.newLine(1);
    }
}
