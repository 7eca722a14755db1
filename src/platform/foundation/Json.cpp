/*
 * Implements a JSON value as two pointers: a reference-counted document root and the node within
 * it that the value stands for. Parsing and building wrap a new document, while indexing and
 * enumeration make child values that share the root, so a child keeps the whole document alive.
 * The typed views branch on the kind and fall back to a default for kinds they do not cover. The
 * builders go through mutableDocument(), which first gives this value a document of its own unless
 * it already has one.
 */
#include "platform/foundation/Json.h"

#include "platform/foundation/AmountText.h"
#include "platform/foundation/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <limits>

namespace tarnwick::platform {

namespace {

    using Document = nlohmann::ordered_json;

    // The library's messages start with "[json.exception.parse_error.101] "; the reader needs the rest.
    std::string describe(const std::exception& error)
    {
        const std::string_view message = error.what();
        const std::size_t tag = message.find("] ");
        return std::string(tag == std::string_view::npos ? message : message.substr(tag + 2));
    }

    // Numbers come before the type check because 1 and 1.0 are stored as different types. Objects
    // are matched by name, since ordered_json's own comparison depends on member order; equal
    // sizes plus every member of `a` found in `b` is enough, as names do not repeat within an
    // object. So {"a":1,"b":2} equals {"b":2,"a":1.0}.
    bool equal(const Document& a, const Document& b)
    {
        if (a.is_number() && b.is_number()) {
            return a == b;
        }
        if (a.type() != b.type()) {
            return false;
        }
        if (a.is_object()) {
            return a.size() == b.size() && std::all_of(a.items().begin(), a.items().end(), [&](const auto& member) {
                const auto found = b.find(member.key());
                return found != b.end() && equal(member.value(), *found);
            });
        }
        if (a.is_array()) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), equal);
        }
        return a == b;
    }

    // Casting a double outside the 64-bit range is undefined, so such values are caught first. The
    // upper test is >= because 2^63 is already one too large, the lower one < because -2^63 still
    // fits. 1e19 gives 9223372036854775807, and -2.7 gives -2.
    std::int64_t truncated(double value)
    {
        constexpr double limit = 9223372036854775808.0; // 2^63
        if (std::isnan(value)) {
            return 0;
        }
        if (value >= limit) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (value < -limit) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(value);
    }

    bool isTrueText(std::string_view text)
    {
        static constexpr std::array<std::string_view, 5> trueTexts { "true", "y", "t", "yes", "1" };
        std::string lower(text);
        // The parameter is unsigned because tolower is undefined for negative char values, which
        // UTF-8 bytes can be.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return std::find(trueTexts.begin(), trueTexts.end(), lower) != trueTexts.end();
    }

} // namespace

Json::Json()
    : Json(Document())
{
}

Json::Json(std::nullptr_t)
    : Json()
{
}

Json::Json(bool value)
    : Json(Document(value))
{
}

Json::Json(double value)
    : Json(Document(value))
{
}

Json::Json(const char* text)
    : Json(text ? Document(text) : Document())
{
}

Json::Json(std::string text)
    : Json(Document(std::move(text)))
{
}

Json::Json(std::string_view text)
    : Json(Document(std::string(text)))
{
}

Json::Json(const std::vector<Json>& elements)
    : Json(Document::array())
{
    for (const Json& element : elements) {
        append(element);
    }
}

Json::Json(const Members& members)
    : Json(Document::object())
{
    // Going through set() means a repeated name keeps its first position with its last value, and
    // a missing value leaves no member.
    for (const auto& [name, value] : members) {
        set(name, value);
    }
}

Json::Json(std::shared_ptr<const Document> root, const Document* node)
    : root_(std::move(root))
    , node_(node)
{
}

Json::Json(Document&& document)
{
    // node_ takes the address before `root` is moved from; the document itself does not move with
    // its pointer.
    auto root = std::make_shared<Document>(std::move(document));
    node_ = root.get();
    root_ = std::move(root);
}

Json Json::fromInteger(std::int64_t value)
{
    return Json(Document(value));
}

Json Json::fromInteger(std::uint64_t value)
{
    return Json(Document(value));
}

Json Json::missing()
{
    // A null node_ is what marks a missing value; JSON null has a node that holds null.
    return Json(nullptr, nullptr);
}

Json Json::emptyArray()
{
    return Json(Document::array());
}

Json Json::emptyObject()
{
    return Json(Document::object());
}

std::optional<Json> Json::parse(std::string_view text, std::string* error)
{
    const auto fail = [error](std::string message) -> std::optional<Json> {
        if (error) {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    Document document;
    try {
        document = JsonReader::read(text);
    } catch (const JsonReader::NestedTooDeep&) {
        return fail("JSON text nested deeper than " + std::to_string(JsonReader::maximumDepth) + " levels");
    } catch (const std::exception& parseError) {
        return fail(describe(parseError));
    }
    // The reader also accepts a lone scalar such as 42, so the top level is checked here.
    if (!document.is_object() && !document.is_array()) {
        return fail("JSON text did not start with an array or an object");
    }
    return Json(std::move(document));
}

std::string Json::pretty() const
{
    // The replace handler writes U+FFFD for ill-formed UTF-8, where the default one would throw;
    // the constructors take texts unchecked.
    return node_ ? node_->dump(2, ' ', false, Document::error_handler_t::replace) : "null";
}

std::string Json::compact() const
{
    return node_ ? node_->dump(-1, ' ', false, Document::error_handler_t::replace) : "null";
}

Json::Kind Json::kind() const
{
    if (!node_) {
        return Kind::Missing;
    }
    switch (node_->type()) {
    case Document::value_t::boolean:
        return Kind::Boolean;
    case Document::value_t::number_integer:
    case Document::value_t::number_unsigned:
        return Kind::Integer;
    case Document::value_t::number_float:
        return Kind::Floating;
    case Document::value_t::string:
        return Kind::Text;
    case Document::value_t::array:
        return Kind::Array;
    case Document::value_t::object:
        return Kind::Object;
    default:
        return Kind::Null;
    }
}

bool Json::exists() const { return node_ != nullptr; }
bool Json::isNull() const { return kind() == Kind::Null; }
bool Json::isBoolean() const { return kind() == Kind::Boolean; }
bool Json::isNumber() const { return isInteger() || kind() == Kind::Floating; }
bool Json::isInteger() const { return kind() == Kind::Integer; }
bool Json::isString() const { return kind() == Kind::Text; }
bool Json::isArray() const { return kind() == Kind::Array; }
bool Json::isObject() const { return kind() == Kind::Object; }

// `node` must lie inside root_, whose shared ownership keeps the pointer valid.
Json Json::child(const Document& node) const
{
    return Json(root_, &node);
}

Json Json::operator[](std::string_view key) const
{
    if (!isObject()) {
        return missing();
    }
    const auto found = node_->find(key);
    return found == node_->end() ? missing() : child(*found);
}

Json Json::operator[](std::size_t index) const
{
    return isArray() && index < node_->size() ? child((*node_)[index]) : missing();
}

Json Json::operator[](int index) const
{
    return index < 0 ? missing() : (*this)[static_cast<std::size_t>(index)];
}

std::string Json::string() const
{
    switch (kind()) {
    case Kind::Text:
        return node_->get_ref<const std::string&>();
    // Unsigned values are read as such: 18446744073709551615 taken as a signed number would print
    // as -1.
    case Kind::Integer:
        return node_->is_number_unsigned() ? std::to_string(node_->get<std::uint64_t>())
                                           : std::to_string(node_->get<std::int64_t>());
    case Kind::Floating:
        return AmountText::decimal(node_->get<double>());
    case Kind::Boolean:
        return node_->get<bool>() ? "true" : "false";
    default:
        return {};
    }
}

std::optional<std::string> Json::optionalString() const
{
    return isString() ? std::optional(node_->get_ref<const std::string&>()) : std::nullopt;
}

std::optional<double> Json::optionalNumber() const
{
    if (isNumber()) {
        return node_->get<double>();
    }
    if (isBoolean()) {
        return node_->get<bool>() ? 1.0 : 0.0;
    }
    return std::nullopt;
}

double Json::number() const
{
    if (isString()) {
        return AmountText::parse(node_->get_ref<const std::string&>()).value_or(0);
    }
    return optionalNumber().value_or(0);
}

// Integers do not pass through number(), since a double is exact only up to 2^53: 9007199254740993
// would come back as 9007199254740992. Unsigned values above the signed maximum are held at that
// maximum.
std::int64_t Json::integer() const
{
    if (!isInteger()) {
        return truncated(number());
    }
    if (node_->is_number_unsigned()) {
        return static_cast<std::int64_t>(
            std::min<std::uint64_t>(node_->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    }
    return node_->get<std::int64_t>();
}

// Texts are matched against the list of true words, not read as numbers: the text "2" is false,
// while the number 2 is true.
bool Json::boolean() const
{
    if (isString()) {
        return isTrueText(node_->get_ref<const std::string&>());
    }
    return optionalNumber().value_or(0) != 0;
}

std::vector<Json> Json::array() const
{
    return optionalArray().value_or(std::vector<Json>());
}

std::optional<std::vector<Json>> Json::optionalArray() const
{
    if (!isArray()) {
        return std::nullopt;
    }
    std::vector<Json> elements;
    elements.reserve(node_->size());
    for (const Document& element : *node_) {
        elements.push_back(child(element));
    }
    return elements;
}

Json::Members Json::object() const
{
    return optionalObject().value_or(Members());
}

std::optional<Json::Members> Json::optionalObject() const
{
    if (!isObject()) {
        return std::nullopt;
    }
    Members members;
    members.reserve(node_->size());
    for (auto member = node_->begin(); member != node_->end(); ++member) {
        members.emplace_back(member.key(), child(*member));
    }
    return members;
}

Json::Members Json::entries() const
{
    if (!isArray()) {
        return object();
    }
    // Positions become names, so ["x","y"] gives ("0", "x") and ("1", "y").
    Members pairs;
    pairs.reserve(node_->size());
    for (std::size_t index = 0; index < node_->size(); ++index) {
        pairs.emplace_back(std::to_string(index), child((*node_)[index]));
    }
    return pairs;
}

std::size_t Json::size() const
{
    return isArray() || isObject() ? node_->size() : 0;
}

bool Json::operator==(const Json& other) const
{
    if (!node_ || !other.node_) {
        // With at least one side null, the pointers are equal only when both are missing.
        return node_ == other.node_;
    }
    return equal(*node_, *other.node_);
}

// Returns a document that this value alone holds, with node_ at its top. A copy is made when there
// is no root, when others share it, or when this value is a node deeper inside it. Changing a
// child therefore leaves its parent as it was: after b = a["x"], b.set(...) does not alter `a`.
Json::Document& Json::mutableDocument()
{
    if (!root_ || root_.use_count() > 1 || node_ != root_.get()) {
        // The copy is made before root_ is replaced, because node_ points into the old root, which
        // that assignment may free.
        auto own = std::make_shared<Document>(node_ ? *node_ : Document());
        node_ = own.get();
        root_ = std::move(own);
    }
    // Every document is created non-const; the const in root_ guards the shared ones.
    return const_cast<Document&>(*root_);
}

void Json::set(std::string_view key, const Json& value)
{
    if (!value.exists()) {
        remove(key);
        return;
    }
    Document member = *value.node_; // copied first: `value` may live inside this document
    Document& document = mutableDocument();
    if (!document.is_object()) {
        document = Document::object();
    }
    document[std::string(key)] = std::move(member);
}

void Json::remove(std::string_view key)
{
    // Checking first spares a shared document from being copied when there is nothing to remove.
    if (isObject() && node_->contains(key)) {
        mutableDocument().erase(std::string(key));
    }
}

void Json::append(const Json& element)
{
    // Copied before any change, as `element` may be this very value: appending [1] to itself gives
    // [1,[1]]. A missing element is stored as null, whereas set() treats a missing value as a
    // removal.
    Document copy = element.node_ ? *element.node_ : Document();
    Document& document = mutableDocument();
    if (!document.is_array()) {
        document = Document::array();
    }
    document.push_back(std::move(copy));
}

} // namespace tarnwick::platform
