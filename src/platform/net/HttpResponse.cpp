/*
 * Builds responses in two exclusive forms: an answer has a body and no error, a failure has an
 * error, no body and status 0.
 */
#include "platform/net/HttpResponse.h"

namespace tarnwick::platform {

HttpResponse HttpResponse::answer(int statusCode, std::string body)
{
    // A 404 with no bytes still holds a body, so `failed()` is false.
    return { std::move(body), std::nullopt, statusCode };
}

HttpResponse HttpResponse::failure(std::string description)
{
    return { std::nullopt, std::move(description), 0 };
}

HttpResponse HttpResponse::unsupportedUrl()
{
    return failure("unsupported URL");
}

HttpResponse HttpResponse::timedOut()
{
    return failure("The request timed out.");
}

HttpResponse HttpResponse::tooLarge(std::size_t maxBytes)
{
    return failure("The resource exceeds the maximum size of " + std::to_string(maxBytes) + " bytes.");
}

} // namespace tarnwick::platform
