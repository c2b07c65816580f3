// Documents read from text through the public reader: what a program's own
// data files see of them (values, record members), and each refusal with
// where it is and why, so that a caller can name the place in its line.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tidy/data.h"

namespace tidy::test {
namespace {

// A path as "a[1].b", for comparing.
std::string PathText(const std::vector<DataStep>& path) {
    std::string s;
    for (const DataStep& step : path) {
        if (!step.inList) s.append(".").append(step.name);
        else s.append("[").append(std::to_string(step.index)).append("]");
    }
    return s;
}

TEST(DataReaderTest, ADocumentsViewsShowItsValuesAndOutliveMoves) {
    DataParseResult parsed = ParseData(R"({"zeta": [1, 2.5, "x"], "alpha": {"on": true}, "mid": null})", 8);
    ASSERT_TRUE(parsed) << parsed.error.reason;
    const DataView before = parsed.document->root().Member("zeta");
    DataDocument doc = std::move(*parsed.document);
    parsed.document.reset();

    // A view taken before the move still shows the value.
    ASSERT_TRUE(before.IsList());
    EXPECT_EQ(before.Size(), 3u);
    EXPECT_EQ(before[2].String(), "x");
    float f[2];
    EXPECT_FALSE(FloatsOf(before, 2, f)) << "three elements are not two";

    std::vector<std::pair<std::string, std::string>> members;
    for (const auto& [name, value] : doc.root().Members()) members.emplace_back(name, value.Short());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"alpha", R"({"on":true})"}, {"mid", "null"}, {"zeta", R"([1,2.5,"x"])"}};
    EXPECT_EQ(members, expected);

    // Anything but a record has no members; an empty record neither.
    for (DataView v : {doc.root().Member("zeta"), doc.root().Member("mid"), doc.root().Member("absent")})
        EXPECT_EQ(v.Members().begin(), v.Members().end()) << v.Short();
    DataParseResult empty = ParseData("{}", 8);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.document->root().Members().begin(), empty.document->root().Members().end());

    DataDocument moved = std::move(doc);
    EXPECT_TRUE(doc.root().IsMissing());  // the moved-from state its contract gives
    EXPECT_TRUE(moved.root().Member("alpha").Member("on").Bool());
}

struct Refused {
    const char* name;
    std::string text;
    DataParseError::Kind kind;
    std::string path;    // PathText of the error's path
    std::string reason;  // the whole reason, or its start for a malformed text
};

const std::string kDeep = std::string(5, '[') + std::string(5, ']');  // five levels: one too many for 4

const Refused kRefused[] = {
    {"RepeatedAtTheTop", R"({"a": 1, "b": 2, "a": 3})", DataParseError::Kind::RepeatedName, "", R"(member "a" is written twice)"},
    {"RepeatedInAListsRecord", R"({"items": [{"k": 1}, {"k": 1, "k": 2}]})", DataParseError::Kind::RepeatedName, ".items[1]",
     R"(member "k" is written twice)"},
    {"RepeatedNameIsEscaped", "{\"a\\\"\\n\": 1, \"a\\\"\\n\": 2}", DataParseError::Kind::RepeatedName, "",
     R"(member "a\"\n" is written twice)"},
    {"TooDeepInAMember", R"({"a": {"b": )" + kDeep + "}}", DataParseError::Kind::TooDeep, ".a.b[0][0]",
     "arrays and objects nested more than 4 deep"},
    {"TooDeepBeatsAnEarlierRepeat", R"({"a": 1, "a": )" + kDeep + "}", DataParseError::Kind::TooDeep, ".a[0][0][0]",
     "arrays and objects nested more than 4 deep"},
    {"FirstTooDeepIsKept", R"([1, )" + kDeep + ", {\"x\": " + kDeep + "}]", DataParseError::Kind::TooDeep, "[1][0][0][0]",
     "arrays and objects nested more than 4 deep"},
    {"MalformedBeatsTooDeepAndRepeats", R"({"a": 1, "a": )" + kDeep + ", ", DataParseError::Kind::Malformed, "",
     "malformed JSON: "},
    {"CutShort", R"({"a": [1, 2)", DataParseError::Kind::Malformed, "", "malformed JSON: "},
    {"NumberBeyondADouble", R"({"a": 1e400})", DataParseError::Kind::Malformed, "", "malformed JSON: "},
    {"TrailingText", R"({} {})", DataParseError::Kind::Malformed, "", "malformed JSON: "},
};

class DataReaderRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(DataReaderRefusalTest, SaysWhatAndWhere) {
    const Refused& c = GetParam();
    DataParseResult r = ParseData(c.text, 4);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error.kind, c.kind);
    EXPECT_EQ(PathText(r.error.path), c.path);
    if (c.kind == DataParseError::Kind::Malformed) EXPECT_EQ(r.error.reason.rfind(c.reason, 0), 0u) << r.error.reason;
    else EXPECT_EQ(r.error.reason, c.reason);
}

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Cases, DataReaderRefusalTest, ::testing::ValuesIn(kRefused),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(DataReaderTest, NestingUpToTheLimitIsReadAndAnyDepthBeyondIsRefusedWithoutRecursing) {
    EXPECT_TRUE(ParseData(std::string(4, '[') + std::string(4, ']'), 4));
    DataParseResult deep = ParseData(std::string(200000, '[') + std::string(200000, ']'), 64);
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error.kind, DataParseError::Kind::TooDeep);
    EXPECT_EQ(deep.error.path.size(), 64u) << "the path leads to the first list too deep";
}

// The line and column agree with the parser's own account in the reason.
TEST(DataReaderTest, AMalformedTextSaysTheLineAndColumnWhereReadingStopped) {
    const std::pair<std::string, std::pair<std::size_t, std::size_t>> kCases[] = {
        {"{\n  \"a\": 1,\n  \"b\": ]\n}", {3, 8}},
        {"[1, 2", {1, 6}},  // the end of the text counts as one more character
        {"[1,\n", {2, 1}},
    };
    for (const auto& [text, at] : kCases) {
        DataParseResult r = ParseData(text, 8);
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(std::make_pair(r.error.line, r.error.column), at) << r.error.reason;
        EXPECT_NE(r.error.reason.find("line " + std::to_string(at.first) + ", column " + std::to_string(at.second)), std::string::npos)
            << r.error.reason;
    }
}

TEST(DataReaderTest, QuotedTextCannotSplitOrForgeALine) {
    EXPECT_EQ(QuotedText("Cup"), R"("Cup")");
    EXPECT_EQ(QuotedText("a\"b\\c\nd\x01"), R"("a\"b\\c\nd\u0001")");
    EXPECT_EQ(QuotedText("caf\xc3\xa9 \xff"), "\"caf\xc3\xa9 \xef\xbf\xbd\"") << "UTF-8 kept, a stray byte replaced";
}

}  // namespace
}  // namespace tidy::test
