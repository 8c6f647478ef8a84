#pragma once
// A list of records kept as JSON text inside another record (a line's practices, its add-ons),
// read back by the kit's rules. Text that is not JSON fails with the key "(text)".
#include "models/RecordKit.h"
#include "utils/JsonText.h"

#include <nlohmann/json.hpp>

template <class T>
std::optional<std::vector<T>> listFromText(const QString& text, ReadError* err = nullptr)
{
    const std::optional<Json> json = rk::parse(text);
    if (!json) {
        if (err) {
            err->key = "(text)";
            err->reason = "not JSON";
        }
        return std::nullopt;
    }
    return listFromJson<T>(*json, err);
}
