/*
 * Chooses the emptiness rule at compile time from the argument's static type, so each call
 * compiles down to one branch. Optionals are unwrapped and their content tested again; a QVariant
 * is tested at run time by isEmptyVariant. Types without a rule of their own, such as numbers, are
 * never empty.
 */
#pragma once
// Emptiness of any value: true only for null and for an empty list. An empty text or
// map is not empty here.
#include "utils/Json.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <type_traits>
#include <vector>

class ObjectUtil {
public:
    template <class T>
    static bool isEmpty(const T& value)
    {
        if constexpr (std::is_pointer_v<T>) {
            // The target is not looked at: a pointer to an empty list is not empty.
            return value == nullptr;
        } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return true;
        } else if constexpr (IsOptional<T>::value) {
            // An optional holding an empty list is empty; one holding 0 is not.
            return !value || isEmpty(*value);
        } else if constexpr (IsList<T>::value) {
            return value.empty();
        } else if constexpr (std::is_same_v<T, QVariant>) {
            return isEmptyVariant(value);
        } else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, nlohmann::json>) {
            return value.is_null() || (value.is_array() && value.empty());
        } else {
            return false;
        }
    }

    template <class T>
    static bool isNotEmpty(const T& value)
    {
        return !isEmpty(value);
    }

private:
    template <class T>
    struct IsOptional : std::false_type {
    };
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {
    };
    template <class T>
    struct IsList : std::false_type {
    };
    // QStringList is QList<QString> in Qt 6, so it matches here too.
    template <class T>
    struct IsList<QList<T>> : std::true_type {
    };
    template <class T, class A>
    struct IsList<std::vector<T, A>> : std::true_type {
    };

    static bool isEmptyVariant(const QVariant& value);
};
