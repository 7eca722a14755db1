#include "ResultPrinter.h"

namespace tarnwick::demo {

ResultPrinter::ResultPrinter(std::ostream& out, std::function<void()> finished)
    : out_(out)
    , finished_(std::move(finished))
{
}

void ResultPrinter::KovCallback(const platform::Json& data)
{
    out_ << data.compact() << std::endl;
    finished_();
}

} // namespace tarnwick::demo
