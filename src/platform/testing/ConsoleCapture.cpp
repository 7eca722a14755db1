/*
 * Collects Qt messages of the ConsoleLog category in the lines of the live capture and hands other
 * messages to the handler found at construction. Qt calls a plain function with no context of its
 * own, so record reaches the capture through activeLines, which the mutex guards together with the
 * lines.
 */
#include "platform/testing/ConsoleCapture.h"

#include "platform/foundation/ConsoleLog.h"

#include <QString>
#include <QtGlobal>

#include <cstring>
#include <mutex>

namespace tarnwick::platform::testing {

namespace {

    // Lines may be written on any thread.
    std::mutex mutex;
    std::vector<std::string>* activeLines = nullptr;
    QtMessageHandler previous = nullptr;

    void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && std::strcmp(context.category, ConsoleLog::category) == 0) {
            std::lock_guard lock(mutex);
            if (activeLines) {
                activeLines->push_back(message.toStdString());
                return;
            }
        }
        if (previous) {
            previous(type, context, message);
        }
    }

    std::string joined(const std::vector<std::string>& lines, std::size_t from)
    {
        std::string text;
        for (std::size_t i = from; i < lines.size(); ++i) {
            text.append(lines[i]).append("\n");
        }
        return text;
    }

} // namespace

ConsoleCapture::ConsoleCapture()
{
    {
        std::lock_guard lock(mutex);
        activeLines = &lines_;
    }
    previous = qInstallMessageHandler(record);
}

ConsoleCapture::~ConsoleCapture()
{
    // The handler goes first; a record call still under way finds activeLines null once it is
    // cleared and passes its message to previous.
    qInstallMessageHandler(previous);
    std::lock_guard lock(mutex);
    activeLines = nullptr;
}

std::string ConsoleCapture::text() const
{
    std::lock_guard lock(mutex);
    return joined(lines_, 0);
}

std::string ConsoleCapture::take()
{
    std::lock_guard lock(mutex);
    std::string text = joined(lines_, taken_);
    // Only the mark moves, so text() still returns everything: with three lines and taken_ at 2,
    // this call returns the third and leaves taken_ at 3.
    taken_ = lines_.size();
    return text;
}

} // namespace tarnwick::platform::testing
