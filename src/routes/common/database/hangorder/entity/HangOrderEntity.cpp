/*
 * Gives the parked order's text form through the shared record printer.
 */
#include "routes/common/database/hangorder/entity/HangOrderEntity.h"

std::string HangOrderEntity::toString() const
{
    return store::recordToString(*this, "HangOrderEntity");
}
