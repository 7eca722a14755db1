/*
 * Writes form fields into a request body in the order given, replacing any earlier body.
 */
#include "checkout/host/setBodyContent.h"

#include "platform/foundation/PercentEncoding.h"

namespace tarnwick {

using platform::PercentEncoding;

void setBodyContent(platform::HttpRequest& request, const FormParameters& parameters)
{
    std::string body;
    for (const auto& [name, value] : parameters) {
        // Each pair writes at least "=", so the body is empty only before the first: a=1 and an
        // absent b give "a=1&b=".
        if (!body.empty())
            body += '&';
        body += PercentEncoding::formUrlEncoded(name);
        body += '=';
        body += PercentEncoding::formUrlEncoded(value.value_or(std::string()));
    }
    request.body = std::move(body);
}

// The fields go out in the map's key order.
void setBodyContent(platform::HttpRequest& request, const std::map<std::string, std::string>& parameters)
{
    setBodyContent(request, FormParameters(parameters.begin(), parameters.end()));
}

} // namespace tarnwick
