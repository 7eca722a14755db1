#pragma once

// Internal to the foundation: JSON text into an ordered document in time that grows with the text.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace tarnwick::platform {

// Reads one JSON text strictly, with the same results as the library's own parser (a repeated member
// keeps its first position and takes its last value), but without searching an object's members one by
// one for every member read: replies with thousands of members in one object parse in linear time.
// Throws the library's parse error on a malformed text, and NestedTooDeep at the first object or array
// nested deeper than maximumDepth: writing and comparing documents recurse once per level, so deeper
// ones are never built.
class JsonReader {
public:
    using Document = nlohmann::ordered_json;

    static constexpr std::size_t maximumDepth = 512;
    struct NestedTooDeep { };

    static Document read(std::string_view text);
};

} // namespace tarnwick::platform
