// Child process of the crash-log tests: installs the crash log on the file
// given, sets custom data and then fails the way it is asked to.
//   crashlog_child LOGFILE MODE
// MODE: segv, abort, trap, overflow, inactive, report, freeze, stopped, wait.
#include "platform/crash/crashlog.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

volatile int* nullTarget = nullptr;

// A write through a null pointer: the fault itself, which the sanitizer
// build is not to stop beforehand. Exported so that the backtrace names it.
extern "C" [[gnu::noinline, gnu::no_sanitize("undefined")]] void crash_null_write()
{
    *nullTarget = 1;
}

// Exported (not static) so that the backtrace names it.
extern "C" [[gnu::noinline]] int crash_overflow(int depth)
{
    volatile char pad[4096];
    pad[0] = char(depth);
    if (depth < 0)
        return 0;
    return crash_overflow(depth + 1) + pad[0];
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: crashlog_child LOGFILE MODE\n");
        return 2;
    }
    crashlog::setProgramName(QStringLiteral("crashlog_child"));
    crashlog::install(QString::fromLocal8Bit(argv[1]));
    crashlog::setCustomData({ QStringLiteral("ESQL=select * from formy where nazwa = 'Łódź'"),
                              QStringLiteral("ECMT=Podłaczenie bazy\nformy_db.fdb"),
                              QStringLiteral("[00]=pierwsza linia") });
    const char* mode = argv[2];
    if (!std::strcmp(mode, "segv"))
        crash_null_write();
    else if (!std::strcmp(mode, "abort"))
        std::abort();
    else if (!std::strcmp(mode, "trap"))
        __builtin_trap();
    else if (!std::strcmp(mode, "overflow"))
        return crash_overflow(0);
    else if (!std::strcmp(mode, "inactive")) {
        crashlog::setActive(false);
        crash_null_write();
    } else if (!std::strcmp(mode, "report"))
        return crashlog::writeReport(QStringLiteral("Błąd zgłoszony przez program")) ? 0 : 1;
    else if (!std::strcmp(mode, "freeze")) {
        // Time-out 1 s; the main thread then blocks for 3 s, answers again
        // and ends normally.
        crashlog::setFreezeWatch(true, 1);
        QTimer::singleShot(0, [] {
            QThread::sleep(3);
            QTimer::singleShot(500, [] { QCoreApplication::quit(); });
        });
        return app.exec();
    } else if (!std::strcmp(mode, "stopped")) {
        // Time-out 1 s; a helper stops the whole process for 3 s, then the
        // program runs on normally for a while and ends.
        crashlog::setFreezeWatch(true, 1);
        const pid_t helper = ::fork();
        if (helper == 0) {
            ::kill(::getppid(), SIGSTOP);
            ::sleep(3);
            ::kill(::getppid(), SIGCONT);
            ::_exit(0);
        }
        auto* reap = new QTimer(&app);
        QObject::connect(reap, &QTimer::timeout, [reap, helper] {
            if (::waitpid(helper, nullptr, WNOHANG) == helper) {
                reap->stop();
                QTimer::singleShot(1500, [] { QCoreApplication::quit(); });
            }
        });
        reap->start(50);
        return app.exec();
    } else if (!std::strcmp(mode, "wait")) {
        // Ready for a signal from outside.
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }
    return 3;
}
