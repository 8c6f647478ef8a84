/*
 * Gives the entity's text form through the shared record printer.
 */
#include "routes/common/database/TestEntity.h"

std::string TestEntity::toString() const
{
    return store::recordToString(*this, "TestEntity");
}
