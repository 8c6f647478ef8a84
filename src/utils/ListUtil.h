#pragma once
// Emptiness of a list that may be absent (std::optional or a pointer).
#include <optional>

class ListUtil {
public:
    template <class L>
    static bool isEmpty(const L& list)
    {
        return list.empty();
    }
    template <class L>
    static bool isEmpty(const std::optional<L>& list)
    {
        return !list || list->empty();
    }
    template <class L>
    static bool isEmpty(L* list)
    {
        return !list || list->empty();
    }

    template <class L>
    static bool isNotEmpty(const L& list)
    {
        return !isEmpty(list);
    }
};
