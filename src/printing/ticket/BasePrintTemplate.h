#pragma once
// What every ticket template shares: the paper width's style, the shop's line switches, the
// shop head and the footer advertisement, and putting the template into its PrintTemplates slot.
#include "models/print/TicketPrintBaseParam.h"
#include "models/print/TicketPrinterConfiguration.h"
#include "printing/ticket/PrintStyleHandler.h"
#include "printing/ticket/PrintTemplates.h"
#include "printing/ticket/TicketTemplateConfigurationService.h"

#include <memory>

class BasePrintTemplate {
protected:
    // Without a service the shop's current one is used; with none every gated line is off.
    BasePrintTemplate(const TicketPrinterConfiguration& configuration,
                      std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration);
    // A ticket without the shop's switches.
    explicit BasePrintTemplate(const TicketPrinterConfiguration& configuration);
    ~BasePrintTemplate() = default;

    bool on(SaleTicketAttr attr) const;
    bool on(HandOverTicketAttr attr) const;

    // How a ticket opens: the sale and table tickets put the header advertisement over the shop
    // name in the larger font, the refund and recharge receipts the name first, the hand-over
    // ticket the name alone under its own switch.
    enum class ShopHead { AdThenLargeName, NameThenAd, HandOverName };
    // A blank line, then the shop name and the header advertisement where switched on.
    void appendShopHead(QString& t, const TicketPrintBaseParam& param, ShopHead head) const;
    // The footer advertisement between blank lines, where switched on.
    void appendFooterAd(QString& t, const TicketPrintBaseParam& param) const;

    // Puts `(Template(configuration, param).*create)()` into a PrintTemplates slot.
    template <class Template, auto create, class Param>
    static void installInto(PrintTemplates::Builder<Param>& slot)
    {
        slot = [](const TicketPrinterConfiguration& configuration, const Param& param) {
            return (Template(configuration, param).*create)();
        };
    }

    PrintStyleHandler printStyleHandler;
    std::shared_ptr<const TicketTemplateConfigurationService> attrConfiguration;
};

// A text field is present when it is set and not empty.
inline bool isPresent(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}
