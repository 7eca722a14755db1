#pragma once

#include <map>
#include <string>
#include <vector>

namespace tarnwick::sandbox {

// The hash a merchant sends with a session start, proving it knows the salt:
//   lower-case hex SHA-512 of  key|txnid|amount|productinfo|firstname|email|phone|udf1|...|udf10|salt
// Each field is the value as posted (an absent field counts as empty).
class MerchantHash {
public:
    static const std::vector<std::string>& fieldOrder();
    static std::string compute(const std::map<std::string, std::string>& fields, const std::string& salt);
    // Constant-time comparison of a posted hash with the expected one (hex letters in any case).
    static bool matches(const std::string& posted, const std::string& expected);
};

} // namespace tarnwick::sandbox
