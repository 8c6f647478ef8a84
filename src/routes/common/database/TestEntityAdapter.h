#pragma once
// Record converter of TestEntity (type id 3).
#include "routes/common/database/TypeAdapter.h"
#include "routes/common/database/TestEntity.h"

class TestEntityAdapter : public store::TypeAdapter<TestEntity> { };
