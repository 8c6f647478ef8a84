#pragma once
// Record converter of TakeOutNewOrderEntity (type id 5).
#include "routes/common/database/TypeAdapter.h"
#include "routes/common/database/takeout/entity/TakeOutNewOrderEntity.h"

class TakeOutNewOrderEntityAdapter : public store::TypeAdapter<TakeOutNewOrderEntity> { };
