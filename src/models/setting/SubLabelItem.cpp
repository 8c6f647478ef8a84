#include "models/setting/SubLabelItem.h"

#include "models/RecordKitCode.h"

#include <atomic>

qint64 SubLabelItem::nextItemId()
{
    static std::atomic<qint64> counter{0};
    return ++counter;
}

bool SubLabelItem::afterRead(const Json& obj, ReadError* err)
{
    const auto it = obj.find("mFontSize");
    if (it == obj.end() || it->is_null()) {
        if (err)
            *err = {"mFontSize", "required"};
        return false;
    }
    return true;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(SubLabelItem);
