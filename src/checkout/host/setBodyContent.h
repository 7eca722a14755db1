#pragma once

#include "platform/net/HttpRequest.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

// The fields of a gateway form in the order they are written; an absent value is sent as "".
using FormParameters = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Sets the request's body to the form: each key and value percent-encoded as
// application/x-www-form-urlencoded, written "key=value", pairs joined by "&". Callers pass plain
// values and never escape them themselves. The one body format of every gateway post.
void setBodyContent(platform::HttpRequest& request, const FormParameters& parameters);
void setBodyContent(platform::HttpRequest& request, const std::map<std::string, std::string>& parameters);

} // namespace tarnwick
