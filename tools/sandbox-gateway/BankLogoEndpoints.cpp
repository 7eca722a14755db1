/*
 * Answers requests for bank logos and coupon images with small SVG badges drawn from the
 * merchant's profile. Both routes share one lookup, which cuts the folder off the path and uses
 * the rest as the key into the profile's entries. An entry may instead be marked broken, to give
 * clients an image that cannot be decoded.
 */
#include "BankLogoEndpoints.h"

#include "SandboxGateway.h"

#include <cctype>

namespace tarnwick::sandbox {

namespace {

    using Json = nlohmann::ordered_json;

    // Only the characters a colour or initials need go into the drawing.
    std::string plain(const std::string& text)
    {
        std::string kept;
        // Dropping quotes, "&" and angle brackets keeps a value from ending its attribute or
        // adding markup: "#1a3c96" passes unchanged, "A&B" becomes "AB". The cast is needed
        // because isalnum is undefined for negative char values.
        for (const char c : text) {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '#')
                kept.push_back(c);
        }
        return kept;
    }

    GatewayReply logo(const GatewayRequest& request, const std::string& folder, const Json& logos)
    {
        // Relies on the route pattern, which lets through only paths that begin with the folder.
        const std::string name = request.path.substr(folder.size());
        const auto found = logos.find(name);
        if (found == logos.end() || !found->is_object())
            return GatewayReply { 404, "No such logo", "text/plain" };
        // Status and type claim a good PNG, so the failure shows only when the client decodes the
        // body.
        if (found->value("broken", false))
            return GatewayReply { 200, "This logo is being redrawn.", "image/png" };
        return GatewayReply { 200, BankLogoEndpoints::badge(found->value("colour", "#1a3c96"), found->value("initials", "")),
            "image/svg+xml" };
    }

} // namespace

std::string BankLogoEndpoints::badge(const std::string& colour, const std::string& initials)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
           "<rect width='64' height='64' rx='14' fill='"
        + plain(colour)
        + "'/><text x='32' y='41' font-family='sans-serif' font-size='22' font-weight='bold' fill='#ffffff' "
          "text-anchor='middle'>"
        + plain(initials) + "</text></svg>";
}

void BankLogoEndpoints::install(SandboxGateway& gateway)
{
    // The handlers hold the gateway by reference, so it must outlive its routes. They read the
    // profile on each request, not once at installation.
    gateway.addRoute("GET", std::string(logoFolder) + ".*", [&gateway](const GatewayRequest& request) {
        return logo(request, logoFolder, gateway.profile().bankLogos());
    });
    gateway.addRoute("GET", std::string(couponFolder) + ".*", [&gateway](const GatewayRequest& request) {
        return logo(request, couponFolder, gateway.profile().couponImages());
    });
}

} // namespace tarnwick::sandbox
