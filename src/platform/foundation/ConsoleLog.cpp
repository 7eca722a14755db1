/*
 * Decodes a UTF-8 line and logs it through one Qt category at the severity that matches the given
 * level.
 */
#include "platform/foundation/ConsoleLog.h"

#include <QLoggingCategory>
#include <QString>

namespace tarnwick::platform {

namespace {

    Q_LOGGING_CATEGORY(checkoutCategory, ConsoleLog::category)

} // namespace

void ConsoleLog::write(Level level, std::string_view line)
{
    // The length is passed because a string_view need not end in a zero byte.
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    switch (level) {
    case Level::Debug:
        qCDebug(checkoutCategory).noquote() << text;
        break;
    case Level::Info:
        qCInfo(checkoutCategory).noquote() << text;
        break;
    case Level::Warning:
        qCWarning(checkoutCategory).noquote() << text;
        break;
    }
}

} // namespace tarnwick::platform
