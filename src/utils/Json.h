#pragma once
// The one JSON type of the program: keeps key order and tells 3 from 3.0.
// Light on purpose: include <nlohmann/json.hpp> where values are built or read.
#include <nlohmann/json_fwd.hpp>

using Json = nlohmann::ordered_json;
