/*
 * Gives the goods line's text form through the shared record printer.
 */
#include "routes/common/database/hangorder/entity/HangOrderGoodsEntity.h"

std::string HangOrderGoodsEntity::toString() const
{
    return store::recordToString(*this, "HangOrderGoodsEntity");
}
