/*
 * Holds the program's database login as "key=value" strings, links the configured databases with
 * it and opens the administrator tool windows. ChangeServerLogin decodes a stored Base64 login
 * into dbc_login and dbc_password, or records an error that linkOrReport later raises in place of
 * connecting. DB_Link and PodlaczBazeJS both go through linkOrReport. It copies the database's
 * current parameters, substitutes the resolved name, login and charset, and reconnects; on failure
 * it shows the error dialog and asks the application to quit. The tool entry points check
 * mayUseTools first and then run each window modally on the stack.
 */
#include "framework/core/ln_dbtools.h"

#include "framework/core/ln_db_dbinfo.h"
#include "framework/core/ln_dbtools_backup.h"
#include "framework/core/ln_dbtools_kopiabaz.h"
#include "framework/core/ln_dbtools_updater.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/ln_usr.h"
#include "lrv_api/lrv_exports.h"
#include "framework/util/dbconnect.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/passhash.h"
#include "framework/util/vsys.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/service.h"
#include "platform/shell/specialfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>

namespace {

const QString kBase64Error = QStringLiteral("Base64: Incorrect string format");
const QString kMainFailure = QStringLiteral("Brak połączenia z bazą danych");
const QString kPhotoFailure = QStringLiteral("Brak połączenia z bazą grafik");
const QString kFilesFailure = QStringLiteral("Brak połączenia z bazą plików");

// The value of a "key=value" connection parameter line.
QString parameterValue(const QString& line)
{
    // Splits at the first "=", so "password=a=b" gives "a=b"; a line without "=" gives an empty
    // value.
    const int eq = int(line.indexOf(QLatin1Char('=')));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

// Ends the program once control is back in its event loop. Outside a running
// loop there is nothing to end (and a quit would make every later loop,
// modal dialogs included, return at once).
void requestTerminate()
{
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

} // namespace

bool TLN_DBTools::parseServerLogin(const QString& key, QString* user, QString* password)
{
    QByteArray bytes;
    // On a decode failure both outputs are cleared, so the caller never keeps a half-read login.
    if (!passhash::decodeBase64Strict(key.toLatin1(), &bytes)) {
        user->clear();
        password->clear();
        return false;
    }
    const QString text = tdb::fromCp1250(bytes);
    // Overwrites the decoded bytes once they are converted, so the plain login text does not stay
    // in this buffer.
    bytes.fill('\0');
    // For example, decoded text "jan$ta jne" gives user "jan" and password "tajne"; text without
    // "$" is all user, with an empty password.
    const int dollar = int(text.indexOf(QLatin1Char('$')));
    *user = dollar < 0 ? text : text.left(dollar);
    *password = dollar < 0 ? QString() : text.mid(dollar + 1);
    user->remove(QLatin1Char(' '));
    password->remove(QLatin1Char(' '));
    return true;
}

bool TLN_DBTools::ChangeServerLogin()
{
    QString user, password;
    if (!parseServerLogin(change_login_key, &user, &password)) {
        change_login_error = kBase64Error;
        return false;
    }
    change_login_error.clear();
    dbc_login = QStringLiteral("user_name=") + user;
    dbc_password = QStringLiteral("password=") + password;
    return true;
}

QString TLN_DBTools::resolveDatabaseName(const QString& name)
{
    // For example "baza.fdb" becomes "<program folder>/baza.fdb", while "host:baza.fdb", an
    // absolute path or an empty name is returned unchanged.
    if (name.contains(QLatin1Char(':')) || name.isEmpty() || !QDir::isRelativePath(name))
        return name;
    return shell::programFolder() + QLatin1Char('/') + name;
}

QString TLN_DBTools::programPassword()
{
    // Read once and cached with its prefix, so later calls and serviceParams reuse the same value.
    if (dbc_password.isEmpty())
        dbc_password = QStringLiteral("password=") + dbconnect::programPassword();
    return parameterValue(dbc_password);
}

tdb::ServiceParams TLN_DBTools::serviceParams(const QString& server)
{
    tdb::ServiceParams p;
    p.server = server;
    p.user = parameterValue(dbc_login);
    p.password = programPassword();
    return p;
}

bool TLN_DBTools::mayUseTools()
{
    // With no user object the tools are refused, the same as for a user without the right.
    if (LorkanPlus->USR && LorkanPlus->USR->MayAdministerUsers())
        return true;
    LorkanPlus->D->OK_Stop(QStringLiteral("Nie masz uprawnień !!! "));
    return false;
}

void TLN_DBTools::QDBInfo()
{
    if (!mayUseTools())
        return;
    TLN_DB_DBINFO form(TFormBase::activeParent());
    form.BuildForm();
    form.exec();
}

void TLN_DBTools::DataBaseBackup()
{
    if (!mayUseTools())
        return;
    TLN_DBTools_Backup form(TFormBase::activeParent());
    form.exec();
}

void TLN_DBTools::DataBaseCopyForm()
{
    if (!mayUseTools())
        return;
    TLN_DBTools_KopiaBaz form(TFormBase::activeParent());
    form.exec();
}

bool TLN_DBTools::SQLUpdater(tdb::Query& q, const QStringList& script, const QString& caption)
{
    if (!mayUseTools())
        return false;
    TLN_DBTools_Updater form(TFormBase::activeParent());
    // The script, caption and query are set before exec() so the window has them when the user
    // runs it; q stays valid because the form lives only until this method returns.
    form.MemoScript->setPlainText(script.join(QLatin1Char('\n')));
    form.LabelCaption->setText(caption);
    form.query = &q;
    form.exec();
    return form.ran && form.succeeded;
}

bool TLN_DBTools::linkOrReport(tdb::Database& idb, const QString& name, const QString& failTitle,
                               const QString& inifile)
{
    // Starting from idb's own parameters keeps its other settings; only the name, login and
    // charset are replaced.
    tdb::ConnectParams params = idb.params();
    params.database = resolveDatabaseName(name);
    try {
        // A login key that failed to decode is raised here, so it reaches the same error dialog
        // and termination path as a failed connect.
        if (!change_login_error.isEmpty())
            throw tdb::Error(change_login_error);
        params.user = parameterValue(dbc_login);
        params.password = programPassword();
        const QString charset = parameterValue(dbc_charset);
        // The charset is replaced only when dbc_charset carries a value after "=".
        if (!charset.isEmpty())
            params.charset = charset;
        // Any existing connection is dropped first, so relinking an already connected database
        // reconnects it with the new parameters.
        idb.disconnect();
        dbconnect::usePrivateLockFolderWhenNeeded();
        idb.connect(params);
        return true;
    } catch (const tdb::Error& e) {
        LorkanPlus->D->DBError(failTitle, params.database, dbconnect::connectErrorText(e, params.database), inifile);
        requestTerminate();
        return false;
    }
}

bool TLN_DBTools::DB_Link(tdb::Database& idb, const QString& filename, const QString& inifile)
{
    LastComment = QStringLiteral("Podłaczenie bazy ") + filename;
    const TLNConfig& cfg = *LorkanPlus->CFG;
    // The photo and files databases of the configuration are named in their failures.
    const QString title = &idb == cfg.DB.FOTODataBase ? kPhotoFailure
                          : &idb == cfg.DB.FileDataBase ? kFilesFailure
                                                        : kMainFailure;
    // No separator is inserted between the server prefix and filename, so path_SerwerDataBase must
    // supply it; an empty inifile falls back to the server INI file.
    return linkOrReport(idb, cfg.A.path_SerwerDataBase + filename, title,
                        inifile.isEmpty() ? cfg.A.SerwerIniFileName : inifile);
}

bool TLN_DBTools::PodlaczBazeJS(const QString& fn)
{
    TLNConfig& cfg = *LorkanPlus->CFG;
    const QString local = QStringLiteral("localhost:");
    if (!cfg.DB.BaseDataBase
        || !linkOrReport(*cfg.DB.BaseDataBase, local + fn, kMainFailure, QString()))
        return false;
    // Stops at the first database that fails; a used photo or files database that is not
    // configured also counts as a failure.
    if (cfg.DB.Use_DataBase_Foto) {
        if (!cfg.DB.FOTODataBase
            || !linkOrReport(*cfg.DB.FOTODataBase, local + QStringLiteral("fotobase.fdb"),
                             kPhotoFailure, QString()))
            return false;
        // The database version number is read only when the photo database is used and linked.
        if (cfg.DB.TOOLIBQ)
            cfg.A.nr_wersji_bazy = Vsys->myFib.GetInteger(*cfg.DB.TOOLIBQ, 1, QStringLiteral("Qver"), QStringLiteral("nrv"));
    }
    if (cfg.DB.Use_DataBase_Files) {
        if (!cfg.DB.FileDataBase
            || !linkOrReport(*cfg.DB.FileDataBase, local + QStringLiteral("bazaplikow.fdb"),
                             kFilesFailure, QString()))
            return false;
    }
    return true;
}

double TLN_DBTools::GetServerDateTime()
{
    tdb::Query* q = LorkanPlus->CFG->DB.TOOLIBQ;
    if (!q)
        return 0;
    tdb::Transaction& tra = q->transaction();
    try {
        // The shared query is closed and any transaction left open elsewhere is rolled back, so
        // the read runs in a fresh transaction.
        q->close();
        if (tra.isActive())
            tra.rollback();
        tra.start();
        q->setSql(QStringLiteral("select * from czas_serwera "));
        q->exec();
        // An empty result gives 0, the same value callers get on error or when there is no query.
        const double value = q->eof() ? 0 : q->field(0).asDays();
        q->close();
        tra.commit();
        return value;
    } catch (const tdb::Error&) {
        // On error the query is closed and the transaction rolled back, so the shared query is not
        // left mid-read.
        q->close();
        tra.rollbackQuietly();
        return 0;
    }
}

void TLN_DBTools::SQLEdytor()
{
    TXLorkanPlus& root = *LorkanPlus;
    if (!root.USR->MayAdministerUsers()) {
        root.D->OK_Stop(QStringLiteral("Nie masz uprawnień !!! "));
        return;
    }
    const tdb::Database* db = root.CFG->DB.BaseDataBase;
    QDLLEdytorSQL(db ? db->attachment() : nullptr);
}
