#pragma once
// Enumerations travel in JSON by the name of their value. An enumeration takes part by
// specialising EnumNames, most easily through the macro:
//
//   enum class OrderType { retail, restaurant };
//   KORVANE_ENUM_NAMES(OrderType, {OrderType::retail, "retail"}, {OrderType::restaurant, "restaurant"})
//
// The macro must be used at global scope.
#include <optional>
#include <string_view>
#include <utility>

template <class E>
struct EnumNames; // specialise with: static constexpr std::pair<E, const char*> items[] = {...};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    EnumNames<E>::items;
};

#define KORVANE_ENUM_NAMES(E, ...)                                                                                     \
    template <>                                                                                                        \
    struct EnumNames<E> {                                                                                              \
        static constexpr std::pair<E, const char*> items[] = {__VA_ARGS__};                                            \
    };

// The name of a value; an empty text for a value that has none.
template <NamedEnum E>
constexpr const char* enumName(E value)
{
    for (const auto& [v, n] : EnumNames<E>::items)
        if (v == value)
            return n;
    return "";
}

// The value of a name (exact spelling); none for an unknown name.
template <NamedEnum E>
constexpr std::optional<E> enumFromName(std::string_view name)
{
    for (const auto& [v, n] : EnumNames<E>::items)
        if (name == n)
            return v;
    return std::nullopt;
}
