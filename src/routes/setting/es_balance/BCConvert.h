#pragma once
// Half-width to full-width: the DaHua scales take names as GB2312 codes, which exist only
// for the full-width forms of ASCII letters, digits and signs.
#include <QString>

class BCConvert {
public:
    // A space becomes U+3000, U+0021..U+007E become U+FF01..U+FF5E, all else stays.
    static QString bj2qj(const QString& text);
};
