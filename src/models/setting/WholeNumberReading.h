#pragma once
// Reading of the setting records' whole-number fields: any JSON number, cut to its integer part.
#include "models/RecordKit.h"

namespace settingjson {

// 12 and 12.9 give 12, -3.5 gives -3; absent or null gives null; other kinds (and numbers
// beyond the 64-bit range) fail the record.
bool wholeNumber(const Json* value, std::optional<qint64>& out);

} // namespace settingjson
