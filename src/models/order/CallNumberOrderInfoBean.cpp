/*
 * Fills an order's lines from one of two keys, taking the second when the first holds no value.
 */
#include "models/order/CallNumberOrderInfoBean.h"

#include "models/RecordKitCode.h"

bool CallNumberOrderInfoBean::afterRead(const Json& obj, ReadError* err)
{
    const char* key = "detailList";
    auto it = obj.find(key);
    // An empty array is not null, so it counts as found and "details" is left unread.
    if (it == obj.end() || it->is_null()) {
        key = "details";
        it = obj.find(key);
    }
    if (it == obj.end() || it->is_null()) {
        detailList.reset();
        return true;
    }
    ReadError inner;
    auto lines = listFromJson<CallNumberOrderGoodsInfoBean>(*it, &inner);
    if (!lines) {
        // The list's key goes in front, so the report names the one used.
        if (err) {
            err->key = std::string(key) + inner.key;
            err->reason = inner.reason;
        }
        return false;
    }
    detailList = std::move(*lines);
    return true;
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(CallNumberOrderInfoBean);
