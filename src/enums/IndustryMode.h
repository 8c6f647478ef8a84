#pragma once
// Which cart an order comes from.
#include "enums/EnumNames.h"

enum class IndustryMode { retail, restaurant };

KORVANE_ENUM_NAMES(IndustryMode, {IndustryMode::retail, "retail"}, {IndustryMode::restaurant, "restaurant"})
