#include "models/order/OrderDetailBean.h"

#include "models/RecordTextCode.h"

// The kit's reading and writing of this header's records, compiled once here.
RECORD_KIT_CODE(OrderDetailBean);
// Order details are read straight from the answer's text.
RECORD_TEXT_CODE(OrderDetailBean);
