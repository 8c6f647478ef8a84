#pragma once
// JSON text in and out, for every layer: server answers, stored records, preferences, the
// customer-display channel and language packs all come through rk::parse.
//
// Parsing refuses a text nested deeper than kMaxJsonDepth or longer than kMaxJsonTextBytes:
// copying, dumping and reading values is recursive, so a hostile text must not get that far.
#include "utils/Json.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

namespace rk {

// No record of the system comes near these; the whole goods catalogue is about 20 MB.
inline constexpr int kMaxJsonDepth = 64;
inline constexpr qint64 kMaxJsonTextBytes = qint64(64) * 1024 * 1024;

enum class ParseFailure { None, NotJson, TooDeep, TooLarge };

// Parses JSON text without throwing; none when the text is not JSON or is refused (why says
// which). Arrays and objects count one level each; a plain value is depth 0.
std::optional<Json> parse(std::string_view text, ParseFailure* why = nullptr);
std::optional<Json> parse(const std::string& text, ParseFailure* why = nullptr);
std::optional<Json> parse(const QByteArray& text, ParseFailure* why = nullptr);
std::optional<Json> parse(const QString& text, ParseFailure* why = nullptr);
// "nesting deeper than 64", for the log.
QString failureText(ParseFailure why);

// Compact JSON text; invalid UTF-8 is replaced rather than thrown on.
std::string dump(const Json& j);
QString dumpQ(const Json& j);

} // namespace rk
