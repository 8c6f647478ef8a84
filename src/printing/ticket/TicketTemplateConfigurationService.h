#pragma once
// The shop's ticket layout from the server: which lines are on, and the header and
// footer advertisement texts. Without a sale-ticket template (none set up, or the list not
// read yet) every sale line is on; a hand-over line is off until the query has succeeded.
#include "models/print/TicketAttrBean.h"
#include "models/print/TicketTemplateConfigBean.h"
#include "printing/ticket/TicketAttrs.h"

#include <QCoroTask>

#include <memory>

class TicketTemplateConfigurationService {
public:
    TicketTemplateConfigurationService() = default;

    // The service the templates read. The shop's global controller creates it at login
    // and installs it here; none before that (every gated line is then off).
    static std::shared_ptr<TicketTemplateConfigurationService> current();
    static void setCurrent(std::shared_ptr<TicketTemplateConfigurationService> service);

    // Fetches the templates, then the attributes, then merges them. Never fails; each
    // failed request is logged and toasted.
    QCoro::Task<> doQuery();

    bool checkSaleTicketPrint(SaleTicketAttr attr) const;
    bool checkHandOverTicketPrint(HandOverTicketAttr attr) const;
    QString getTopAdText() const;
    QString getBottomAdText() const;

    // The steps of doQuery, each on the data of one answer.
    bool setTemplates(const Json& data);
    bool setAttributes(const Json& data);
    void merge();

    const std::vector<TicketTemplateConfigBean>& templates() const { return _templates; }
    const std::vector<TicketAttrBean>& attributes() const { return _attributes; }

private:
    bool isOn(qint64 attributeId) const;
    const TicketTemplateConfigBean* saleTemplate() const;

    std::vector<TicketTemplateConfigBean> _templates;
    std::vector<TicketAttrBean> _attributes;
};
