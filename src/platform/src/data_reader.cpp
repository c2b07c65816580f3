// Documents read from text: the JSON library's event reader builds the value
// itself, so that a repeated member name and a value nested too deep are
// seen as they are read, and nothing recurses however deep the text goes.

#include <algorithm>
#include <cassert>
#include <utility>

#include "internal/json.h"
#include "tidy/data.h"

namespace tidy {

using nlohmann::json;

struct DataDocument::Doc {
    json value;
};

DataDocument::DataDocument(std::unique_ptr<Doc> doc) : doc_(std::move(doc)) {}
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;
DataDocument::~DataDocument() = default;

DataView DataDocument::root() const { return doc_ ? DataAccess::View(doc_->value) : DataView(); }

DataDocument DataAccess::Document(json value) {
    return DataDocument(std::make_unique<DataDocument::Doc>(DataDocument::Doc{std::move(value)}));
}

std::string QuotedText(std::string_view text) { return SafeDump(json(std::string(text))); }

namespace {

// Builds the document from the reader's events (the library's own builder
// does the same, without the two checks). Within a value that is too deep
// the events are only counted: the text is still read to its end, so that
// a malformed text is always refused as such.
class Builder {
public:
    Builder(json& root, int maxDepth) : root_(root), maxDepth_(static_cast<std::size_t>(maxDepth)) {}

    std::optional<DataParseError> malformed, tooDeep, repeated;

    bool null() { return Scalar(nullptr); }
    bool boolean(bool v) { return Scalar(v); }
    bool number_integer(json::number_integer_t v) { return Scalar(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Scalar(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Scalar(v); }
    bool string(json::string_t& v) { return Scalar(std::move(v)); }
    bool binary(json::binary_t& v) { return Scalar(json::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& name) {
        if (skipped_) return true;
        Level& level = open_.back();
        auto [at, fresh] = level.node->get_ref<json::object_t&>().try_emplace(std::move(name));
        if (!fresh && !repeated) {
            repeated = DataParseError{DataParseError::Kind::RepeatedName, 0, 0, 0, PathThrough(open_.size() - 1),
                                      "member " + QuotedText(at->first) + " is written twice"};
        }
        level.name = &at->first;
        level.member = &at->second;
        return true;
    }

    bool parse_error(std::size_t offset, const std::string&, const json::exception& e) {
        malformed = DataParseError{DataParseError::Kind::Malformed, offset, 0, 0, {}, std::string("malformed JSON: ") + e.what()};
        return false;
    }

private:
    struct Level {
        json* node;
        const std::string* name = nullptr;  // a record's member being read
        json* member = nullptr;             // and its place
    };

    // Where the next value goes: the root, the end of a list, or the record
    // member whose name came last.
    json* Place(json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Level& level = open_.back();
        if (level.node->is_array()) {
            level.node->push_back(std::move(v));
            return &level.node->back();
        }
        *level.member = std::move(v);
        return level.member;
    }

    template <class T>
    bool Scalar(T&& v) {
        if (!skipped_) Place(json(std::forward<T>(v)));
        return true;
    }

    bool Open(json::value_t kind) {
        if (skipped_) {
            ++skipped_;
            return true;
        }
        json* node = Place(json(kind));
        if (open_.size() >= maxDepth_) {
            if (!tooDeep)
                tooDeep = DataParseError{DataParseError::Kind::TooDeep, 0, 0, 0, PathThrough(open_.size()),
                                         "arrays and objects nested more than " + std::to_string(maxDepth_) + " deep"};
            skipped_ = 1;
            return true;
        }
        open_.push_back({node});
        return true;
    }

    bool Close() {
        if (skipped_) --skipped_;
        else open_.pop_back();
        return true;
    }

    // The steps into the value being read at each of the first `levels`
    // open lists and records.
    std::vector<DataStep> PathThrough(std::size_t levels) const {
        std::vector<DataStep> path;
        for (std::size_t i = 0; i < levels; ++i) {
            const Level& l = open_[i];
            if (l.node->is_array()) path.push_back({true, {}, l.node->size() - 1});
            else path.push_back({false, *l.name, 0});
        }
        return path;
    }

    json& root_;
    std::size_t maxDepth_;
    std::vector<Level> open_;
    std::size_t skipped_ = 0;  // levels open within a value too deep
};

}  // namespace

DataParseResult ParseData(std::string_view text, int maxDepth) {
    assert(maxDepth >= 1);
    DataParseResult result;
    json root;
    Builder builder(root, std::max(maxDepth, 1));
    json::sax_parse(text, &builder);
    if (builder.malformed) {
        DataParseError& e = *builder.malformed;
        // The reader counts the end of the text as one more character.
        const std::string_view read = text.substr(0, std::min(e.offset, text.size()));
        const std::size_t lineStart = read.rfind('\n');
        e.line = 1 + static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
        e.column = lineStart == std::string_view::npos ? e.offset : e.offset - lineStart - 1;
        result.error = std::move(e);
    } else if (builder.tooDeep) {
        result.error = std::move(*builder.tooDeep);
    } else if (builder.repeated) {
        result.error = std::move(*builder.repeated);
    } else {
        result.document = DataAccess::Document(std::move(root));
    }
    return result;
}

}  // namespace tidy
