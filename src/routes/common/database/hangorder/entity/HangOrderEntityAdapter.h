#pragma once
// Record converter of HangOrderEntity (type id 1).
#include "routes/common/database/TypeAdapter.h"
#include "routes/common/database/hangorder/entity/HangOrderEntity.h"

class HangOrderEntityAdapter : public store::TypeAdapter<HangOrderEntity> { };
