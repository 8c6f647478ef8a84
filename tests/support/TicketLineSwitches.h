#pragma once
// The shop's ticket line switches as a test wants them, without the back office's templates.
#include "printing/ticket/TicketTemplateConfigurationService.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The shop's ticket switches with just these attribute ids on.
inline std::shared_ptr<TicketTemplateConfigurationService> attributesOn(const std::vector<int>& ids)
{
    auto service = std::make_shared<TicketTemplateConfigurationService>();
    Json attrs = Json::array();
    std::string detail;
    for (int id : ids) {
        attrs.push_back({{"id", id}, {"type", 3}, {"status", 1}});
        detail += std::to_string(id) + ",";
    }
    service->setTemplates(Json::array({{{"type", 3}, {"detail", detail}}}));
    service->setAttributes(attrs);
    service->merge();
    return service;
}
