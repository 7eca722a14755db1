/*
 * Holds an identifier and shares ownership of both controllers, so neither is destroyed while the
 * segue exists; the references the accessors return last only as long as the segue.
 */
#include "platform/ui/Segue.h"

namespace tarnwick::platform {

Segue::Segue(std::string identifier, std::shared_ptr<ViewController> source, std::shared_ptr<ViewController> destination)
    : identifier_(std::move(identifier))
    , source_(std::move(source))
    , destination_(std::move(destination))
{
}

const std::string& Segue::identifier() const
{
    return identifier_;
}

const std::shared_ptr<ViewController>& Segue::source() const
{
    return source_;
}

const std::shared_ptr<ViewController>& Segue::destination() const
{
    return destination_;
}

} // namespace tarnwick::platform
