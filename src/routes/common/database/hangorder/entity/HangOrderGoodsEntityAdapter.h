#pragma once
// Record converter of HangOrderGoodsEntity (type id 2).
#include "routes/common/database/TypeAdapter.h"
#include "routes/common/database/hangorder/entity/HangOrderGoodsEntity.h"

class HangOrderGoodsEntityAdapter : public store::TypeAdapter<HangOrderGoodsEntity> { };
