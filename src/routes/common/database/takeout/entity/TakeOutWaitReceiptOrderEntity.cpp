/*
 * Renders the record as text, labelled without the type's TakeOut prefix.
 */
#include "routes/common/database/takeout/entity/TakeOutWaitReceiptOrderEntity.h"

std::string TakeOutWaitReceiptOrderEntity::toString() const
{
    return store::recordToString(*this, "WaitReceiptOrderEntity");
}
