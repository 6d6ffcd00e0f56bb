/*
 * Holds back Qt's messages for as long as a guard lives and replays them to the earlier handler
 * when it goes. A fatal message about the platform plugin is not queued: HoldMessage writes one
 * line and ends the process on the spot. Qt takes a plain function as its handler, so the state
 * sits in variables that all guards share, and only one guard may live at a time.
 */
#include "window_system_guard.h"

#include "command_line.h"

#include "output/quoted_name.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// Owns copies of the context's strings, because QMessageLogContext carries bare pointers that need
// not outlive the handler's call.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    std::string function;
    std::string category;
    int line;
    QString text;
};

QtMessageHandler g_previous = nullptr;
QList<HeldMessage>* g_held = nullptr;
std::string* g_refusal = nullptr; // the line written instead of the display's, when not empty
int g_refusalStatus = kExitNoDisplay;

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_previous)
        g_previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        // An empty refusal counts as none, so a caller with nothing to refuse can pass an empty
        // string and still get the display's line and status.
        const bool refused = g_refusal && !g_refusal->empty();
        const std::string line
            = (refused ? *g_refusal
                       : NoDisplayMessage(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY")))
            + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Ends the process without running destructors or exit handlers, since the application
        // object is still being built. Such an exit need not flush streams, hence the explicit
        // flush before it.
        std::_Exit(refused ? g_refusalStatus : kExitNoDisplay);
    }
    // Qt ends the program once the handler returns from a fatal message, so one put in the queue
    // would never be shown.
    if (type == QtFatalMsg) {
        PassOn(type, context, text);
        return;
    }
    g_held->append(
        { type, context.file ? context.file : "", context.function ? context.function : "",
            context.category ? context.category : "", context.line, text });
}

} // namespace

std::string NoDisplayMessage(const char* platform, const char* display)
{
    const std::string name = platform ? platform : "";
    // Matches "xcb" only at the start of the name. An unset or empty platform also counts as X, so
    // DISPLAY is then the variable to blame.
    const bool x11 = name.empty() || name.rfind("xcb", 0) == 0;
    std::string line = std::string(kProgramName) + ": cannot open the display";
    if (!x11)
        return line + " of the window system " + QuotedName(name) + " (QT_QPA_PLATFORM)";
    if (!display || !*display)
        return line + ": DISPLAY is not set (start the program inside a desktop session)";
    return line + " " + QuotedName(display) + " (DISPLAY)";
}

WindowSystemGuard::WindowSystemGuard()
{
    // The list must exist before the handler is installed, as HoldMessage appends to it without a
    // check.
    g_held = new QList<HeldMessage>;
    g_previous = qInstallMessageHandler(HoldMessage);
}

WindowSystemGuard::WindowSystemGuard(std::string refusal, int status)
    : WindowSystemGuard()
{
    g_refusal = new std::string(std::move(refusal));
    g_refusalStatus = status;
}

WindowSystemGuard::~WindowSystemGuard()
{
    // The earlier handler goes back first, so that a message raised during the replay cannot be
    // appended to the list being walked.
    qInstallMessageHandler(g_previous);
    for (const HeldMessage& m : *g_held) {
        const QMessageLogContext context(
            m.file.c_str(), m.line, m.function.c_str(), m.category.c_str());
        PassOn(m.type, context, m.text);
    }
    delete g_held;
    delete g_refusal;
    g_refusal = nullptr;
    g_held = nullptr;
}
