#pragma once
// The one switch of the application log. Off after init() and by default; while off,
// nothing is written anywhere. Lines read "place 》》》step 》》》value".
#include "utils/Json.h"

#include <QString>
#include <QStringView>

#include <functional>

class MLog {
public:
    using Sink = std::function<void(const QString& line)>;

    // Switches the log off (called first at start-up).
    static void init();
    static void setEnabled(bool on);
    static bool isEnabled();

    // Where lines go while the log is on; an empty sink restores standard error.
    static void setSink(Sink sink);

    // "place 》》》step 》》》value"
    static void d(const QString& place, const QString& step, const QString& value = {});
    // One ready-made line.
    static void line(const QString& text);

    // What stands in for a secret in a log line.
    static QString mask(const QString& secret);
    // True when a field, header or parameter named so carries a password, token,
    // payment code, phone number, card number or identity number.
    static bool isSensitiveKey(QStringView key);
    // A copy with the value of every sensitive key (at any depth) masked, and the same text
    // wherever else it stands. Containers nested
    // deeper than the JSON depth limit come out as "<too deep>", so a value built anywhere
    // cannot exhaust the stack here or when the copy is written out.
    static Json maskJson(const Json& value);
    // Masks "key=value" pairs of a query string whose key is sensitive.
    static QString maskQuery(const QString& query);
};
