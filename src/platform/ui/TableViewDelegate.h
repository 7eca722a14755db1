#pragma once

#include "platform/ui/IndexPath.h"

#include <optional>

namespace tarnwick::platform {

class TableView;

// What a table tells about taps and asks about row heights.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // Nothing: the table's own row height.
    virtual std::optional<double> heightForRowAt(TableView&, const IndexPath&) { return std::nullopt; }
    virtual void didSelectRowAt(TableView&, const IndexPath&) { }
    virtual void didDeselectRowAt(TableView&, const IndexPath&) { }
};

} // namespace tarnwick::platform
