#pragma once

// Internal to the platform's network code: the certificate authorities the system trusts.
#include <QList>
#include <QSslCertificate>

#include <functional>

namespace tarnwick::platform {

// Reading every authority of the system's store takes milliseconds, so it is read once per process, and
// only when a request first needs the list: an https request of a transport that trusts a CA bundle
// besides the system's authorities. Without a bundle the TLS layer looks authorities up as it needs them.
class SystemAuthorities {
public:
    using Reader = std::function<QList<QSslCertificate>()>;

    // The authorities, read on the first call. Callable from any thread.
    static QList<QSslCertificate> list();
    // Replaces the reader (an empty one restores the system's) and forgets what was read; for tests.
    static Reader install(Reader reader);
};

} // namespace tarnwick::platform
