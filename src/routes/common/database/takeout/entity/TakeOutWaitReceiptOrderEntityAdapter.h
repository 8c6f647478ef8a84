#pragma once
// Record converter of TakeOutWaitReceiptOrderEntity (type id 4).
#include "routes/common/database/TypeAdapter.h"
#include "routes/common/database/takeout/entity/TakeOutWaitReceiptOrderEntity.h"

class TakeOutWaitReceiptOrderEntityAdapter : public store::TypeAdapter<TakeOutWaitReceiptOrderEntity> { };
