/*
 * Builds the program as a child process in a sandbox of its own and drives it. The constructor
 * makes the sandbox, copies in the program and its two libraries, adds the administrator, and
 * writes the auto-login settings. It adds the administrator in the embedded database through the
 * sandbox, or on the test server through firstadmin plus a "serwer.ini". The first failing step
 * stores its reason in why_ and stops, so callers check ok() before start(). After start(),
 * waitLoggedIn, sendSignal and waitFinished follow the process. The file accessors read from the
 * child's per-user folder under dataHome_.
 */
#include "support/child_program.h"

#include "app/setup/firstadmin.h"
#include "platform/db/cp1250.h"
#include "support/fresh_databases.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <csignal>
#include <functional>

namespace testsupport {

namespace {

// The one password given to the administrator on both routes and stored for auto-login.
const QString kPassword = QStringLiteral("E2E");

// Keeps the file name and copies the source's permissions onto the copy. Fails when the copy
// already exists, since QFile::copy does not overwrite.
bool copyInto(const QString& from, const QString& folder)
{
    const QString to = folder + QLatin1Char('/') + QFileInfo(from).fileName();
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile(from).permissions());
}

// An unreadable or missing file reads as empty, the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the event loop until done() holds, the process ends or the time is up.
// The folder's and the file's change notices wake it; a slow poll covers a
// notice the file system does not give.
bool waitFor(const std::function<bool()>& done, QProcess& process, const QString& watched, int timeoutMs)
{
    // Returns at once when the condition already holds, without building a watcher or a loop.
    if (done())
        return true;
    QEventLoop loop;
    QFileSystemWatcher watcher;
    // The folder is watched so that the file's creation is noticed. The file itself can be watched
    // only once it exists.
    watcher.addPath(QFileInfo(watched).absolutePath());
    if (QFile::exists(watched))
        watcher.addPath(watched);
    // Also ends the loop when the child has stopped, so a dead process does not hold the wait for
    // the full timeout.
    const auto check = [&] {
        if (done() || process.state() == QProcess::NotRunning)
            loop.quit();
    };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, check);
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, check);
    QObject::connect(&process, &QProcess::finished, &loop, check);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(200);
    // The timeout quits the loop unconditionally. done() is checked again on return, so a late
    // success still counts.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

} // namespace

ChildProgram::ChildProgram(Route route)
{
    ProgramSandbox::Options options;
    // Only the embedded route asks the sandbox for database files. The server route makes its own
    // on the server.
    options.databases = route == Route::Embedded;
    box_ = std::make_unique<ProgramSandbox>(options);
    // Set before the ok() check, so userFolder() and the file accessors give a path even when
    // preparation failed.
    dataHome_ = box_->dataHome() + QStringLiteral("/child");
    if (!box_->ok()) {
        why_ = QStringLiteral("the program sandbox could not be made");
        return;
    }
    // The || chain stops at the first copy that fails.
    if (!copyInto(QStringLiteral(TANDREL_PROGRAM), box_->programFolder())
        || !copyInto(QStringLiteral(TANDREL_LIBRARY), box_->programFolder())
        || !copyInto(QStringLiteral(TANDREL_WEB_LIBRARY), box_->programFolder())) {
        why_ = QStringLiteral("the program could not be copied");
        return;
    }
    if (route == Route::Server) {
        if (!prepareServerRoute())
            return;
    } else if (!box_->addAdministrator(kPassword, QStringLiteral("Nowak"))) {
        why_ = QStringLiteral("no administrator in the fresh database");
        return;
    }
    // Both routes end here. An empty why_ after this line is what ok() reports as success.
    if (!box_->writeAutoLogin(kPassword, dataHome_))
        why_ = QStringLiteral("the auto-login settings could not be written");
}

ChildProgram::~ChildProgram()
{
    // The wait after kill() lets the process end before the QProcess member is destroyed.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

bool ChildProgram::prepareServerRoute()
{
    const QString prefix = FreshDatabases::serverPrefix();
    const QString serverDir = qEnvironmentVariable("TANDREL_TEST_SERVER_DIR");
    // serverMissing_ lets a test tell "no server running" apart from a preparation that failed.
    if (prefix.isEmpty() || serverDir.isEmpty()) {
        serverMissing_ = true;
        why_ = QStringLiteral("no test server (run scripts/test.sh)");
        return false;
    }
    // Both databases in a folder of the server's own, named as the program links them.
    serverFolder_ = std::make_unique<QTemporaryDir>(serverDir + QStringLiteral("/data/child-XXXXXX"));
    const QString folder = serverFolder_->path();
    if (!serverFolder_->isValid() || !copyFile(templateDir() + QStringLiteral("/formy_db.fdb"), folder + QStringLiteral("/formy_db.fdb"))
        || !copyFile(templateDir() + QStringLiteral("/fotobase.fdb"), folder + QStringLiteral("/fotobase.fdb"))) {
        why_ = QStringLiteral("the server's databases could not be made");
        return false;
    }
    // The connection base is "<prefix>:<folder>/", and each database file name is appended to it.
    const QString base = prefix + QLatin1Char(':') + folder + QLatin1Char('/');
    const QString error = firstadmin::addAdministrator(base + QStringLiteral("formy_db.fdb"), QStringLiteral("Nowak"), kPassword,
                                                       FreshDatabases::serverUser(), FreshDatabases::serverPassword());
    if (!error.isEmpty()) {
        why_ = QStringLiteral("no administrator on the server: ") + error;
        return false;
    }
    // The server's login as the program reads it from "serwer.ini".
    const QByteArray key = tdb::toCp1250(FreshDatabases::serverUser() + QLatin1Char('$') + FreshDatabases::serverPassword()).toBase64();
    QFile ini(box_->beside(QStringLiteral("serwer.ini")));
    if (!ini.open(QIODevice::WriteOnly)
        || ini.write("[sql]\r\nbaza=" + base.toUtf8() + "\r\nuse_key=1\r\nkey=" + key + "\r\n") < 0) {
        why_ = QStringLiteral("\"serwer.ini\" could not be written");
        return false;
    }
    return true;
}

bool ChildProgram::start()
{
    // The sandbox's environment points the child's per-user folders at dataHome_.
    process_.setProcessEnvironment(box_->childEnvironment(dataHome_));
    process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process_.start(box_->beside(QStringLiteral("tandrel")), {});
    // This only waits for the process to start. Login is awaited separately by waitLoggedIn.
    return process_.waitForStarted(10000);
}

bool ChildProgram::waitLoggedIn(int timeoutMs)
{
    const QString sets = userFolder() + QStringLiteral("tandrelSets.ini");
    // Success needs both the "$k1$" key in tandrelSets.ini and a process that is still running.
    return waitFor([&] { return readFile(sets).contains("$k1$"); }, process_, sets, timeoutMs)
        && process_.state() == QProcess::Running;
}

bool ChildProgram::sendSignal(int signal)
{
    const qint64 id = process_.processId();
    // processId() is 0 when no process runs. The id > 0 guard keeps kill() from signalling the
    // whole process group, which is what pid 0 means.
    return id > 0 && ::kill(pid_t(id), signal) == 0;
}

bool ChildProgram::waitFinished(int timeoutMs)
{
    // A process that has already ended counts as finished, so this returns true at once.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs);
}

QString ChildProgram::userFolder() const
{
    // The trailing slash lets file names be appended directly.
    return dataHome_ + QStringLiteral("/varlensoft/tandrel/");
}

QByteArray ChildProgram::crashLog() const
{
    return readFile(userFolder() + QStringLiteral("tandrel_Log_Error.elf"));
}

QByteArray ChildProgram::localSettings() const
{
    return readFile(userFolder() + QStringLiteral("tandrelSetsLSets.ini"));
}

QString ChildProgram::lockFile() const
{
    // The lock file sits in the child's XDG_RUNTIME_DIR from the sandbox environment, not in the
    // test's own runtime folder.
    return box_->childEnvironment(dataHome_).value(QStringLiteral("XDG_RUNTIME_DIR"))
        + QStringLiteral("/TANDREL_Varlen_2012.lock");
}

} // namespace testsupport
