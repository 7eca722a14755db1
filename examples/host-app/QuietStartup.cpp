#include "QuietStartup.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace tarnwick::demo {

namespace {

    QtMessageHandler passOn = nullptr;

    // Lines the engine writes at every headless start whatever its settings, in Qt's default category.
    bool isKnownNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        static const std::set<QString> noise {
            // Said whenever the sandbox is off, which a run as root needs.
            QStringLiteral("Sandboxing disabled by user."),
            // Said when there is no GPU, which a run without a display never has.
            QStringLiteral("No suitable graphics backend found"),
        };
        const bool defaultCategory = !context.category || std::string(context.category) == "default";
        return (type == QtInfoMsg || type == QtWarningMsg) && defaultCategory && noise.contains(message.trimmed());
    }

    void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!isKnownNoise(type, context, message))
            passOn(type, context, message);
    }

    // Puts `ours` first in the variable, so that whatever the user set there comes later and wins.
    void putFirst(const char* name, const std::string& ours)
    {
        const char* theirs = std::getenv(name);
        setenv(name, (theirs && *theirs ? ours + " " + theirs : ours).c_str(), 1);
    }

} // namespace

QuietStartup::QuietStartup()
{
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        std::string folder = (std::filesystem::temp_directory_path() / "host-app-runtime-XXXXXX").string();
        if (mkdtemp(folder.data())) {
            runtimeFolder_ = folder;
            setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        }
    }
    // Software drawing, as there is no GPU: the engine then neither looks for one nor complains.
    setenv("QT_QUICK_BACKEND", "software", 0);
    putFirst("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // The engine's dump of its configuration. Rules in QT_LOGGING_RULES come later and win.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    passOn = qInstallMessageHandler(filter);
}

QuietStartup::~QuietStartup()
{
    qInstallMessageHandler(passOn);
    if (!runtimeFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeFolder_, ignored);
    }
}

} // namespace tarnwick::demo
