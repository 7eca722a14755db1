#pragma once

// What the real web engine's pages trust besides the system's authorities (internal to the platform layer).
#include <filesystem>
#include <optional>

class QWebEngineCertificateError;

namespace tarnwick::platform {

// The engine refuses a chain that no authority of the system vouches for. Of those refusals, a chain the
// CA bundle vouches for (see BundleChainCheck: for the page's host, valid now) is accepted; every other
// certificate error stays refused: a wrong host, a date out of range, a revoked or weak certificate, and
// any error without a bundle. Main thread only.
class BundleTrust {
public:
    // From now on the bundle at `bundle` (read now) vouches for pages; none: no page is accepted here.
    static void use(const std::optional<std::filesystem::path>& bundle);
    // Accepts or refuses the certificate of `error`'s page.
    static void answer(QWebEngineCertificateError error);
};

} // namespace tarnwick::platform
