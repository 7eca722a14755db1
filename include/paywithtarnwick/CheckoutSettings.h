#pragma once

#include <string>

namespace tarnwick {

/**
 * What a host sets before a checkout: where the gateway is, which certificate authority to trust
 * for it, where the library keeps its key store and user defaults, and the key store tag of the
 * gateway's public key.
 *
 * @code
 * tarnwick::CheckoutSettings settings = tarnwick::CheckoutSettings::current();
 * settings.testBaseUrl = "https://127.0.0.1:8443";
 * settings.caBundlePath = "/tmp/sandbox-ca.pem";
 * tarnwick::CheckoutSettings::apply(settings);
 * @endcode
 *
 * TLS peer and host verification is always on; a gateway with a private certificate authority is
 * trusted by naming that authority's PEM file in caBundlePath, never by switching verification off.
 * Apply settings on the main thread, between checkouts.
 */
struct CheckoutSettings {
    /// The production gateway: scheme and host (and port), no trailing slash.
    std::string productionBaseUrl = "https://gateway.example.invalid";
    /// The test gateway, used for records whose mode is "test".
    std::string testBaseUrl = "https://test-gateway.example.invalid";
    /// PEM file of extra certificate authorities to trust besides the system's; empty: none.
    std::string caBundlePath;
    /// Folder of the key store and user defaults; empty: the application's data folder.
    std::string dataFolder;
    /// Key store tag under which the gateway's public key is kept (a reverse-DNS text).
    std::string keyTag = "com.tarnwick.paywithtarnwick.gatewaykey";

    /// The settings in force.
    static CheckoutSettings current();
    /// Puts `settings` in force for the checkouts that start after this call.
    static void apply(const CheckoutSettings& settings);
};

} // namespace tarnwick
