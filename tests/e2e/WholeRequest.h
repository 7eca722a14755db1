#pragma once

#include <QByteArray>

namespace tarnwick::e2e {

// Whether `received` holds a request's head and, when it announces one, its body.
inline bool holdsWholeRequest(const QByteArray& received)
{
    const auto headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QByteArray head = received.left(headEnd).toLower();
    const auto field = head.indexOf("\r\ncontent-length:");
    const qsizetype length = field < 0 ? 0 : head.mid(field + 17, head.indexOf("\r\n", field + 2) - field - 17).trimmed().toLongLong();
    return received.size() >= headEnd + 4 + length;
}

} // namespace tarnwick::e2e
