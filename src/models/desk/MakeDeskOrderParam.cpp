#include "models/desk/MakeDeskOrderParam.h"

#include "models/RecordKitCode.h"

Json MakeDeskOrderParam::bodyOf(const std::vector<MakeDeskOrderParam>& orders)
{
    return listToJson(orders);
}

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(MakeDeskOrderParam);
