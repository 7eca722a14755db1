/*
 * Supports the discount tests with a checkout harness that registers the needed scenes, finds
 * discount requests and answers them. formFields() turns a request body back into ordered pairs
 * for comparison with what was entered.
 */
#pragma once

#include "../modes/ModesTestSupport.h"
#include "checkout/discount/DiscountScenes.h"
#include "checkout/kit/KitScenes.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::testing {

// A form body as the gateway reads it: the pairs in order, percent-decoded.
inline std::vector<std::pair<std::string, std::string>> formFields(const std::string& body)
{
    // Turns '+' into a space and "%41" into "A". A '%' with fewer than two characters after it is
    // kept as it stands.
    const auto decode = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    // An empty body gives no fields. A trailing '&' gives one more empty pair, so a stray
    // separator shows up in the count.
    while (start <= body.size() && !body.empty()) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        fields.emplace_back(decode(pair.substr(0, equals)), equals == std::string::npos ? "" : decode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

// The checkout's stack with the discount scenes and the custom alert registered.
class DiscountHarness : public ModesHarness {
public:
    DiscountHarness()
    {
        KitScenes::registerScenes();
        DiscountScenes::registerScenes();
    }

    // Returns copies of answered and pending requests alike, in the order the client lists them.
    std::vector<platform::HttpRequest> discountRequests() const
    {
        std::vector<platform::HttpRequest> found;
        for (const auto& request : network.http().requests())
            if (request.url.text().find("/webservice/applyDiscountCode") != std::string::npos)
                found.push_back(request);
        return found;
    }
    // Returns whether a discount request was there to answer. Queued work has run on return, but
    // steps with a delay still need time->advance().
    bool answerDiscount(const platform::HttpResponse& response)
    {
        const bool answered = network.http().answer(response, "/webservice/applyDiscountCode");
        time->runUntilIdle();
        return answered;
    }
};

} // namespace tarnwick::testing
