#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::sandbox {

// The HTML of the bank road: the simulated bank's page, the pages that move the browser on by posting a
// form, and the gateway's completion page with its `response_data`.
class BankPages {
public:
    // A page that posts `fields` to `action` as soon as it loads.
    static std::string autoPost(const std::string& action, const std::map<std::string, std::string>& fields);
    // The approval page of the bank `bankName` for `reference`: the summary's lines (label and value, in
    // order), and Approve and Decline. With `decision` ("approve" or "decline") the page takes that button
    // at once.
    static std::string bankPage(const std::string& bankName, const std::vector<std::pair<std::string, std::string>>& summary,
        const std::string& reference, const std::optional<std::string>& decision);
    // The completion page: its script defines `response_data` as `responseData`, or defines nothing.
    static std::string completionPage(const std::optional<nlohmann::ordered_json>& responseData);
};

} // namespace tarnwick::sandbox
