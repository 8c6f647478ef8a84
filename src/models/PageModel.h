#pragma once
// The data of every paged list answer. Read from "totalSizes/totalPages/content", written as
// "total/pages/data"; the items stay undecoded until the caller reads them as its own record.
#include "models/RecordKit.h"

#include <nlohmann/json.hpp> // Json fields are held by value

struct PageModel {
    std::optional<qint64> totalSizes;
    std::optional<qint64> totalPages;
    // Empty when made; a read answer without "content" gives null.
    std::optional<std::vector<Json>> content = std::vector<Json>{};

    template <class V>
    void fields(V& v)
    {
        v(rk::Key{"totalSizes", "total"}, totalSizes);
        v(rk::Key{"totalPages", "pages"}, totalPages);
        v(rk::Key{"content", "data"}, content);
    }

    static std::optional<PageModel> fromJson(const Json& j, ReadError* err = nullptr)
    {
        return ::fromJson<PageModel>(j, err);
    }

    bool hasItems() const { return content && !content->empty(); }

    // The items read as T, in order; none when any item fails (its index is in err). A null
    // content gives an empty list.
    template <class T>
    std::optional<std::vector<T>> items(ReadError* err = nullptr) const
    {
        if (!content)
            return std::vector<T>{};
        std::vector<T> out;
        out.reserve(content->size());
        for (std::size_t i = 0; i < content->size(); ++i) {
            ReadError inner;
            auto item = ::fromJson<T>((*content)[i], &inner);
            if (!item) {
                if (err) {
                    err->key = "content[" + std::to_string(i) + "]"
                        + (inner.key.empty() ? "" : (inner.key[0] == '[' ? "" : ".") + inner.key);
                    err->reason = inner.reason;
                }
                return std::nullopt;
            }
            out.push_back(std::move(*item));
        }
        return out;
    }
};
