// Data views and places over the engine's JSON values.

#include "tidy/data.h"

#include <cstring>
#include <iterator>

#include "internal/json.h"

namespace tidy {

using nlohmann::json;

namespace {
const json& Node(const void* node) { return *static_cast<const json*>(node); }
json& Node(void* node) { return *static_cast<json*>(node); }
const json kNull;
}  // namespace

const json& DataAccess::Json(DataView v) { return v.node_ ? Node(v.node_) : kNull; }

bool DataView::IsNull() const { return node_ && Node(node_).is_null(); }
bool DataView::IsBool() const { return node_ && Node(node_).is_boolean(); }
bool DataView::IsNumber() const { return node_ && Node(node_).is_number(); }
bool DataView::IsInteger() const { return node_ && Node(node_).is_number_integer(); }
bool DataView::IsUnsigned() const { return node_ && Node(node_).is_number_unsigned(); }
bool DataView::IsString() const { return node_ && Node(node_).is_string(); }
bool DataView::IsList() const { return node_ && Node(node_).is_array(); }
bool DataView::IsRecord() const { return node_ && Node(node_).is_object(); }

bool DataView::Bool() const { return Node(node_).get<bool>(); }
std::int64_t DataView::Int() const { return Node(node_).get<std::int64_t>(); }
std::uint64_t DataView::UInt() const { return Node(node_).get<std::uint64_t>(); }
double DataView::Double() const { return Node(node_).get<double>(); }
const std::string& DataView::String() const { return Node(node_).get_ref<const std::string&>(); }

std::size_t DataView::Size() const { return IsList() || IsRecord() ? Node(node_).size() : 0; }

DataView DataView::operator[](std::size_t index) const {
    if (!IsList() || index >= Node(node_).size()) return {};
    return DataView(&Node(node_)[index]);
}

DataView DataView::Member(std::string_view key) const {
    if (!IsRecord()) return {};
    const json& j = Node(node_);
    auto it = j.find(key);
    return it == j.end() ? DataView() : DataView(&*it);
}

DataAccess::MemberPosition DataAccess::Position(const DataMembers::iterator& it) {
    MemberPosition at;
    std::memcpy(&at, it.at_, sizeof at);
    return at;
}

DataMembers::iterator DataAccess::Iterator(MemberPosition at) {
    static_assert(std::is_trivially_copyable_v<MemberPosition> && sizeof(MemberPosition) <= sizeof(DataMembers::iterator::at_) &&
                  alignof(MemberPosition) <= alignof(DataMembers::iterator));
    DataMembers::iterator it;
    std::memcpy(it.at_, &at, sizeof at);
    return it;
}

DataMembers DataAccess::Members(MemberPosition begin, MemberPosition end) {
    DataMembers m;
    m.begin_ = Iterator(begin);
    m.end_ = Iterator(end);
    return m;
}

DataMembers DataView::Members() const {
    if (!IsRecord()) return DataAccess::Members({}, {});
    const json::object_t& members = Node(node_).get_ref<const json::object_t&>();
    return DataAccess::Members(members.begin(), members.end());
}

DataMember DataMembers::iterator::operator*() const {
    const auto at = DataAccess::Position(*this);
    return {at->first, DataAccess::View(at->second)};
}

DataMembers::iterator& DataMembers::iterator::operator++() { return *this = DataAccess::Iterator(std::next(DataAccess::Position(*this))); }

bool DataMembers::iterator::operator==(const iterator& other) const { return DataAccess::Position(*this) == DataAccess::Position(other); }

std::string DataView::Short() const { return detail::ShortJson(DataAccess::Json(*this)); }

void DataOut::Null() { Node(node_) = nullptr; }
void DataOut::Bool(bool v) { Node(node_) = v; }
void DataOut::Int(std::int64_t v) { Node(node_) = v; }
void DataOut::UInt(std::uint64_t v) { Node(node_) = v; }
void DataOut::Number(double v) { Node(node_) = v; }
void DataOut::String(std::string_view v) { Node(node_) = std::string(v); }

void DataOut::Floats(const float* values, std::size_t n) {
    json& j = Node(node_);
    j = json::array();
    for (std::size_t i = 0; i < n; ++i) j.push_back(values[i]);
}

void DataOut::List() { Node(node_) = json::array(); }

DataOut DataOut::Append() {
    json& j = Node(node_);
    if (!j.is_array()) j = json::array();
    j.push_back(nullptr);
    return DataOut(&j.back());
}

void DataOut::Record() { Node(node_) = json::object(); }

DataOut DataOut::Member(std::string_view key) {
    json& j = Node(node_);
    if (!j.is_object()) j = json::object();
    return DataOut(&j[std::string(key)]);
}

void DataOut::Copy(DataView v) { Node(node_) = DataAccess::Json(v); }

bool FloatsOf(DataView v, std::size_t n, float* out) {
    if (!v.IsList() || v.Size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!NumberAs(v[i], out[i])) return false;
    return true;
}

struct InlineData::Doc {
    json value;
};

bool InlineData::empty() const { return !doc_ || doc_->value.is_null(); }

DataView InlineData::view() const { return doc_ ? DataAccess::View(doc_->value) : DataAccess::View(kNull); }

void InlineData::Set(DataView v) {
    if (v.IsMissing() || v.IsNull()) doc_.reset();
    else doc_ = std::make_shared<const Doc>(Doc{DataAccess::Json(v)});
}

}  // namespace tidy
