#pragma once
// The program binary as a child process: a program folder of its own (a
// program sandbox with the binary and its libraries copied in), an
// administrator whose stored auto-login password logs him in without a
// dialog, and the process started offscreen with private per-user folders.
// For what only the real process shows: signals, the crash log, how it ends.
//
// The embedded route uses fresh database files beside the program; the
// server route puts both databases on the loopback server of the test script
// and points "serwer.ini" at them with the server's stored login.
#include "support/program_sandbox.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class ChildProgram {
public:
    enum class Route { Embedded, Server };

    explicit ChildProgram(Route route = Route::Embedded);
    // A process still running is killed.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // False when the folder could not be prepared, or (server route) when no
    // test server runs: whyNot() tells which.
    bool ok() const { return why_.isEmpty(); }
    const QString& whyNot() const { return why_; }
    bool serverMissing() const { return serverMissing_; }

    ProgramSandbox& sandbox() { return *box_; }

    // Starts the program (stderr is kept, stdout forwarded).
    bool start();
    // Waits until the administrator is logged in: the program has replaced
    // the stored password by its key. False when the process ended first.
    bool waitLoggedIn(int timeoutMs = 60000);
    bool sendSignal(int signal);
    bool waitFinished(int timeoutMs = 60000);
    QProcess& process() { return process_; }
    qint64 pid() const { return process_.processId(); }

    // The per-user folder of the child (with a trailing "/") and its files.
    QString userFolder() const;
    QByteArray crashLog() const;        // "tandrel_Log_Error.elf", empty when none
    QByteArray localSettings() const;   // "tandrelSetsLSets.ini"
    // The single-instance lock file the running program holds.
    QString lockFile() const;

private:
    bool prepareServerRoute();

    std::unique_ptr<ProgramSandbox> box_;
    std::unique_ptr<QTemporaryDir> serverFolder_;
    QString dataHome_;
    QString why_;
    bool serverMissing_ = false;
    QProcess process_;
};

} // namespace testsupport
