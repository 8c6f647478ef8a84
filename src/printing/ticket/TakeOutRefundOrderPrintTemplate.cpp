#include "printing/ticket/TakeOutRefundOrderPrintTemplate.h"

#include "languagepack/Messages.h"

void TakeOutRefundOrderPrintTemplate::install()
{
    installInto<TakeOutRefundOrderPrintTemplate, &TakeOutRefundOrderPrintTemplate::createTemplate>(
        PrintTemplates::takeOutRefund());
}

std::pair<QString, QString> TakeOutRefundOrderPrintTemplate::orderTypeLine() const
{
    return {Messages::text("str_xiaopiaoleixin"), Messages::text("str_tuikuan")};
}

void TakeOutRefundOrderPrintTemplate::appendGoodsDetails(QString&, const TicketPrintGoodsInfoBean&) const
{
    // Online-order refunds list the goods lines only.
}

void TakeOutRefundOrderPrintTemplate::appendCharges(QString& t) const
{
    // Printed always: an order without a delivery fee shows the caption with nothing beside it.
    t += printStyleHandler.createJustifiedTextLine(Messages::text("str_peisongfei8"), param.sendAmount);
}
