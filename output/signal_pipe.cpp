/*
 * Wakes an event loop when a signal comes. SignalsToPipe points the signals it routes at
 * NoteSignal, which sets g_arrived and writes to the pipe; the loop waits on the read end and then
 * calls DrainSignalPipe. The pipe and the flag are global, so SignalsToPipe objects share them.
 */
#include "signal_pipe.h"

#include <cassert>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_arrived = 0;
int g_pipe[2] = { -1, -1 };

// All a handler may safely do: note the signal, and wake the loop through the pipe.
// The byte is the signal's number, so that the loop knows which came.
extern "C" void NoteSignal(int signal)
{
    g_arrived = 1;
    // A failed write changes errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

int SignalPipeReadEnd()
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    return g_pipe[0];
}

SignalsToPipe::SignalsToPipe(std::span<const int> numbers, bool takeOver)
{
    assert(numbers.size() <= static_cast<std::size_t>(kMaxSignals));
    // The pipe must exist before a handler can run, as the handler cannot make it.
    SignalPipeReadEnd();
    for (const int signal : numbers) {
        Routed& r = m_routed[m_count];
        if (::sigaction(signal, nullptr, &r.old) != 0 || r.old.sa_handler == SIG_IGN)
            continue;
        if (!takeOver && r.old.sa_handler != SIG_DFL)
            continue;
        struct sigaction action { };
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal, &action, nullptr) != 0)
            continue;
        r.signal = signal;
        // Counted only once routed: a skipped signal leaves its slot to the next one, and the
        // destructor restores just the counted slots.
        ++m_count;
    }
}

SignalsToPipe::~SignalsToPipe()
{
    for (int i = 0; i < m_count; ++i)
        ::sigaction(m_routed[i].signal, &m_routed[i].old, nullptr);
}

bool SignalArrived() { return g_arrived != 0; }

int DrainSignalPipe()
{
    char bytes[16];
    int last = 0;
    // The read end is non-blocking, so read fails on an empty pipe and ends the loop instead of
    // hanging.
    if (g_pipe[0] >= 0)
        for (ssize_t got; (got = ::read(g_pipe[0], bytes, sizeof bytes)) > 0;)
            last = bytes[got - 1];
    g_arrived = 0;
    return last;
}

void ForgetArrivedSignals() { g_arrived = 0; }
