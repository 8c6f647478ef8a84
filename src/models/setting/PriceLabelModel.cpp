/*
 * Connects the template type to the record kit's JSON code and adds the two rules the field list
 * cannot hold: which keys must be present, and what a copy leaves alone.
 */
#include "models/setting/PriceLabelModel.h"

#include "models/RecordKitCode.h"

std::optional<PriceLabelModel> PriceLabelModel::fromJson(const Json& json)
{
    return ::fromJson<PriceLabelModel>(json);
}

Json PriceLabelModel::toJson() const
{
    return ::toJson(*this);
}

void PriceLabelModel::copy(const PriceLabelModel& other)
{
    // The assignment below overwrites every member, so the target's own value must be saved before
    // it.
    const auto keepPaperTypeName = paperTypeName;
    *this = other;
    paperTypeName = keepPaperTypeName;
}

bool PriceLabelModel::afterRead(const Json& obj, ReadError* err)
{
    // These are plain members, so a missing key would otherwise pass for a real 0, empty name or
    // false.
    for (const char* key : {"id", "name", "isSelected"}) {
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            if (err)
                *err = {key, "required"};
            return false;
        }
    }
    return true;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(PriceLabelModel);
