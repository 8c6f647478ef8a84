#include "models/takeout/TakeOutOrderModel.h"

#include "models/RecordKitCode.h"

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(TakeOutOrderModel);
