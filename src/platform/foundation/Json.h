#pragma once

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::platform {

// A JSON value read the way the screens read gateway replies: by key or index, through typed views
// that never fail. Objects keep their members in document order, which is also their enumeration
// order. A key or index that is not there gives a "missing" value, which is not null.
//
// Values are immutable documents shared between copies, so copying a value or reading a member is
// cheap; setting a member copies the value first when it is shared. A value may be handed between
// threads; one value must not be changed on one thread while another thread uses it.
class Json {
public:
    enum class Kind { Missing, Null, Boolean, Integer, Floating, Text, Array, Object };

    // (member name, member value) in order; also (position as decimal text, element) for an array.
    using Members = std::vector<std::pair<std::string, Json>>;

    Json(); // null
    Json(std::nullptr_t);
    Json(bool value);
    Json(double value);
    Json(const char* text);
    Json(std::string text);
    Json(std::string_view text);
    // Any integer type; bool and char are not numbers here.
    template <std::integral Integer>
        requires(!std::same_as<Integer, bool> && !std::same_as<Integer, char>)
    Json(Integer value)
        : Json(Json::fromInteger(value))
    {
    }
    explicit Json(const std::vector<Json>& elements);
    explicit Json(const Members& members);
    template <class Element>
        requires std::constructible_from<Json, const Element&>
    explicit Json(const std::vector<Element>& elements)
        : Json(std::vector<Json>(elements.begin(), elements.end()))
    {
    }
    template <class Value>
        requires std::constructible_from<Json, const Value&>
    explicit Json(const std::map<std::string, Value>& members)
        : Json(Members(members.begin(), members.end()))
    {
    }

    static Json missing();
    static Json emptyArray();
    static Json emptyObject();

    // Strict: the whole text must be one JSON object or array, in UTF-8, nested at most 512 deep.
    // On failure gives nothing and, when asked for, a description of the fault.
    static std::optional<Json> parse(std::string_view text, std::string* error = nullptr);

    // UTF-8 JSON text, pretty-printed with two-blank indentation, or compact (no blanks or line breaks).
    // Members stay in order. A missing value and numbers that are not finite write as null.
    std::string pretty() const;
    std::string compact() const;

    Kind kind() const;
    bool exists() const; // present, null included
    bool isNull() const;
    bool isBoolean() const;
    bool isNumber() const;
    bool isInteger() const; // a number written without fraction or exponent
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    // The member or element; missing when this is no object or array or has no such member or element.
    Json operator[](std::string_view key) const;
    Json operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    Json operator[](std::size_t index) const;
    Json operator[](int index) const;

    // Text view: a text itself, a number in decimal ("100", "99.5"), a Boolean "true" or "false",
    // anything else (null, array, object, missing) "".
    std::string string() const;
    // The text of a JSON text; nothing for any other value.
    std::optional<std::string> optionalString() const;
    // Number view: a number itself, a Boolean 1 or 0, a text spelling a decimal number that number
    // (see AmountText::parse), anything else 0.
    double number() const;
    // A number itself or a Boolean as 1 or 0; nothing for any other value, numeric texts included.
    std::optional<double> optionalNumber() const;
    // The number view's integer part (truncated, limited to the 64-bit range); integers exactly.
    std::int64_t integer() const;
    // True for true, a non-zero number, or the texts "true", "y", "t", "yes", "1" in any letter case.
    bool boolean() const;
    // The elements of an array; empty, or nothing, for any other value.
    std::vector<Json> array() const;
    std::optional<std::vector<Json>> optionalArray() const;
    // The members of an object in order; empty, or nothing, for any other value.
    Members object() const;
    std::optional<Members> optionalObject() const;
    // Enumeration: an object's members, an array's (position as decimal text, element) pairs,
    // nothing for any other value.
    Members entries() const;
    // Elements of an array or members of an object; 0 for any other value.
    std::size_t size() const;

    // Same kind and same content: a text equals only a text with the same characters, numbers equal
    // by value (1 equals 1.0), objects by their members whatever their order, arrays element by
    // element. A missing value equals only a missing value.
    bool operator==(const Json& other) const;

    // Builders. A value that is no object (no array) becomes an empty one before a member is set (an
    // element appended). Setting an existing member keeps its position; a new one goes last; setting
    // a missing value removes the member. Removing from anything but an object changes nothing.
    void set(std::string_view key, const Json& value);
    void remove(std::string_view key);
    void append(const Json& element);

private:
    using Document = nlohmann::ordered_json;

    Json(std::shared_ptr<const Document> root, const Document* node);
    explicit Json(Document&& document);
    static Json fromInteger(std::int64_t value);
    static Json fromInteger(std::uint64_t value);
    template <std::signed_integral Integer>
    static Json fromInteger(Integer value)
    {
        return fromInteger(static_cast<std::int64_t>(value));
    }
    template <std::unsigned_integral Integer>
    static Json fromInteger(Integer value)
    {
        return fromInteger(static_cast<std::uint64_t>(value));
    }

    Json child(const Document& node) const;
    Document& mutableDocument();

    std::shared_ptr<const Document> root_; // shared by copies; changed only when this value alone holds it
    const Document* node_ = nullptr; // this value within root_; null when missing
};

} // namespace tarnwick::platform
