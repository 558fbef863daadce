/*
 * Sets up a sandboxed program installation for tests. The constructor points the XDG data and
 * cache homes into the sandbox, sets the program file name, and optionally copies the deploy
 * settings and fresh databases. The destructor releases the data module, clears the program file
 * override and restores both variables. startFresh and finish bracket a test: they renew the
 * database files, run setup statements, and report unused modal answers. Other helpers add and log
 * in an administrator, write auto-login settings, and build the environment for a child program
 * process.
 */
#include "support/program_sandbox.h"

#include "app/setup/firstadmin.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/shell/specialfolders.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"

#include <QDir>
#include <QFile>
#include <QObject>

namespace testsupport {

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool makeOwnFolder(const QString& path)
{
    return QDir().mkpath(path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

ProgramSandbox::ProgramSandbox(Options options)
{
    // Saved before any change so the destructor can put them back.
    savedData_ = qgetenv("XDG_DATA_HOME");
    savedCache_ = qgetenv("XDG_CACHE_HOME");
    // If either temporary folder is invalid, the environment is left untouched and ok_ stays
    // false.
    ok_ = program_.isValid() && home_.isValid();
    if (!ok_)
        return;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome()));
    setProgramName(QStringLiteral("tandrel"));
    if (options.deploySettings)
        ok_ = copyFile(sourceDir() + QStringLiteral("/config/tandrel_deploy.ini"), beside(QStringLiteral("tandrel_deploy.ini")));
    // The databases are copied only when the settings copy, if asked for, succeeded.
    if (ok_ && options.databases)
        ok_ = renewDatabases();
}

ProgramSandbox::~ProgramSandbox()
{
    // Released first, while the override and environment still point into the sandbox.
    dataModule_.reset();
    shell::setProgramFileOverride(QString());
    qputenv("XDG_DATA_HOME", savedData_);
    qputenv("XDG_CACHE_HOME", savedCache_);
}

void ProgramSandbox::setProgramName(const QString& name)
{
    shell::setProgramFileOverride(beside(name));
}

QString ProgramSandbox::userFolder() const
{
    return dataHome() + QStringLiteral("/varlensoft/tandrel/");
}

bool ProgramSandbox::renewDatabases()
{
    return copyFile(templateDir() + QStringLiteral("/formy_db.fdb"), mainPath())
        && copyFile(templateDir() + QStringLiteral("/fotobase.fdb"), photoPath());
}

void ProgramSandbox::runOnMain(const QStringList& statements) const
{
    tdb::Database db;
    // A separate SYSDBA connection, not the program's own; all statements share one transaction
    // committed at the end.
    db.connect({mainPath(), QStringLiteral("SYSDBA"), QString(), 3});
    tdb::Transaction tra(db);
    tra.start();
    for (const QString& s : statements) {
        tdb::Query q(db, tra);
        q.setSql(s);
        q.exec();
    }
    tra.commit();
}

bool ProgramSandbox::startFresh(const QStringList& statements)
{
    // Disconnect and log out before the files are replaced, since copyFile removes and rewrites
    // them.
    LorkanPlus->CFG->DB.BaseDataBase->disconnect();
    LorkanPlus->USR->wyloguj();
    if (!renewDatabases())
        return false;
    runOnMain(statements);
    // Leftover answers from an earlier test are dropped so they cannot answer this test's windows.
    clearModalAnswers();
    return true;
}

int ProgramSandbox::finish()
{
    LorkanPlus->USR->wyloguj();
    LorkanPlus->CFG->DB.BaseDataBase->disconnect();
    // Counted before clearing: a nonzero result means expected windows never appeared.
    const int waiting = pendingModalAnswers();
    clearModalAnswers();
    return waiting;
}

bool ProgramSandbox::addAdministrator(const QString& password, const QString& surname) const
{
    // An empty error text means success; any other text is logged as a warning and gives false.
    const QString error = firstadmin::addAdministrator(mainPath(), surname, password, QStringLiteral("SYSDBA"), QString());
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return error.isEmpty();
}

bool ProgramSandbox::loginAdministrator(const QString& password)
{
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    // Fails without a base database or when the administrator cannot be added; connects only when
    // not already connected.
    if (!db || !addAdministrator(password))
        return false;
    if (!db->isConnected() && !LorkanPlus->DBTools->DB_Link(*db, QStringLiteral("formy_db.fdb")))
        return false;
    return LorkanPlus->USR->logowanie_s(password);
}

bool ProgramSandbox::writeAutoLogin(const QString& password, const QString& dataHome, const QByteArray& extraLocal) const
{
    // An empty dataHome means the sandbox's own, so a child program can be given a different home.
    const QString user = (dataHome.isEmpty() ? this->dataHome() : dataHome) + QStringLiteral("/varlensoft/tandrel");
    // The password is stored base64-encoded under dxsk; extraLocal follows the al=1 line directly.
    return makeOwnFolder(user)
        && writeFile(user + QStringLiteral("/tandrelSets.ini"), "[spec_sys_set]\ndxsk=" + password.toUtf8().toBase64() + "\n")
        && writeFile(user + QStringLiteral("/tandrelSetsLSets.ini"), "[gs]\nal=1\n" + extraLocal);
}

QProcessEnvironment ProgramSandbox::childEnvironment(const QString& dataHome) const
{
    const QString data = dataHome.isEmpty() ? this->dataHome() : dataHome;
    const QString run = home_.filePath(QStringLiteral("run"));
    // The runtime folder lives under the sandbox home and is made owner-only.
    makeOwnFolder(run);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The offscreen platform shows no windows, and the child's cache sits under its data home.
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("XDG_DATA_HOME"), data);
    e.insert(QStringLiteral("XDG_CACHE_HOME"), data + QStringLiteral("/cache"));
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    return e;
}

void ProgramSandbox::keepDataModule(QObject* dataModule)
{
    // The sandbox takes ownership of the data module; resetting deletes any earlier one.
    dataModule_.reset(dataModule);
}

} // namespace testsupport
