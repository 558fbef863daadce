/*
 * Writes the application's logs. DoLogu1 inserts a log1 row either in a transaction of its own on
 * the tool query or under a savepoint in the caller's transaction. Log1View passes the log's type
 * names and colours to the library's viewer. The mini-log is a local file whose folder depends on
 * mini_log_local. The crash-log part installs the handler, keeps its custom data (last SQL, last
 * comment, info lines) current through a change hook and a one-second timer, and reads or writes
 * the library's crash settings.
 */
#include "framework/core/ln_log.h"

#include "framework/util/charcut.h"
#include "framework/core/dll_params.h"
#include "framework/core/lnconfig.h"
#include "framework/core/minilog.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/mytime.h"
#include "framework/core/xlndebug.h"
#include "framework/core/xlorkanplus.h"
#include "lrv_api/lrv_exports.h"
#include "platform/crash/crashlog.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/specialfolders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace {

// Dereferences CFG without a check, so every helper below needs the configuration to be loaded.
const TLNConfig& config() { return *LorkanPlus->CFG; }

QString logFileName() { return config().A.FileNameNoExt + QStringLiteral("_Log_Error.elf"); }

// The event log stays silent towards the user; an error goes to the debug
// window (when switched on) and the debug stream.
void reportLogFailure(const QString& why)
{
    const QString message = QStringLiteral("DoLogu1: ") + why;
    LorkanPlus->QDebug->SMessageTime(message, false);
    qDebug().noquote() << message;
}

// One log1 row: the user cut to 50 and the text to 200 characters.
void insertLogRow(tdb::Query& q, int typ, const QString& user, const QString& ev)
{
    q.setSql(QStringLiteral("Insert into log1 ( te,usr,ev) Values ( :te,:usr,:ev)"));
    q.setParam(QStringLiteral("te"), typ);
    q.setParam(QStringLiteral("usr"), leftChars(user, 50));
    q.setParam(QStringLiteral("ev"), leftChars(ev, 200));
    q.exec();
}

} // namespace

// --- Database event log -------------------------------------------------------

void TLN_Log::DoLogu1(int typ, const QString& user, const QString& ev)
{
    tdb::Query* q = config().DB.TOOLIBQ;
    if (!q) {
        qDebug() << "DoLogu1: no tool query";
        return;
    }
    tdb::Transaction& tra = q->transaction();
    // Rolls back quietly so that a failing rollback cannot hide the first error.
    auto failed = [&tra](const QString& why) {
        tra.rollbackQuietly();
        reportLogFailure(why);
    };
    try {
        if (tra.isActive())
            tra.rollback();
        // A writing transaction of its own, whatever the last helper left set up.
        tra.start(tdb::TransactionOptions());
        insertLogRow(*q, typ, user, ev);
        tra.commit();
    } catch (const std::exception& e) {
        failed(QString::fromUtf8(e.what()));
    } catch (...) {
        failed(QStringLiteral("nieznany błąd"));
    }
}

void TLN_Log::DoLogu1(tdb::Transaction& tra, int typ, const QString& user, const QString& ev)
{
    // Runs a separate query on the caller's transaction, so the caller's own query and its state
    // stay untouched.
    tdb::Query q(tra.database(), tra);
    bool saved = false;
    const auto run = [&q](const QString& sql) {
        q.setSql(sql);
        q.exec();
        q.close();
    };
    try {
        run(QStringLiteral("SAVEPOINT log1_row"));
        // saved records that the savepoint exists; only then is a rollback to it attempted.
        saved = true;
        insertLogRow(q, typ, user, ev);
        q.close();
        run(QStringLiteral("RELEASE SAVEPOINT log1_row ONLY"));
    } catch (const std::exception& e) {
        q.close();
        if (saved) {
            try {
                // Undoes just the log row, so the caller's transaction goes on with its earlier
                // work intact. A failure here is swallowed because the original error gets
                // reported instead.
                run(QStringLiteral("ROLLBACK TO SAVEPOINT log1_row"));
            } catch (const std::exception&) {
            }
        }
        reportLogFailure(QString::fromUtf8(e.what()));
    }
}

TLog1ViewCall TLN_Log::Log1ViewParams() const
{
    TLog1ViewCall call;
    InitDLLParamsEx(call.p);
    auto text = [&call](const QString& s) {
        // Each string's UTF-8 bytes are kept in call.texts, and the const char pointers in call.p
        // point into that data owned by the same object.
        call.texts << s.toUtf8();
        return call.texts.last().constData();
    };
    call.p.s[0] = text(Log1Set.logname);
    // The record has room for 20 types.
    const int k = qBound(0, Log1Set.pozycji, 20);
    call.p.i[0] = k;
    for (int i = 1; i <= k; ++i) {
        call.p.s[i] = text(Log1Set.name[i]);
        call.p.c[i] = Log1Set.color[i];
        call.p.c[20 + i] = Log1Set.colorf[i];
    }
    return call;
}

void TLN_Log::Log1View(bool res)
{
    const tdb::Database* db = config().DB.BaseDataBase;
    const TLog1ViewCall call = Log1ViewParams();
    // No base database passes a null attachment to the library.
    QDLLLog1View(db ? db->attachment() : nullptr, call.p, res);
}

bool TLN_Log::Eureka_SetBox()
{
    // The program keeps the same file in memory and writes it back whole: its
    // pending changes go first, and a save by the form is read back after.
    TMemIniFile* own = LorkanPlus->CFG->A.AppIniFile.get();
    if (own && !own->updateFile())
        qWarning().noquote() << "Eureka_SetBox:" << own->fileName() << own->errorString();
    const bool saved = QDLLLOG_EUREKASET(config().A.SetIniFile.toUtf8().constData());
    if (saved) {
        if (own)
            own->reload();
        Eureka_LoadConfig();
    }
    return saved;
}

// --- Mini-log -----------------------------------------------------------------

QString TLN_Log::Minilog_File(bool ex) const
{
    // The folder either ends in a slash or is the user folder as configured; with ex true the
    // result is the full .zlq file path, otherwise just the folder.
    const QString folder = mini_log_local ? shell::programFolder() + QLatin1Char('/') : config().A.path_user_folder;
    return ex ? folder + config().A.FileNameNoExt + QStringLiteral(".zlq") : folder;
}

QString TLN_Log::Minilog_File_TXT(int nr) const
{
    // Example: nr 3 gives the mini-log folder plus FileNameNoExt + "_3.txt".
    return Minilog_File(false) + config().A.FileNameNoExt + QStringLiteral("_%1.txt").arg(nr);
}

void TLN_Log::AddLocalMiniLog(int Nr, const QString& Ev)
{
    minilog::add(Minilog_File(true), Nr, Ev, Tmytime::Now());
}

void TLN_Log::LocalMiniLogAsTxt(int Nr, const QString& Fname)
{
    // The number is checked before any path is built; a given Fname is taken relative to the
    // mini-log folder.
    minilog::checkLogNumber(Nr);
    const QString target = Fname.isEmpty() ? Minilog_File_TXT(Nr) : Minilog_File(false) + Fname;
    minilog::exportText(Minilog_File(true), Nr, target);
}

// --- Crash log ----------------------------------------------------------------

void TLN_Log::Eureka_LoadConfig()
{
    // Read from the file itself: the library's settings form writes it directly.
    Eureka_Set = eureka::loadSet(TMemIniFile(config().A.SetIniFile));
}

void TLN_Log::Eureka_Start()
{
    const TEurekaPlaces places { config().A.path_user_folder, shell::programFolder(), shell::documentsFolder(),
                                 config().A.FileNameNoExt };
    startCrashLog(eureka::logPath(Eureka_Set, places));
    crashlog::setFreezeWatch(false, 20);

    // The maker's mailbox comes from the deployment settings. Nothing is sent.
    auto deploy = [](const char* key, const QString& def = QString()) {
        return TLNConfig::DeploySetting(QStringLiteral("mail"), QString::fromLatin1(key), def);
    };
    bool portOk = false;
    // A port that is not a number falls back to 25.
    int port = deploy("port", QStringLiteral("25")).toInt(&portOk);
    const TEurekaMail maker { deploy("recipient"), deploy("sender"), deploy("host"), portOk ? port : 25,
                              deploy("user"), deploy("default_password") };
    Eureka_Mail = eureka::mailSettings(Eureka_Set, maker);
}

void TLN_Log::Eureka_StartBuiltIn()
{
    // The built-in log goes to the user folder as FileNameNoExt + "_Log_Error.elf".
    startCrashLog(config().A.path_user_folder + logFileName());
}

void TLN_Log::startCrashLog(const QString& path)
{
    Eureka_log_Path = path;
    // An empty FileNameNoExt falls back to the application's name.
    crashlog::setProgramName(config().A.FileNameNoExt.isEmpty() ? QCoreApplication::applicationName()
                                                                : config().A.FileNameNoExt);
    crashlog::install(path);
    // Fills the custom data at once, so a crash before the first timer tick still records them.
    Eureka_UpdateCustomData();
    // The custom data follow their sources: "ESQL=" and "ECMT=" at every
    // change, the information lines every second. The handler itself reads
    // no Qt object.
    TReportedText::setChangeHook([] { LorkanPlus->LOG->Eureka_UpdateCustomData(); });
    // The timer is made only once and is owned by the application object, so it outlives this call
    // and also survives repeated starts.
    if (!customDataTimer_ && QCoreApplication::instance()) {
        customDataTimer_ = new QTimer(QCoreApplication::instance());
        QObject::connect(customDataTimer_, &QTimer::timeout, customDataTimer_, [this] { Eureka_UpdateCustomData(); });
        customDataTimer_->start(1000);
    }
}

void TLN_Log::Eureka_AntiFreze(bool s, int time)
{
    crashlog::setFreezeWatch(s, time);
}

bool TLN_Log::Eureka_Installed() const { return true; }

bool TLN_Log::Eureka_Active() const { return crashlog::active(); }

bool TLN_Log::Eureka_SetActive(bool s)
{
    // Returns false when no handler is installed; otherwise it returns the requested state s.
    if (!crashlog::installed())
        return false;
    crashlog::setActive(s);
    return s;
}

void TLN_Log::Eureka_Error(const QString& ev)
{
    // The custom data are refreshed first so the report carries the latest SQL and comment; the
    // throw means this never returns normally.
    Eureka_UpdateCustomData();
    crashlog::writeReport(ev);
    throw TEurekaError(ev);
}

QString TLN_Log::Eureka_ConfigSummary() const
{
    return eureka::summary(Eureka_Set, Eureka_Installed(), Eureka_Active(), config().A.path_user_folder,
                           Eureka_log_Path);
}

QStringList TLN_Log::Eureka_CustomData() const
{
    return eureka::customData(LastSQLText, LastComment, LorkanPlus->eureka_info);
}

void TLN_Log::Eureka_UpdateCustomData()
{
    crashlog::setCustomData(Eureka_CustomData());
}
