/*
 * Gives a table its rows: an implementation must supply row counts and cells, while the number of
 * sections falls back to one.
 */
#pragma once

#include "platform/ui/IndexPath.h"

#include <memory>

namespace tarnwick::platform {

class TableView;
class TableViewCell;

// What a table asks about its rows.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAt(TableView&, const IndexPath&) = 0;
};

} // namespace tarnwick::platform
