/*
 * Reads JSON under a size and a depth limit and writes it back as compact text. The parse
 * overloads all end in the string_view one, which checks the length, then lets the library's
 * parser feed BoundedDomParser, and finally sorts the outcome into a ParseFailure.
 */
#include "utils/JsonText.h"

#include <nlohmann/json.hpp>

namespace rk {

namespace {

// The library's own tree builder, stopped as soon as a container opens too deep: the text
// is not read further and nothing deeper than the limit is ever built.
class BoundedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    // The false turns off the builder's own exceptions, so a syntax error is recorded and seen
    // later through is_errored.
    explicit BoundedDomParser(Json& target) : Base(target, false) { }

    // enter comes first: its false skips the base call and makes the library stop parsing before
    // this container is built.
    bool start_object(std::size_t len) { return enter() && Base::start_object(len); }
    bool start_array(std::size_t len) { return enter() && Base::start_array(len); }
    bool end_object()
    {
        --_depth;
        return Base::end_object();
    }
    bool end_array()
    {
        --_depth;
        return Base::end_array();
    }
    bool tooDeep() const { return _tooDeep; }

private:
    bool enter()
    {
        // Level 64 is still accepted and level 65 sets the flag, which is never cleared.
        if (++_depth > kMaxJsonDepth)
            _tooDeep = true;
        return !_tooDeep;
    }

    int _depth = 0;
    bool _tooDeep = false;
};

} // namespace

std::optional<Json> parse(std::string_view text, ParseFailure* why)
{
    auto fail = [why](ParseFailure f) {
        if (why)
            *why = f;
        return std::nullopt;
    };
    if (qint64(text.size()) > kMaxJsonTextBytes)
        return fail(ParseFailure::TooLarge);
    Json root;
    BoundedDomParser sax(root);
    bool ok = false;
    try {
        // The last two arguments demand that the whole text is used up and that comments count as
        // errors, so text after the first value fails.
        ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true, false);
    } catch (const std::exception&) {
        ok = false; // the tree builder may still throw on allocation
    }
    // Tested before ok, because stopping for depth also makes sax_parse return false and would
    // otherwise be reported as NotJson.
    if (sax.tooDeep())
        return fail(ParseFailure::TooDeep);
    if (!ok || sax.is_errored() || root.is_discarded())
        return fail(ParseFailure::NotJson);
    if (why)
        *why = ParseFailure::None;
    return root;
}

std::optional<Json> parse(const std::string& text, ParseFailure* why)
{
    return parse(std::string_view(text), why);
}

std::optional<Json> parse(const QByteArray& text, ParseFailure* why)
{
    return parse(std::string_view(text.constData(), std::size_t(text.size())), why);
}

std::optional<Json> parse(const QString& text, ParseFailure* why)
{
    // The size limit therefore counts UTF-8 bytes, not QString characters. The temporary array
    // lives until the call returns, which the view into it needs.
    return parse(text.toUtf8(), why);
}

QString failureText(ParseFailure why)
{
    switch (why) {
    case ParseFailure::None: return QStringLiteral("read");
    case ParseFailure::NotJson: return QStringLiteral("not JSON");
    case ParseFailure::TooDeep: return QStringLiteral("nesting deeper than %1").arg(kMaxJsonDepth);
    case ParseFailure::TooLarge: return QStringLiteral("longer than %1 bytes").arg(kMaxJsonTextBytes);
    }
    return {};
}

std::string dump(const Json& j)
{
    // An indent of -1 keeps the text on one line. Invalid bytes become the Unicode replacement
    // character, so such a string does not read back unchanged.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QString dumpQ(const Json& j)
{
    return QString::fromStdString(dump(j));
}

} // namespace rk
