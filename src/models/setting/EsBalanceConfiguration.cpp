/*
 * Keeps the list of scales as one JSON text, which the caller passes in and gets back changed.
 * Reading skips entries that fail, while save and remove work on the raw entries and so carry the
 * unreadable ones along. Text that is not a list makes both return none, so the caller has nothing
 * to store over it.
 */
#include "models/setting/EsBalanceConfiguration.h"

#include "models/RecordKitCode.h"
#include <algorithm>

namespace {

// The stored entries as they stand; none when the text is not a list. Each entry is read on
// its own, so one that cannot be read is kept as it is and costs none of the others.
std::optional<Json> storedEntries(const std::optional<QString>& text, ReadError* err = nullptr)
{
    // No text yet counts as an empty list, so the first save works.
    if (!text || text->isEmpty())
        return Json::array();
    std::optional<Json> json = rk::parse(*text);
    if (!json || !json->is_array()) {
        if (err)
            *err = {"(text)", json ? "not a list" : "not JSON"};
        return std::nullopt;
    }
    return json;
}

std::optional<EsBalanceConfiguration> readEntry(const Json& entry, size_t index, ReadError* err)
{
    ReadError why;
    std::optional<EsBalanceConfiguration> scale = fromJson<EsBalanceConfiguration>(entry, &why);
    // Only the first failure is reported, as a filled key blocks later ones; a bad "id" in the
    // third entry gives "[2].id".
    if (!scale && err && err->key.empty())
        *err = {"[" + std::to_string(index) + "]." + why.key, why.reason};
    return scale;
}

} // namespace

std::vector<EsBalanceConfiguration> EsBalanceConfiguration::readStored(const std::optional<QString>& text,
                                                                       ReadError* err)
{
    const std::optional<Json> entries = storedEntries(text, err);
    std::vector<EsBalanceConfiguration> scales;
    if (!entries)
        return scales;
    for (size_t i = 0; i < entries->size(); ++i)
        if (std::optional<EsBalanceConfiguration> scale = readEntry((*entries)[i], i, err))
            scales.push_back(std::move(*scale));
    return scales;
}

std::optional<QString> EsBalanceConfiguration::save(const std::optional<QString>& stored, EsBalanceConfiguration& scale,
                                                    const QDateTime& now)
{
    std::optional<Json> entries = storedEntries(stored);
    if (!entries)
        return std::nullopt;
    const std::vector<EsBalanceConfiguration> scales = readStored(stored);
    // A scale without an id is new. Its id is the current time in milliseconds, raised above every
    // readable stored id: with now 1000 and stored ids 1000 and 1004 it becomes 1001, then 1005.
    if (!scale.id) {
        qint64 id = now.toMSecsSinceEpoch();
        for (const auto& s : scales)
            if (s.id && *s.id >= id)
                id = *s.id + 1;
        scale.id = id;
    }
    scale.createOrUpdateTime = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Dropping the entry with this id first turns an update into a replacement, which moves the
    // scale to the end of the list.
    const std::optional<QString> without = remove(stored, *scale.id);
    // Parsed again because the earlier entries still hold the replaced scale.
    entries = storedEntries(without);
    entries->push_back(toJson(scale));
    return rk::dumpQ(*entries);
}

std::optional<QString> EsBalanceConfiguration::remove(const std::optional<QString>& stored, qint64 id)
{
    const std::optional<Json> entries = storedEntries(stored);
    if (!entries)
        return std::nullopt;
    Json kept = Json::array();
    for (size_t i = 0; i < entries->size(); ++i) {
        const std::optional<EsBalanceConfiguration> scale = readEntry((*entries)[i], i, nullptr);
        // Entries that are unreadable or have no id are kept, and all that share the given id go.
        if (!scale || scale->id != id)
            kept.push_back((*entries)[i]);
    }
    return rk::dumpQ(kept);
}

void EsBalanceConfiguration::sortNewestFirst(std::vector<EsBalanceConfiguration>& scales)
{
    // The time text sorts like the time itself.
    std::stable_sort(scales.begin(), scales.end(), [](const auto& a, const auto& b) {
        // A missing time counts as empty text and sorts last; equal times keep their stored order.
        return a.createOrUpdateTime.value_or(QString()) > b.createOrUpdateTime.value_or(QString());
    });
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(EsBalanceConfiguration);
