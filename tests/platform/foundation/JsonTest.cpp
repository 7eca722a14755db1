/*
 * Checks the JSON value type from parsing through reading and comparing to changing and writing.
 * Most tests parse a small document with parsed(), pick members by subscript and compare what the
 * typed views return. Reading does not fail on a wrong kind or an absent member: it yields a
 * missing value or an empty default, which lets subscripts chain. Order of members is checked
 * through names() or the written text, because equality ignores it.
 */
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace tarnwick::platform;

namespace {

// Uses EXPECT, because ASSERT cannot return from a function that has a result. After a failed
// parse the caller gets a missing value, so its subscripts still work and the parser's message is
// reported.
Json parsed(std::string_view text)
{
    std::string error;
    std::optional<Json> value = Json::parse(text, &error);
    EXPECT_TRUE(value) << error;
    return value.value_or(Json::missing());
}

std::vector<std::string> names(const Json::Members& members)
{
    std::vector<std::string> result;
    for (const auto& member : members) {
        result.push_back(member.first);
    }
    return result;
}

// Each member is one row of the table in EveryViewReadsEveryKindOfMember, found there by its key.
// A new member needs a row there to be checked.
const char* const reply = R"({
  "text": "hello", "int": 42, "neg": -7, "float": 99.5, "negFloat": -2.7, "wholeFloat": 100.0,
  "zero": 0, "sum": 0.30000000000000004, "big": 18446744073709551615, "large": 150000.0,
  "numericText": "12.75", "negText": "-3.9", "signText": "+4", "exponentText": "1e3",
  "badText": "12abc", "blankText": " 12", "emptyText": "",
  "YES": "YES", "y": "y", "T": "T", "one": "1", "True": "True", "no": "no", "zeroText": "0", "yess": "yess",
  "true": true, "false": false, "null": null,
  "array": [1, "two"], "object": {"k": "v"}
})";

// What each view must return for one member. The plain fields hold the fallback, such as 0 or an
// empty text, where the kind does not fit; the optional ones tell "not of this kind" apart from a
// real 0 or "".
struct ViewCase {
    const char* key;
    Json::Kind kind;
    std::string text;
    std::optional<std::string> optionalText;
    double number;
    std::optional<double> optionalNumber;
    std::int64_t integer;
    bool boolean;
};

} // namespace

TEST(Json, EveryViewReadsEveryKindOfMember)
{
    using K = Json::Kind;
    constexpr auto none = std::nullopt;
    // integer() stops at this limit: "big" is 2^64 - 1, beyond a signed 64-bit integer. As a
    // double the same number rounds up to 2^64, hence 0x1p64 in its row.
    constexpr std::int64_t maxInt = std::numeric_limits<std::int64_t>::max();
    // Conversions to integer cut towards zero, so -2.7 gives -2. Text is read as a number only if
    // the whole of it is one: "1e3" gives 1000, but "12abc" and " 12" give 0. Its optional number
    // stays empty even then. As a boolean, text goes by certain words and "1", not by its number:
    // "12.75" is false although the number 99.5 is true.
    const std::vector<ViewCase> cases {
        { "text", K::Text, "hello", "hello", 0, none, 0, false },
        { "int", K::Integer, "42", none, 42, 42, 42, true },
        { "neg", K::Integer, "-7", none, -7, -7, -7, true },
        { "float", K::Floating, "99.5", none, 99.5, 99.5, 99, true },
        { "negFloat", K::Floating, "-2.7", none, -2.7, -2.7, -2, true },
        { "wholeFloat", K::Floating, "100", none, 100, 100, 100, true },
        { "zero", K::Integer, "0", none, 0, 0, 0, false },
        { "sum", K::Floating, "0.30000000000000004", none, 0.1 + 0.2, 0.1 + 0.2, 0, true },
        { "big", K::Integer, "18446744073709551615", none, 0x1p64, 0x1p64, maxInt, true },
        { "large", K::Floating, "150000", none, 150000, 150000, 150000, true },
        { "numericText", K::Text, "12.75", "12.75", 12.75, none, 12, false },
        { "negText", K::Text, "-3.9", "-3.9", -3.9, none, -3, false },
        { "signText", K::Text, "+4", "+4", 4, none, 4, false },
        { "exponentText", K::Text, "1e3", "1e3", 1000, none, 1000, false },
        { "badText", K::Text, "12abc", "12abc", 0, none, 0, false },
        { "blankText", K::Text, " 12", " 12", 0, none, 0, false },
        { "emptyText", K::Text, "", "", 0, none, 0, false },
        { "YES", K::Text, "YES", "YES", 0, none, 0, true },
        { "y", K::Text, "y", "y", 0, none, 0, true },
        { "T", K::Text, "T", "T", 0, none, 0, true },
        { "one", K::Text, "1", "1", 1, none, 1, true },
        { "True", K::Text, "True", "True", 0, none, 0, true },
        { "no", K::Text, "no", "no", 0, none, 0, false },
        { "zeroText", K::Text, "0", "0", 0, none, 0, false },
        { "yess", K::Text, "yess", "yess", 0, none, 0, false },
        { "true", K::Boolean, "true", none, 1, 1, 1, true },
        { "false", K::Boolean, "false", none, 0, 0, 0, false },
        { "null", K::Null, "", none, 0, none, 0, false },
        { "array", K::Array, "", none, 0, none, 0, false },
        { "object", K::Object, "", none, 0, none, 0, false },
        { "absent", K::Missing, "", none, 0, none, 0, false },
    };
    const Json document = parsed(reply);
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.key);
        const Json value = document[c.key];
        EXPECT_EQ(value.kind(), c.kind);
        // A written null exists; only the member that is not in the document does not.
        EXPECT_EQ(value.exists(), c.kind != K::Missing);
        EXPECT_EQ(value.isNumber(), c.kind == K::Integer || c.kind == K::Floating);
        EXPECT_EQ(value.string(), c.text);
        EXPECT_EQ(value.optionalString(), c.optionalText);
        EXPECT_DOUBLE_EQ(value.number(), c.number);
        EXPECT_EQ(value.optionalNumber(), c.optionalNumber);
        EXPECT_EQ(value.integer(), c.integer);
        EXPECT_EQ(value.boolean(), c.boolean);
        EXPECT_EQ(value.optionalArray().has_value(), c.kind == K::Array);
        EXPECT_EQ(value.optionalObject().has_value(), c.kind == K::Object);
    }
}

TEST(Json, IntegerAndFloatingNumbersAreToldApartAsWritten)
{
    // The spelling decides: 1.0 and 1e2 are floating although their values are whole, and -0 stays
    // an integer. The fifth number fits an unsigned 64-bit integer, whose maximum is
    // 18446744073709551615; the sixth does not and falls back to floating.
    const Json numbers = parsed("[1, 1.0, 1e2, -0, 12345678901234567890, 123456789012345678901234]");
    const std::vector<Json::Kind> kinds { Json::Kind::Integer, Json::Kind::Floating, Json::Kind::Floating,
        Json::Kind::Integer, Json::Kind::Integer, Json::Kind::Floating };
    // Stops the test here on a mismatch, so that the loop compares the same number of elements on
    // both sides.
    ASSERT_EQ(numbers.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(numbers[i].kind(), kinds[i]) << i;
    }
    EXPECT_EQ(numbers[4].string(), "12345678901234567890");
    // The sixth number has lost digits as a double, so its text is not compared with the source.
    // It must read back to the same double and be written in plain digits, without a point or an
    // exponent.
    EXPECT_EQ(std::stod(numbers[5].string()), numbers[5].number());
    EXPECT_EQ(numbers[5].string().find_first_not_of("0123456789"), std::string::npos);
}

TEST(Json, SubscriptsChainThroughMissingValuesWithoutFailing)
{
    const Json document = parsed(
        R"({"bankcodes": {"HDFC": {"name": "HDFC Bank"}}, "cards": [{"id": 7}, "x"], "text": "abc", "nil": null})");
    EXPECT_EQ(document["bankcodes"]["HDFC"]["name"].string(), "HDFC Bank");
    EXPECT_EQ(document["cards"][0]["id"].integer(), 7);
    EXPECT_EQ(document["cards"][std::size_t { 1 }].string(), "x");
    // Names and indexes do not stand in for each other: an object has no member 0 by index, and an
    // array has no member called "0". An index of -1 does not count from the end, and neither text
    // nor null has anything inside.
    const std::vector<Json> absent { document["bankcodes"]["ICICI"]["name"], document["cards"][2],
        document["cards"][-1], document["text"]["0"], document["text"][0], document["nil"]["x"],
        document["bankcodes"][0], document["cards"]["0"], Json::missing()["a"][1] };
    for (const Json& value : absent) {
        EXPECT_FALSE(value.exists());
        EXPECT_EQ(value.kind(), Json::Kind::Missing);
    }
    EXPECT_TRUE(document["nil"].exists());
    EXPECT_TRUE(document["nil"].isNull());
}

TEST(Json, EnumerationFollowsDocumentOrderNotSortedOrder)
{
    const Json document
        = parsed(R"({"zeta": 1, "alpha": 2, "mid": {"b": 1, "a": 2}, "list": [3, "x", null, true, {}, []]})");
    EXPECT_EQ(names(document.entries()), (std::vector<std::string> { "zeta", "alpha", "mid", "list" }));
    EXPECT_EQ(names(document.object()), names(document.entries()));
    EXPECT_EQ(names(*document["mid"].optionalObject()), (std::vector<std::string> { "b", "a" }));

    // Array elements are listed under their index written as text, so callers can walk arrays and
    // objects in the same way.
    const Json::Members elements = document["list"].entries();
    EXPECT_EQ(names(elements), (std::vector<std::string> { "0", "1", "2", "3", "4", "5" }));
    const std::vector<Json::Kind> kinds { Json::Kind::Integer, Json::Kind::Text, Json::Kind::Null,
        Json::Kind::Boolean, Json::Kind::Object, Json::Kind::Array };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(elements[i].second.kind(), kinds[i]);
        EXPECT_EQ(document["list"].array()[i], elements[i].second);
    }
    // Both sides reach the value 1: position 2 of the document is "mid", whose first member is
    // "b".
    EXPECT_EQ(document["mid"]["b"], document.object()[2].second.object()[0].second);
}

TEST(Json, CollectionViewsOfOtherKindsAreEmptyOrAbsent)
{
    const Json document = parsed(R"({"text": "abc", "number": 3, "emptyObject": {}, "emptyArray": []})");
    for (const char* key : { "text", "number", "absent" }) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(document[key].array().empty());
        EXPECT_TRUE(document[key].object().empty());
        EXPECT_TRUE(document[key].entries().empty());
        EXPECT_EQ(document[key].size(), 0U);
        EXPECT_FALSE(document[key].optionalArray());
        EXPECT_FALSE(document[key].optionalObject());
    }
    // An empty collection is still one of its kind, so its optional view holds a value with
    // nothing in it. That differs from the empty optional of the other kinds above.
    EXPECT_TRUE(document["emptyObject"].optionalObject().has_value());
    EXPECT_TRUE(document["emptyArray"].optionalArray().has_value());
    EXPECT_FALSE(document["emptyObject"].optionalArray());
    EXPECT_FALSE(document["emptyArray"].optionalObject());
}

TEST(Json, EqualityNeedsTheSameKindAndContent)
{
    // The pair "ab" and "ba" differs only in member order, which does not count. In "ab2" the
    // array is reordered, which does, and "abc" has one more member, whose null is not the same as
    // its absence.
    const Json document = parsed(R"({"major": "major", "Major": "Major", "one": 1, "oneText": "1", "oneFloat": 1.0,
        "true": true, "null": null, "ab": {"a": 1, "b": [1, 2]}, "ba": {"b": [1, 2], "a": 1},
        "ab2": {"a": 1, "b": [2, 1]},
        "abc": {"a": 1, "b": [1, 2], "c": null}})");
    struct Case {
        Json left;
        Json right;
        bool equal;
    };
    // Integer 1 equals floating 1.0 although their kinds differ, but it equals neither the text
    // "1" nor true. A null and a missing value differ too, while two missing ones are equal.
    const std::vector<Case> cases {
        { document["major"], "major", true },
        { document["major"], Json(std::string("major")), true },
        { document["Major"], "major", false },
        { document["one"], "major", false },
        { document["true"], "major", false },
        { document["null"], "major", false },
        { document["absent"], "major", false },
        { document["one"], document["oneText"], false },
        { document["one"], document["oneFloat"], true },
        { document["one"], document["true"], false },
        { document["null"], Json(), true },
        { document["null"], Json::missing(), false },
        { document["absent"], Json::missing(), true },
        { document["ab"], document["ba"], true },
        { document["ab"], document["ab2"], false },
        { document["ab"], document["abc"], false },
        { document["abc"], document["ab"], false },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].left == cases[i].right, cases[i].equal) << "case " << i;
        // Compared the other way round as well, since a check that walks just the left side's
        // members would miss an extra one on the right.
        EXPECT_EQ(cases[i].right == cases[i].left, cases[i].equal) << "case " << i;
    }
}

TEST(Json, WritersKeepOrderAndUtf8)
{
    const Json document
        = parsed("{ \"b\" : [1, 2.5, \"x\\u00e9\\\"/\", 100.0], \"a\": {\"n\": null, \"e\": {}}, \"z\": [] }");
    EXPECT_EQ(document.compact(), "{\"b\":[1,2.5,\"x\xC3\xA9\\\"/\",100.0],\"a\":{\"n\":null,\"e\":{}},\"z\":[]}");
    EXPECT_EQ(document.pretty(),
        "{\n"
        "  \"b\": [\n"
        "    1,\n"
        "    2.5,\n"
        "    \"x\xC3\xA9\\\"/\",\n"
        "    100.0\n"
        "  ],\n"
        "  \"a\": {\n"
        "    \"n\": null,\n"
        "    \"e\": {}\n"
        "  },\n"
        "  \"z\": []\n"
        "}");
    EXPECT_EQ(parsed(document.pretty()), document);
    EXPECT_EQ(parsed(document.pretty()).compact(), document.compact());
    EXPECT_EQ(Json::missing().compact(), "null");
    // A byte that is not valid UTF-8 is written as the replacement character U+FFFD. The parser,
    // by contrast, refuses such a byte.
    EXPECT_EQ(Json("\xFF").compact(), "\"\xEF\xBF\xBD\"");
}

// A repeated member keeps its first place and takes its last value, in small objects and in objects
// large enough to be read through an index of their members alike.
TEST(Json, RepeatedMembersKeepTheirFirstPlaceAndTheirLastValue)
{
    for (const int size : { 3, 40 }) {
        std::string text = "{";
        std::vector<std::string> order;
        for (int i = 0; i < size; ++i) {
            text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
            order.push_back("k" + std::to_string(i));
        }
        // Repeats k1 and then k0, against their first order, and changes the kind of both. For
        // size 3 the expected order is k0, k1, k2, nested, so just "nested" is added to it below.
        text += R"("k1": "again", "nested": {"x": [1, {"y": 2, "y": 3}]}, "k0": {"deep": true}})";
        order.push_back("nested");
        const Json document = parsed(text);
        EXPECT_EQ(names(document.entries()), order) << size;
        EXPECT_EQ(document["k1"], Json("again")) << size;
        EXPECT_EQ(document["k0"]["deep"], Json(true)) << size;
        // The rule holds at depth too: the inner object has y twice and keeps 3.
        EXPECT_EQ(document["nested"]["x"][1].compact(), R"({"y":3})") << size;
        EXPECT_EQ(document["k2"], Json(2)) << size;
    }
}

TEST(Json, StrictParsingRefusesScalarsAndMalformedTexts)
{
    // A bare scalar is refused, as the outermost value must be an array or an object. 1e400 is
    // beyond the range of a double. Nesting may be 512 deep: 513 is refused, and so are 50000
    // levels that start after a string holding an escaped quote.
    const std::vector<std::string> refused { "", "   ", "42", "\"text\"", "true", "null", "{", "[1,]",
        "{\"a\":1,}", "{} x", "{}{}", "{'a':1}", "{\"a\":01}", "[NaN]", "[Infinity]", "/* c */ {}",
        "[\"\xFF\"]", "{\"a\" 1}", "[1e400]", std::string(513, '[') + std::string(513, ']'),
        "[\"\\\"\"," + std::string(50000, '[') + std::string(50000, ']') + "]" };
    for (const std::string& text : refused) {
        std::string error;
        EXPECT_FALSE(Json::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Brackets inside a string are not nesting. The last text has 600 of them after an escaped
    // quote, so taking that quote for the end of the string would wrongly count them as levels.
    const std::vector<std::string> accepted { "[]", "{}", " \n{\"a\": 1}\t", "[\"[{\\\"\"]",
        std::string(512, '[') + std::string(512, ']'), "[\"\\\"" + std::string(600, '[') + "\"]" };
    for (const std::string& text : accepted) {
        EXPECT_TRUE(Json::parse(text)) << text;
    }
}

TEST(Json, BuildsValuesFromTextsNumbersListsAndMaps)
{
    // The missing member is left out of the result, whereas nullptr is kept as null. The map comes
    // out as a, z because std::map iterates in key order.
    const Json built(Json::Members { { "k", "v" }, { "n", 1 }, { "amount", 11.8 }, { "b", true }, { "nil", nullptr },
        { "ids", Json(std::vector<int> { 3, 1 }) }, { "absent", Json::missing() },
        { "map", Json(std::map<std::string, std::string> { { "z", "1" }, { "a", "2" } }) } });
    EXPECT_EQ(built.compact(),
        R"({"k":"v","n":1,"amount":11.8,"b":true,"nil":null,"ids":[3,1],"map":{"a":"2","z":"1"}})");
    EXPECT_TRUE(built["n"].isInteger());
    EXPECT_EQ(Json(std::int64_t { -5 }).integer(), -5);
    EXPECT_EQ(Json(std::uint64_t { 7 }).string(), "7");
    // Seven significant digits, one more than the default stream precision would keep; that would
    // round it to 131074.
    EXPECT_EQ(Json(131073.5).string(), "131073.5");
    EXPECT_EQ(Json(std::string_view("sv")).string(), "sv");
    EXPECT_TRUE(Json().isNull());
    EXPECT_TRUE(Json::emptyArray().isArray());
    EXPECT_TRUE(Json::emptyObject().isObject());
}

TEST(Json, SettingMembersKeepsPositionsAndLeavesCopiesAlone)
{
    const Json original = parsed(R"({"a": 1, "b": {"c": 2}, "d": 3})");
    // The copy must be independent: every change below is made to it, and the original is written
    // out unchanged afterwards.
    Json changed = original;
    changed.set("b", "replaced");
    changed.set("e", 4);
    // Setting a member to a missing value removes it. A replaced member such as "b" keeps its
    // place, and a new one goes to the end.
    changed.set("a", Json::missing());
    changed.remove("d");
    changed.remove("absent");
    EXPECT_EQ(changed.compact(), R"({"b":"replaced","e":4})");
    EXPECT_EQ(original.compact(), R"({"a":1,"b":{"c":2},"d":3})");

    Json member = original["b"];
    // The member was taken out as a value of its own, so the document it came from does not gain
    // "x".
    member.set("x", true);
    EXPECT_EQ(member.compact(), R"({"c":2,"x":true})");
    EXPECT_EQ(original["b"].compact(), R"({"c":2})");

    Json self = parsed(R"({"a": 1})");
    // The argument is the object being changed. The value from before the call is stored, so
    // "copy" holds just {"a":1} and not itself.
    self.set("copy", self);
    self.set("inner", self["a"]);
    EXPECT_EQ(self.compact(), R"({"a":1,"copy":{"a":1},"inner":1})");

    // set() turns a value that is no object into one and drops the text, and append() makes an
    // array of a missing value. remove() leaves a text as it is.
    Json text("abc");
    text.set("k", "v");
    EXPECT_EQ(text.compact(), R"({"k":"v"})");
    Json list = Json::missing();
    list.append(1);
    list.append("two");
    // An appended missing value becomes null and takes up a position, unlike in set(), where it
    // removes the member.
    list.append(Json::missing());
    EXPECT_EQ(list.compact(), R"([1,"two",null])");
    Json notObject("abc");
    notObject.remove("abc");
    EXPECT_EQ(notObject.string(), "abc");
}
