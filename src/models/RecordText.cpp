/*
 * Fills a record from JSON text as the parser's events arrive, holding a stack of frames with one
 * frame per open container. A value event goes to the innermost frame, which passes it to a
 * field's or element's sink, feeds it to a small tree, or drops it; a sink given a container
 * answers by pushing the next frame. Key events choose the field for the value that follows, and
 * end events pop the frame, settling absent fields or handing over a finished tree. Returning
 * false from an event stops the parse, and the caller then reads the text through a full tree.
 */
#include "models/RecordTextCode.h"

namespace rk::detail {

namespace {

// Several fields read from one key: the value is gathered once and given to each.
class SharedKeySink : public TreeSink {
public:
    // Offsets count from the start of the record, so this sink must be given the record's own
    // address, not a field's.
    std::vector<std::pair<std::ptrdiff_t, const ValueSink*>> targets;

    bool fromTree(void* record, const Json* value) const override
    {
        for (const auto& [offset, sink] : targets) {
            if (!sink->fromTree(static_cast<char*>(record) + offset, value))
                return false;
        }
        return true;
    }
};

const std::string kNoNumberText;

} // namespace

Json TextEvent::plainValue() const
{
    switch (kind) {
    case Boolean: return Json(boolean);
    case Integer: return Json(integer);
    case Unsigned: return Json(unsignedInteger);
    case Decimal: return Json(decimal);
    case Text: return Json(*text);
    // Null lands here, and so would Object and Array, so callers test container() first.
    default: return Json();
    }
}

// A plain value is settled at once; for a container, true only means that gathering has begun, and
// fromTree runs when the container closes.
bool TreeSink::take(TextReader& reader, void* at, const TextEvent& event) const
{
    if (event.container()) {
        reader.beginTree(at, *this, event);
        return true;
    }
    const Json plain = event.plainValue();
    return fromTree(at, &plain);
}

// Needs the complete index, because each chain is followed to its end. If fields 1 and 4 both read
// "id", field 1 gets a shared sink with both targets, while field 4 is passed over and keeps a
// null onKey.
void RecordTable::finish()
{
    for (std::size_t f = 0; f < fields.size(); ++f) {
        Field& field = fields[f];
        if (!field.key || index.firstOf(field.key) != f)
            continue;
        if (index.nextSame[f] == KeyIndex::none) {
            field.onKey = field.sink.get();
            field.onKeyOffset = field.offset;
            continue;
        }
        auto sink = std::make_unique<SharedKeySink>();
        for (std::uint32_t g = std::uint32_t(f); g != KeyIndex::none; g = index.nextSame[g])
            sink->targets.emplace_back(fields[g].offset, fields[g].sink.get());
        field.onKey = sink.get();
        field.onKeyOffset = 0;
        shared.push_back(std::move(sink));
    }
}

struct TextReader::Frame {
    enum Kind : std::uint8_t { Top, Record, List, Tree, Skip };
    // The parser holds a reference to value, so the pair lives on the heap and stays put when the
    // frame itself is moved.
    struct TreeBuild {
        Json value;
        nlohmann::detail::json_sax_dom_parser<Json> parser{value, false};
    };

    Kind kind = Skip;
    void* at = nullptr;
    const RecordTable* table = nullptr; // Record
    const ListOps* list = nullptr; // List
    std::uint32_t pending = KeyIndex::none; // Record: the field whose value comes next; Top: 0 for the record
    std::size_t seenBase = 0; // Record
    int nesting = 0; // Tree, Skip
    std::unique_ptr<TreeBuild> tree; // Tree
    const ValueSink* then = nullptr; // Tree
};

TextReader::TextReader(const char* recordKey, const ValueSink& record, void* out)
    : _key(recordKey)
    , _record(record)
    , _out(out)
{
    _frames.reserve(16);
}

// Defined here because destroying the frame vector needs the complete Frame type.
TextReader::~TextReader() = default;

bool TextReader::read(std::string_view text, const char* key, const ValueSink& record, void* out)
{
    if (qint64(text.size()) > kMaxJsonTextBytes)
        return false;
    TextReader reader(key, record, out);
    const bool parsed
        = Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::detail::input_format_t::json, true, false);
    // With a key given, _done is set only once that key is met, so an object lacking it fails here
    // even though it parsed.
    return parsed && reader._done && reader._frames.empty();
}

void TextReader::beginRecord(void* at, const RecordTable& table)
{
    Frame frame;
    frame.kind = Frame::Record;
    frame.at = at;
    frame.table = &table;
    frame.seenBase = _seen.size();
    // Flags of nested records follow those of their parent: a 3-field record inside a 5-field one
    // starts at 5 and grows the list to 8.
    _seen.resize(frame.seenBase + table.fields.size(), 0);
    _frames.push_back(std::move(frame));
}

void TextReader::beginList(void* at, const ListOps& ops)
{
    ops.clear(at);
    Frame frame;
    frame.kind = Frame::List;
    frame.at = at;
    frame.list = &ops;
    _frames.push_back(std::move(frame));
}

void TextReader::beginTree(void* at, const ValueSink& then, const TextEvent& event)
{
    Frame frame;
    frame.kind = Frame::Tree;
    frame.at = at;
    frame.then = &then;
    frame.nesting = 1;
    frame.tree = std::make_unique<Frame::TreeBuild>();
    // The opening event has already been consumed, so it is replayed to the tree's parser;
    // size_t(-1) stands for an unknown size.
    if (event.kind == TextEvent::Object)
        frame.tree->parser.start_object(std::size_t(-1));
    else
        frame.tree->parser.start_array(std::size_t(-1));
    _frames.push_back(std::move(frame));
}

bool TextReader::value(const TextEvent& event)
{
    if (_frames.empty()) {
        if (_done)
            return false;
        if (_key) {
            // The key can only be looked for in an object; any other top value ends this reading.
            if (event.kind != TextEvent::Object)
                return false;
            Frame top;
            top.kind = Frame::Top;
            _frames.push_back(std::move(top));
            return true;
        }
        _done = true;
        return _record.take(*this, _out, event);
    }
    Frame& frame = _frames.back();
    switch (frame.kind) {
    case Frame::Tree: {
        auto& tree = frame.tree->parser;
        switch (event.kind) {
        case TextEvent::Null: return tree.null();
        case TextEvent::Boolean: return tree.boolean(event.boolean);
        case TextEvent::Integer: return tree.number_integer(event.integer);
        case TextEvent::Unsigned: return tree.number_unsigned(event.unsignedInteger);
        case TextEvent::Decimal: return tree.number_float(event.decimal, kNoNumberText);
        case TextEvent::Text: return tree.string(*event.text);
        case TextEvent::Object: ++frame.nesting; return tree.start_object(std::size_t(-1));
        case TextEvent::Array: ++frame.nesting; return tree.start_array(std::size_t(-1));
        }
        return false;
    }
    case Frame::Skip: frame.nesting += event.container() ? 1 : 0; return true;
    case Frame::List:
        if (event.kind == TextEvent::Null && !frame.list->nullElement)
            return false;
        // Appending may move earlier elements, which is harmless: their frames are already popped,
        // so no address into them is still held.
        return frame.list->element->take(*this, frame.list->append(frame.at), event);
    case Frame::Top:
    case Frame::Record: {
        const std::uint32_t f = frame.pending;
        // Cleared before the value is taken, since take may push a frame and leave the frame
        // reference dangling.
        frame.pending = KeyIndex::none;
        if (f == KeyIndex::none) {
            // The key is not read: a plain value is simply dropped, while a container needs a Skip
            // frame to swallow everything up to its matching end.
            if (event.container()) {
                Frame skip;
                skip.nesting = 1;
                _frames.push_back(std::move(skip));
            }
            return true;
        }
        if (frame.kind == Frame::Top)
            return _record.take(*this, _out, event);
        const RecordTable::Field& field = frame.table->fields[f];
        return field.onKey->take(*this, static_cast<char*>(frame.at) + field.onKeyOffset, event);
    }
    }
    return false;
}

bool TextReader::key(std::string& name)
{
    Frame& frame = _frames.back();
    switch (frame.kind) {
    case Frame::Tree: return frame.tree->parser.key(name);
    case Frame::Skip: return true;
    case Frame::List: return false;
    case Frame::Top:
        if (name != _key)
            return true;
        if (_done)
            return false; // the record's key twice
        _done = true;
        frame.pending = 0;
        return true;
    case Frame::Record: break;
    }
    const KeyIndex& index = frame.table->index;
    const std::uint32_t first = index.firstOf(name);
    frame.pending = first;
    // Marks each field sharing the key, so that end() does not treat the others as absent. Repeats
    // of keys the record does not read go unnoticed, as they have no field.
    for (std::uint32_t f = first; f != KeyIndex::none; f = index.nextSame[f]) {
        std::uint8_t& seen = _seen[frame.seenBase + f];
        if (seen)
            return false; // a key twice: the tree keeps its last value
        seen = 1;
    }
    return true;
}

bool TextReader::end(bool object)
{
    --_depth;
    Frame& frame = _frames.back();
    switch (frame.kind) {
    case Frame::Tree: {
        const bool ok = object ? frame.tree->parser.end_object() : frame.tree->parser.end_array();
        if (--frame.nesting > 0 || !ok)
            return ok;
        // The tree and its target are taken out first, because popping destroys the frame they
        // came from.
        const std::unique_ptr<Frame::TreeBuild> tree = std::move(frame.tree);
        void* at = frame.at;
        const ValueSink* then = frame.then;
        _frames.pop_back();
        return then->fromTree(at, &tree->value);
    }
    case Frame::Skip:
        if (--frame.nesting == 0)
            _frames.pop_back();
        return true;
    case Frame::Record: {
        const RecordTable& table = *frame.table;
        char* record = static_cast<char*>(frame.at);
        const std::uint8_t* seen = _seen.data() + frame.seenBase;
        for (std::size_t f = 0; f < table.fields.size(); ++f) {
            const RecordTable::Field& field = table.fields[f];
            // A null value lets the field's options act as for a missing key, such as setting a
            // default. Each field's own sink is used, not onKey, so fields sharing a key are
            // settled one by one.
            if (field.key && !seen[f] && !field.sink->fromTree(record + field.offset, nullptr))
                return false; // absent
        }
        // Drops this record's flags so the parent's are last again.
        _seen.resize(frame.seenBase);
        _frames.pop_back();
        return true;
    }
    case Frame::List:
    case Frame::Top: _frames.pop_back(); return true;
    }
    return false;
}

bool TextReader::enter()
{
    // Counts every open container, skipped and gathered ones included; end() takes one off. Depth
    // equal to the limit still passes, one more stops the parse.
    return ++_depth <= kMaxJsonDepth;
}

bool TextReader::null()
{
    return value(TextEvent{});
}

bool TextReader::boolean(bool v)
{
    TextEvent event;
    event.kind = TextEvent::Boolean;
    event.boolean = v;
    return value(event);
}

// The parser sends negative whole numbers here; 5 arrives through number_unsigned, -5 through
// this.
bool TextReader::number_integer(std::int64_t v)
{
    TextEvent event;
    event.kind = TextEvent::Integer;
    event.integer = v;
    return value(event);
}

bool TextReader::number_unsigned(std::uint64_t v)
{
    TextEvent event;
    event.kind = TextEvent::Unsigned;
    event.unsignedInteger = v;
    return value(event);
}

bool TextReader::number_float(double v, const std::string&)
{
    TextEvent event;
    event.kind = TextEvent::Decimal;
    event.decimal = v;
    return value(event);
}

bool TextReader::string(std::string& v)
{
    TextEvent event;
    event.kind = TextEvent::Text;
    // Borrowed from the parser and good only during this call, so a sink must take what it needs
    // before returning.
    event.text = &v;
    return value(event);
}

bool TextReader::binary(Json::binary_t&)
{
    // JSON text has no binary values; the parser's interface still demands the method.
    return false;
}

bool TextReader::start_object(std::size_t)
{
    TextEvent event;
    event.kind = TextEvent::Object;
    return enter() && value(event);
}

bool TextReader::start_array(std::size_t)
{
    TextEvent event;
    event.kind = TextEvent::Array;
    return enter() && value(event);
}

bool TextReader::end_object()
{
    return end(true);
}

bool TextReader::end_array()
{
    return end(false);
}

bool TextReader::parse_error(std::size_t, const std::string&, const std::exception&)
{
    // The details are dropped because fromJsonText parses the text again and reports the failure
    // itself.
    return false;
}

} // namespace rk::detail
