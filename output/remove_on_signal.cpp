#include "remove_on_signal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Signals whose default action ends the program, the real-time ones aside (added at run time).
constexpr std::array kEndingSignals { SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS,
    SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS };

// Two slots, so that a handler (on any thread) never reads a name half written: the next name
// goes into the other slot, which then becomes the current one.
std::array<std::array<char, 4096>, 2> g_paths {};
std::atomic<int> g_current { -1 }; // -1: no file
static_assert(std::atomic<int>::is_always_lock_free);

std::array<struct sigaction, NSIG> g_old {};
std::array<bool, NSIG> g_installed {};

// Only async-signal-safe calls: unlink, sigaction, raise. The signal, raised again with the
// disposition it had before, is delivered once the handler returns.
extern "C" void RemoveAndRaise(int signal)
{
    const int current = g_current.load();
    if (current >= 0)
        ::unlink(g_paths[static_cast<std::size_t>(current)].data());
    ::sigaction(signal, &g_old[static_cast<std::size_t>(signal)], nullptr);
    ::raise(signal);
}

void Install(int signal)
{
    const auto at = static_cast<std::size_t>(signal);
    if (::sigaction(signal, nullptr, &g_old[at]) != 0 || g_old[at].sa_handler == SIG_IGN)
        return;
    struct sigaction action { };
    action.sa_handler = RemoveAndRaise;
    sigfillset(&action.sa_mask); // one handler at a time
    g_installed[at] = ::sigaction(signal, &action, nullptr) == 0;
}

} // namespace

void NoteTemporaryFile(const char* path)
{
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= g_paths[0].size()) {
        g_current.store(-1);
        return;
    }
    const int next = g_current.load() == 0 ? 1 : 0;
    std::memcpy(g_paths[static_cast<std::size_t>(next)].data(), path, length + 1);
    g_current.store(next);
}

RemoveOnSignal::RemoveOnSignal(std::span<const int> leaveAlone)
{
    const auto install = [leaveAlone](int signal) {
        if (std::find(leaveAlone.begin(), leaveAlone.end(), signal) == leaveAlone.end())
            Install(signal);
    };
    for (const int signal : kEndingSignals)
        install(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        install(signal);
}

RemoveOnSignal::~RemoveOnSignal()
{
    for (std::size_t at = 0; at < g_installed.size(); ++at) {
        if (g_installed[at])
            ::sigaction(static_cast<int>(at), &g_old[at], nullptr);
        g_installed[at] = false;
    }
}
