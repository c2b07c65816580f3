#pragma once
// A value as scene files, templates and the dump hold it: null, a boolean, a
// number, a text, a list or a record of named values. A field's codec
// (reflect.h) reads the field from a DataView and writes it through a
// DataOut; the engine keeps the documents themselves and hands out views of
// their parts, so no copy is made and no document type shows here. A
// program's own data files are read into a DataDocument (ParseData).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tidy {

struct DataAccess;
class DataMembers;

// Read-only view of one value of a document the engine holds; valid while
// that document lives (during the read of a field, for a codec). A view of
// nothing ("missing", e.g. a record's absent member) is none of the kinds.
class DataView {
public:
    DataView() = default;

    bool IsMissing() const { return node_ == nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;    // any number
    bool IsInteger() const;   // a number written without a fraction or exponent
    bool IsUnsigned() const;  // an IsInteger one that is not negative
    bool IsString() const;
    bool IsList() const;
    bool IsRecord() const;

    // The value of its kind; call only after the matching Is...: Int() for
    // a signed IsInteger, UInt() for IsUnsigned, Double() for any number.
    bool Bool() const;
    std::int64_t Int() const;
    std::uint64_t UInt() const;
    double Double() const;
    const std::string& String() const;

    // Elements of a list, members of a record; 0 for anything else.
    std::size_t Size() const;
    // The index-th element of a list; missing past the end or when not a list.
    DataView operator[](std::size_t index) const;
    // A record's member; missing when absent or when not a record.
    DataView Member(std::string_view key) const;
    // A record's members, by name in byte order (not the order a file
    // wrote them in); none for anything else. For a range-for; the names
    // and values are valid as long as this view.
    DataMembers Members() const;

    // The first 80 characters of the value's compact text, then "...", for
    // log lines; cheap however large or deep the value.
    std::string Short() const;

private:
    friend struct DataAccess;
    explicit DataView(const void* node) : node_(node) {}
    const void* node_ = nullptr;
};

// One member of a record: its name and its value.
struct DataMember {
    const std::string& name;
    DataView value;
};

// The members of a record (DataView::Members).
class DataMembers {
public:
    class iterator {
    public:
        using value_type = DataMember;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        DataMember operator*() const;
        iterator& operator++();
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& other) const;

    private:
        friend struct DataAccess;
        // The document's own position in the record, kept opaque here.
        alignas(void*) unsigned char at_[sizeof(void*)] = {};
    };
    iterator begin() const { return begin_; }
    iterator end() const { return end_; }

private:
    friend struct DataAccess;
    iterator begin_, end_;
};

// Where a codec writes one value of a document the engine is building. A
// fresh place is null; each call replaces what was there.
class DataOut {
public:
    void Null();
    void Bool(bool v);
    void Int(std::int64_t v);
    void UInt(std::uint64_t v);
    void Number(double v);
    void String(std::string_view v);
    // Any number type as its kind: signed, unsigned or floating.
    template <class T>
        requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
    void NumberOf(T v) {
        if constexpr (std::is_floating_point_v<T>) Number(static_cast<double>(v));
        else if constexpr (std::is_signed_v<T>) Int(static_cast<std::int64_t>(v));
        else UInt(static_cast<std::uint64_t>(v));
    }
    // n floats as a list ([x, y], [r, g, b, a]).
    void Floats(const float* values, std::size_t n);
    // Makes this an empty list; Append adds a null element (making this a
    // list first if it is not one) and returns its place.
    void List();
    DataOut Append();
    // Makes this an empty record; Member adds the key (null) or finds it
    // (making this a record first if it is not one) and returns its place.
    void Record();
    DataOut Member(std::string_view key);
    // A copy of what the view shows (null for a missing view).
    void Copy(DataView v);

private:
    friend struct DataAccess;
    explicit DataOut(void* node) : node_(node) {}
    void* node_;
};

// v as T when v is a number that T can hold (floats: finite and within
// float's range; integers: within T's range, fractions cut towards zero).
// False for anything else, so no conversion here is ever undefined.
template <class T>
bool NumberAs(DataView v, T& out) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    using L = std::numeric_limits<T>;
    if (v.IsUnsigned()) {
        std::uint64_t u = v.UInt();
        if constexpr (std::is_integral_v<T>) {
            if (u > static_cast<std::uint64_t>(L::max())) return false;
        }
        out = static_cast<T>(u);
        return true;
    }
    if (v.IsInteger()) {
        std::int64_t i = v.Int();
        if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_unsigned_v<T>) {
                if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max())) return false;
            } else {
                if (i < static_cast<std::int64_t>(L::min()) || i > static_cast<std::int64_t>(L::max())) return false;
            }
        }
        out = static_cast<T>(i);
        return true;
    }
    if (!v.IsNumber()) return false;
    double d = v.Double();
    if (!std::isfinite(d)) return false;
    if constexpr (std::is_integral_v<T>) {
        d = std::trunc(d);
        // Both bounds are exact in a double: min is 0 or -2^digits, and
        // 2^digits is one above max.
        if (d < static_cast<double>(L::min()) || !(d < std::ldexp(1.0, L::digits))) return false;
    } else {
        if (std::fabs(d) > static_cast<double>(L::max())) return false;
    }
    out = static_cast<T>(d);
    return true;
}

// A list of exactly n numbers that fit float.
bool FloatsOf(DataView v, std::size_t n, float* out);

// A value carried whole as a field, as the file wrote it (an inline
// controller); empty (null) when unused. Copies share the value.
class InlineData {
public:
    bool empty() const;
    // The value; a view of null when empty. Valid while this holds it.
    DataView view() const;
    // Holds a copy of v (empty for null or missing).
    void Set(DataView v);

private:
    struct Doc;
    std::shared_ptr<const Doc> doc_;
};

// A document read from text by ParseData. It owns its values: every view
// reached from root() is valid while the document lives, and stays valid
// when the document is moved (a moved-from document's root is missing).
class DataDocument {
public:
    DataDocument(DataDocument&&) noexcept;
    DataDocument& operator=(DataDocument&&) noexcept;
    ~DataDocument();
    // The value the text holds.
    DataView root() const;

private:
    friend struct DataAccess;
    struct Doc;
    explicit DataDocument(std::unique_ptr<Doc> doc);
    std::unique_ptr<Doc> doc_;
};

// One step from a value to a value inside it: a record's member, or a
// list's element.
struct DataStep {
    bool inList = false;     // an element: index is set, else name
    std::string name;        // the member's name
    std::size_t index = 0;   // the element's index, from 0
};

// Why ParseData refused a text.
struct DataParseError {
    enum class Kind {
        Malformed,     // not JSON, or a number beyond a double's range
        TooDeep,       // lists and records nested deeper than the limit
        RepeatedName,  // a record names one member twice
    };
    Kind kind = Kind::Malformed;
    // Malformed: where reading stopped, as a byte offset into the text and
    // as a line and column from 1 (column 0: just after a line break).
    std::size_t offset = 0, line = 0, column = 0;
    // TooDeep: the steps from the root to the first list or record one level
    // too deep; RepeatedName: to the first record that repeats a name.
    std::vector<DataStep> path;
    // The problem in words for a log line, without the where:
    // "malformed JSON: <the parser's account, with line and column>",
    // "arrays and objects nested more than <limit> deep",
    // "member \"<name>\" is written twice".
    std::string reason;
};

// ParseData's answer: the document, or why there is none.
struct DataParseResult {
    std::optional<DataDocument> document;  // set when the text was read
    DataParseError error;                  // meaningful when not
    explicit operator bool() const { return document.has_value(); }
};

// Reads JSON text into a document. Refused, in this order of precedence
// (the whole text is always read): text that is not JSON; a list or record
// nested more than maxDepth levels deep ([1] is one level, maxDepth >= 1:
// e.g. engine.h's kMaxValueDepth); a record that writes a member name twice
// (the later one would silently hide the earlier). Never recurses, so no
// text can exhaust the stack; the first error of each kind is the one kept.
DataParseResult ParseData(std::string_view text, int maxDepth);

// text in double quotes, escaped as JSON writes it (quote, backslash and
// control characters escaped, bytes that are not UTF-8 as U+FFFD): a name
// from a file quoted so in a log line can neither split nor forge one.
std::string QuotedText(std::string_view text);

}  // namespace tidy
