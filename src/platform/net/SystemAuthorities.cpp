/*
 * Keeps one process-wide list behind a mutex, filled by the first call that needs it and emptied
 * whenever a reader is installed.
 */
#include "platform/net/SystemAuthorities.h"

#include <QSslConfiguration>

#include <mutex>
#include <optional>
#include <utility>

namespace tarnwick::platform {

namespace {

    struct Store {
        std::mutex mutex;
        SystemAuthorities::Reader reader;
        std::optional<QList<QSslCertificate>> read;
    };

    Store& store()
    {
        static Store instance;
        return instance;
    }

} // namespace

QList<QSslCertificate> SystemAuthorities::list()
{
    Store& kept = store();
    // Held while reading, so threads asking together share one read; a reader must therefore not
    // call this class itself.
    std::lock_guard lock(kept.mutex);
    if (!kept.read)
        kept.read = kept.reader ? kept.reader() : QSslConfiguration::systemCaCertificates();
    return *kept.read;
}

SystemAuthorities::Reader SystemAuthorities::install(Reader reader)
{
    Store& kept = store();
    std::lock_guard lock(kept.mutex);
    kept.read.reset();
    return std::exchange(kept.reader, std::move(reader));
}

} // namespace tarnwick::platform
