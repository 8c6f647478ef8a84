#include "models/print/RefundOrderTicketPrintParam.h"

#include "models/RecordKitCode.h"

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(RefundWayLine);
RECORD_KIT_CODE(RefundOrderTicketPrintParam);
