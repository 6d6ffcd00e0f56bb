#pragma once

#include <csignal>
#include <span>

// The self-pipe that turns signals into something an event loop can wait for (poll, or a socket
// notifier): the handler only notes that a signal came and writes a byte to a pipe. One pipe and
// one handler serve the whole program, the window's and the tool's.
//
// A signal ignored when it is routed (as under nohup, or Ctrl-C in a background job) stays
// ignored: the program was asked not to hear it.

// The pipe's read end (close-on-exec, non-blocking), made on first use; -1 when it cannot be.
int SignalPipeReadEnd();

// For as long as it lives, the signals wake the pipe; at its end each gets its old disposition
// back. `takeOver` also takes a signal from a handler someone else set; without it only signals
// at their default are routed.
class SignalsToPipe {
public:
    SignalsToPipe(std::span<const int> numbers, bool takeOver);
    ~SignalsToPipe();
    SignalsToPipe(const SignalsToPipe&) = delete;
    SignalsToPipe& operator=(const SignalsToPipe&) = delete;

    // Hands the signals to the pipe for good: the destructor then puts nothing back.
    void keep() { m_count = 0; }

private:
    static constexpr int kMaxSignals = 8;
    struct Routed {
        int signal = 0;
        struct sigaction old { };
    };
    Routed m_routed[kMaxSignals] {};
    int m_count = 0;
};

// Whether a routed signal came since the pipe was last drained.
bool SignalArrived();

// Reads every byte waiting in the pipe and forgets the signals that came; the number of the last
// signal that came, or 0.
int DrainSignalPipe();

// Forgets the signals that came, leaving their bytes in the pipe for the loop to find.
void ForgetArrivedSignals();
