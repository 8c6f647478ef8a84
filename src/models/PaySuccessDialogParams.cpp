#include "models/PaySuccessDialogParams.h"

#include "models/RecordKitCode.h"

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(CashPaySuccessDialogParam);
RECORD_KIT_CODE(StoredValuePaySuccessDialogParam);
RECORD_KIT_CODE(MobilePaySuccessDialogParam);
RECORD_KIT_CODE(SignBillPaySuccessDialogParam);
RECORD_KIT_CODE(RefundSuccessDialogParam);
