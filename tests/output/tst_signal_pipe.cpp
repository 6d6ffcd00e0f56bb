/*
 * Raises SIGUSR1 in the test's own process and checks three traces of it: the installed handler,
 * the arrived flag and the byte waiting in the pipe. All three belong to the whole process, so
 * init() restores the default handler and drains the pipe before each test. A SignalsToPipe lasts
 * as long as its scope, so three tests close that scope before reading the handler again.
 */
#include "output/signal_pipe.h"

#include <QTest>

#include <poll.h>

namespace {

extern "C" void SomeoneElsesHandler(int) { }

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void (*HandlerOf(int signal))(int)
{
    struct sigaction now { };
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

bool PipeReadable()
{
    pollfd fd { SignalPipeReadEnd(), POLLIN, 0 };
    // A zero timeout makes poll() answer at once: 0 for an empty pipe, 1 when a byte waits.
    return ::poll(&fd, 1, 0) == 1;
}

} // namespace

// The one self-pipe: which signals it takes, that an ignored one stays ignored, and that each
// disposition comes back.
class TestSignalPipe : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        SetHandler(SIGUSR1, SIG_DFL);
        DrainSignalPipe();
    }

    void aSignalWakesThePipe()
    {
        const int wanted[] = { SIGUSR1 };
        {
            const SignalsToPipe routed(wanted, false);
            QVERIFY(HandlerOf(SIGUSR1) != SIG_DFL);
            QVERIFY(!SignalArrived());
            ::raise(SIGUSR1);
            // raise() returns only after the handler has run, so no wait is needed here.
            QVERIFY(SignalArrived());
            QVERIFY(PipeReadable());
            // Forgotten, the byte still waits for the loop.
            ForgetArrivedSignals();
            QVERIFY(!SignalArrived());
            QVERIFY(PipeReadable());
            DrainSignalPipe();
            QVERIFY(!PipeReadable());
        }
        QVERIFY(HandlerOf(SIGUSR1) == SIG_DFL);
    }

    void anIgnoredSignalStaysIgnored()
    {
        SetHandler(SIGUSR1, SIG_IGN);
        const int wanted[] = { SIGUSR1 };
        for (const bool takeOver : { false, true }) {
            const SignalsToPipe routed(wanted, takeOver);
            QVERIFY(HandlerOf(SIGUSR1) == SIG_IGN);
            ::raise(SIGUSR1);
            QVERIFY(!SignalArrived());
            QVERIFY(!PipeReadable());
        }
        QVERIFY(HandlerOf(SIGUSR1) == SIG_IGN);
    }

    void anotherHandlerIsTakenOnlyWhenAsked()
    {
        SetHandler(SIGUSR1, SomeoneElsesHandler);
        const int wanted[] = { SIGUSR1 };
        {
            const SignalsToPipe routed(wanted, false);
            QVERIFY(HandlerOf(SIGUSR1) == &SomeoneElsesHandler);
        }
        {
            const SignalsToPipe routed(wanted, true);
            ::raise(SIGUSR1);
            QVERIFY(SignalArrived());
        }
        QVERIFY(HandlerOf(SIGUSR1) == &SomeoneElsesHandler);
    }

    void keptForGood()
    {
        const int wanted[] = { SIGUSR1 };
        // The temporary is destroyed at the end of this statement. Without keep() the default
        // disposition would be back by then, and raise() would end the test process.
        SignalsToPipe(wanted, false).keep();
        ::raise(SIGUSR1);
        QVERIFY(SignalArrived());
    }
};

QTEST_APPLESS_MAIN(TestSignalPipe)
#include "tst_signal_pipe.moc"
