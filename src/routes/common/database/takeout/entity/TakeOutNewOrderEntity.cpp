/*
 * Renders the record as text through the shared record printer.
 */
#include "routes/common/database/takeout/entity/TakeOutNewOrderEntity.h"

std::string TakeOutNewOrderEntity::toString() const
{
    return store::recordToString(*this, "TakeOutNewOrderEntity");
}
