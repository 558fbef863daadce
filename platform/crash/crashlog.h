#pragma once
// Crash log: fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS)
// append a report to a log file: time, signal (with the sender's pid for a
// signal sent by a process), a backtrace of the failing thread and the custom
// data lines that the program handed in beforehand.
//
// Everything the signal handler writes is prepared here, on the main thread,
// by the setters below: the handler only writes those buffers with write(2)
// and the backtrace with backtrace_symbols_fd; it allocates nothing and calls
// no Qt. The freeze watch is a watchdog thread of this layer: when the main
// thread leaves its event loop unattended for longer than the time-out, a
// freeze report with the main thread's backtrace goes into the same log.
//
// Call every function from the main thread.
#include <QString>
#include <QStringList>

#include <chrono>

namespace crashlog {

// Installs the signal handlers (once; later calls only change the path).
// An empty path writes no file: fatal signals then take their default action
// untouched.
void install(const QString& logPath);
bool installed();
QString logPath();
void setLogPath(const QString& logPath);

// While inactive the handlers fall through to the default action.
void setActive(bool on);
bool active();

// The program's name and the lines added to every report, in order.
void setProgramName(const QString& name);
void setCustomData(const QStringList& lines);
QStringList customData();

// A report written from ordinary code (no signal): the message, a backtrace
// of the calling thread and the custom data. False when no file is set or it
// cannot be written.
bool writeReport(const QString& message);

// Freeze watch: on with a time-out in seconds (at least 1), or off. A
// stop of the whole process (SIGSTOP, a debugger) is no freeze: a watch that
// finds its own tick far overdue starts counting again.
void setFreezeWatch(bool on, int seconds);
bool freezeWatchOn();
int freezeTimeout();
// The length of one second of the time-out, 1000 ms unless set; it applies
// from the next setFreezeWatch(true, ...). Lets a test run a 60-second watch
// in well under a minute.
void setFreezeSecond(std::chrono::milliseconds length);

} // namespace crashlog
