/*
 * Turns SIGTERM and SIGINT into calls on the main thread: the handler writes the signal number as
 * one byte into a non-blocking pipe, and a socket notifier on the read end, run by the event loop,
 * reads the bytes and passes each to the callback set by install.
 */
#include "platform/crash/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace termination {
namespace {

int g_pipe[2] = { -1, -1 };
std::function<void(int)>* g_onSignal = nullptr;
QSocketNotifier* g_notifier = nullptr;

// Only write(2) runs here; errno is restored so the interrupted code sees its own value.
void handler(int sig, siginfo_t*, void*)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    // A full pipe already holds a request; nothing more to tell.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void readRequests()
{
    unsigned char bytes[16];
    // Reads until the non-blocking pipe is empty, so one notification handles every queued signal.
    for (;;) {
        const ssize_t n = ::read(g_pipe[0], bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i)
            if (g_onSignal && *g_onSignal)
                (*g_onSignal)(bytes[i]);
    }
}

bool openPipe()
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    return true;
}

} // namespace

void install(std::function<void(int)> onSignal)
{
    // Later calls only replace the callback; the pipe, notifier and handlers are set up once, and
    // only when an application object exists.
    if (!g_onSignal)
        g_onSignal = new std::function<void(int)>;
    *g_onSignal = std::move(onSignal);
    if (g_notifier || !QCoreApplication::instance() || !openPipe())
        return;
    // Lives as long as the application object.
    g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] { readRequests(); });
    // With nobody left to read the pipe, the signals end the process again.
    QObject::connect(g_notifier, &QObject::destroyed, [] {
        g_notifier = nullptr;
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
    });

    struct sigaction sa {};
    sa.sa_sigaction = handler;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool installed() { return g_notifier != nullptr; }

} // namespace termination
