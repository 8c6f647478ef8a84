#pragma once
// Values fixed for the rest of the process at their first use.
#include <QString>

class Constant {
public:
    // Currency symbol written before amounts: "appSettingCurrencyUnit" when it is a
    // non-empty text, else "¥". A unit stored later takes effect at the next start.
    static QString rmb_sysbol();
    // Forgets the fixed value (tests only).
    static void resetForTests();
};
