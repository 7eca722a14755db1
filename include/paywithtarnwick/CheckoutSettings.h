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
 * The bank's pages are trusted alike: a page's certificate that no authority of the system vouches for
 * is accepted only when its chain ends in the bundle, names the page's host and is valid now.
 * The checkout posts the customer's name, e-mail and phone to the gateway, so a base address must
 * use https (http only for a loopback host, such as a local sandbox) and hold scheme, host and port
 * only. Apply settings on the main thread, between checkouts.
 */
struct CheckoutSettings {
    /// The production gateway: scheme and host (and port); a trailing slash is dropped.
    std::string productionBaseUrl = "https://gateway.example.invalid";
    /// The test gateway, used for records whose mode is "test".
    std::string testBaseUrl = "https://test-gateway.example.invalid";
    /// PEM file of extra certificate authorities to trust besides the system's, for the gateway's requests
    /// and the bank's pages; empty: none.
    std::string caBundlePath;
    /// Folder of the key store and user defaults; empty: the application's data folder.
    std::string dataFolder;
    /// Key store tag under which the gateway's public key is kept (a reverse-DNS text).
    std::string keyTag = "com.tarnwick.paywithtarnwick.gatewaykey";
    /// Seconds, above 0 and at most 60, that any request of the checkout may take from the moment it
    /// is sent: past it the request fails as a lost connection would, and its screen goes on from there.
    double requestDeadlineSeconds = 60;

    /// The settings in force.
    static CheckoutSettings current();
    /// Puts `settings` in force for the checkouts that start after this call and returns true. A
    /// base address that is not https (or http to a loopback host), or that has a path, query or
    /// fragment, or a request deadline out of its range, refuses the whole change: the settings in force stay as they were, the function
    /// returns false and describes the fault in `error` when given (and on the library's console).
    static bool apply(const CheckoutSettings& settings, std::string* error = nullptr);
};

} // namespace tarnwick
