#pragma once
// Database login, connection and tools of the root object (LorkanPlus->DBTools).
#include "framework/util/dbconnect.h"

#include <QString>
#include <QStringList>

#include <array>

namespace tdb { class Database; class Query; struct ServiceParams; }

class TLN_DBTools {
public:
    // Database file names offered by the database copy window.
    std::array<QString, 10> bazy_do_kopiowania;
    QString bazy_do_kopiowania_aFileName;
    // Connection parameters: "user_name=…", "password=…", "lc_ctype=…". The
    // password is the deployment's database password, read from the
    // deployment settings when a link first needs it (empty until then).
    QString dbc_login = QStringLiteral("user_name=") + QLatin1String(dbconnect::kProgramUser);
    QString dbc_password;
    QString dbc_charset = QStringLiteral("lc_ctype=") + QLatin1String(dbconnect::kProgramCharset);
    // The server INI file's stored login: used when change_login, as the Base64 text change_login_key.
    bool change_login = false;
    QString change_login_key;
    // Set by ChangeServerLogin when the stored login cannot be read; the next
    // DB_Link then fails with this text instead of linking with a wrong login.
    QString change_login_error;

    // User and password from change_login_key into dbc_login and dbc_password.
    // A key that is not standard Base64 changes nothing, sets change_login_error
    // and returns false.
    bool ChangeServerLogin();
    // Links idb to the server prefix + filename. On failure shows the
    // connection-error dialog with inifile (the server INI file when empty),
    // titled after the database (the configuration's photo or files database,
    // else the main one), asks the application to end and returns false.
    bool DB_Link(tdb::Database& idb, const QString& filename, const QString& inifile = QString());
    // Links the main, photo and files databases on this computer's server.
    bool PodlaczBazeJS(const QString& fn);
    // The server's date-time as a day count; 0 when there is none or on error.
    double GetServerDateTime();
    // The library's SQL console on the main database, for a user who may
    // administer users (checked here, when it runs); others get the stop
    // message and nothing opens.
    void SQLEdytor();

    // Administrator tools, each refused with "Nie masz uprawnień !!! " when
    // nobody who may administer users is logged in. The database information
    // window; the backup window; the database copy window.
    void QDBInfo();
    void DataBaseBackup();
    void DataBaseCopyForm();
    // The update-script window with script and caption, running on q's
    // database. True when the script ran and no command failed.
    bool SQLUpdater(tdb::Query& q, const QStringList& script, const QString& caption);

    // The program's database login (dbc_login, dbc_password) for the service
    // manager of server (empty: the embedded engine).
    tdb::ServiceParams serviceParams(const QString& server);

    // The stored login text: user before the first "$", password after it,
    // blanks removed. False when key is not standard Base64.
    static bool parseServerLogin(const QString& key, QString* user, QString* password);
    // The name a database is opened by: a name with no server (no ":") and no
    // folder resolves against the program's folder.
    static QString resolveDatabaseName(const QString& name);

private:
    bool mayUseTools();
    // The password of dbc_password, read from the deployment settings when empty.
    QString programPassword();
    bool linkOrReport(tdb::Database& idb, const QString& name, const QString& failTitle, const QString& inifile);
};
