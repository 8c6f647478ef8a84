#pragma once
// The shop's tastes (dish properties), cached for the whole run; goods lines keep only
// taste ids and look the names up here.
#include "models/setting/TasteBean.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class TasteHandler {
public:
    static TasteHandler& getInstance();

    // Reloads tasteList from the server. A failed request keeps the list; an answer
    // without data empties it. Never fails outward.
    QCoro::Task<> doQueryAsync();

    // "" while the list is empty; the name of the last taste with that id, none when no
    // taste has it.
    std::optional<QString> getTasteNameById(qint64 id) const;

    // "4,9"; none for an absent or empty list.
    static std::optional<QString> getTasteIdsString(const std::optional<std::vector<qint64>>& ids);
    static std::optional<QString> getTasteIdsString(const std::optional<QStringList>& ids);
    // "4,9" -> {4, 9}; a part that does not read gives 0; empty for absent or empty text.
    static std::vector<qint64> getTasteIds(const std::optional<QString>& text);

    std::vector<TasteBean> tasteList;
};
