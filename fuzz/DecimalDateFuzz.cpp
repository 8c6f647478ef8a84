// Feeds arbitrary texts to the decimal and date readers. Reading must never crash; a decimal
// that reads writes a text that reads back to the same value.
#include "utils/ArithmeticComputor.h"
#include "utils/DateFormatUtil.h"
#include "utils/DateUtil.h"
#include "utils/ExactDecimal.h"

#include <QString>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto value = ExactDecimal::parse(text)) {
        if (ExactDecimal::isTerminating(*value)) {
            const std::string plain = ExactDecimal::toPlainString(*value);
            const auto again = ExactDecimal::parse(plain);
            if (!again || *again != *value)
                std::abort();
        }
        (void)ExactDecimal::toDouble(*value);
        (void)ExactDecimal::roundHalfAwayFromZero(*value, 2);
    }
    try {
        (void)ArithmeticComputor::divideRound(std::string(text));
    } catch (const std::invalid_argument&) {
    }

    const QString q = QString::fromUtf8(text.data(), qsizetype(text.size()));
    (void)DateFormatUtil::parseDateTime(q);
    (void)DateUtil::getDateMillisecondsByTimeStr(q);
    (void)DateFormatUtil::formatString2Milliseconds(q);
    (void)DateUtil::compareMoreThanDateStr(q, q);
    return 0;
}
