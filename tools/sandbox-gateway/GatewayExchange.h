#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace tarnwick::sandbox {

// One request as an endpoint sees it: its path and its form (body form or query, first value of a name).
struct GatewayRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> form;

    std::string field(const std::string& name) const
    {
        const auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    }
};

// What an endpoint answers.
struct GatewayReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";

    static GatewayReply json(const nlohmann::ordered_json& value)
    {
        return GatewayReply { 200, value.dump(), "application/json" };
    }
};

} // namespace tarnwick::sandbox
