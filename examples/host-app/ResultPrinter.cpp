/*
 * Ends each line with a flush, so it is out before `finished_` runs, whatever that function does
 * next.
 */
#include "ResultPrinter.h"

namespace tarnwick::demo {

ResultPrinter::ResultPrinter(std::ostream& out, std::function<void(const platform::Json&)> finished)
    : out_(out)
    , finished_(std::move(finished))
{
}

void ResultPrinter::KovCallback(const platform::Json& data)
{
    out_ << data.compact() << std::endl;
    finished_(data);
}

} // namespace tarnwick::demo
