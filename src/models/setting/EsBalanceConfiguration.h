#pragma once
// One configured price-computing scale, and the stored form of all of them: the JSON text of
// an array of these under the preference "esBalanceConfigrations".
#if __has_include("enums/EsBalanceBrand.h")
#include "enums/EsBalanceBrand.h"
#else
#include "enums/EnumNames.h"
// Scale brand, which picks the protocol.
enum class EsBalanceBrand { daHua, dingJian };
KORVANE_ENUM_NAMES(EsBalanceBrand, {EsBalanceBrand::daHua, "daHua"}, {EsBalanceBrand::dingJian, "dingJian"})
#endif
#include "models/RecordKit.h"
#include "models/setting/WholeNumberReading.h"

#include <QDateTime>

struct EsBalanceConfiguration {
    // Time of the first save in epoch milliseconds; unique among the stored scales.
    std::optional<qint64> id;
    std::optional<EsBalanceBrand> brand;
    std::optional<QString> name;
    std::optional<QString> ipAddress;
    // yyyy-MM-dd HH:mm:ss of the last save, local time.
    std::optional<QString> createOrUpdateTime;

    // The stored scales that can be read; an absent, empty or unreadable text gives none, and an
    // entry that cannot be read is left out (err names the first).
    static std::vector<EsBalanceConfiguration> readStored(const std::optional<QString>& text, ReadError* err = nullptr);
    // The stored text after saving `scale` at `now`: a new scale gets an id (the save time, moved
    // on past every stored id), the entry with the same id is removed and the saved one appended.
    // Entries that cannot be read stay as they are; none when the stored text is not a list,
    // which must then not be written over.
    static std::optional<QString> save(const std::optional<QString>& stored, EsBalanceConfiguration& scale,
                                       const QDateTime& now);
    // The stored text without any entry of that id, keeping entries that cannot be read; none
    // when the stored text is not a list.
    static std::optional<QString> remove(const std::optional<QString>& stored, qint64 id);
    // Newest save first, for the scale list.
    static void sortNewestFirst(std::vector<EsBalanceConfiguration>& scales);

    template <class V>
    void fields(V& v)
    {
        v("id", id, rk::readWith(settingjson::wholeNumber));
        v("brand", brand);
        v("name", name);
        v("ipAddress", ipAddress);
        v("createOrUpdateTime", createOrUpdateTime);
    }
};
