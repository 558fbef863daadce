#pragma once
// Event log and crash-report settings of the root object (LorkanPlus->LOG):
// rows of table log1, the local mini-log file with its text export, and the
// crash log (platform/crash) with its settings from section "EurekaSets".
#include "lrv_api/dll_records.h"
#include "framework/core/eurekasets.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

class QTimer;
namespace tdb { class Query; class Transaction; }

// Captions and colours of the event-log viewer, set by the application.
struct TLog1set {
    QString logname;            // viewer caption
    int pozycji = 0;            // number of event types, at most 20
    QString name[21];           // 1..20: event-type names
    int32_t color[21] = {};     // 1..20: row colour per type ($00BBGGRR)
    int32_t colorf[21] = {};    // 1..20: font colour per type
};

// The viewer's parameter record with the texts its slots point to.
struct TLog1ViewCall {
    TDLL_ParamsEx p;
    QList<QByteArray> texts;
};

// Raised by Eureka_Error after its report has been written.
class TEurekaError : public std::runtime_error {
public:
    explicit TEurekaError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class TLN_Log {
public:
    bool mini_log_local = false;   // the mini-log lies in the program folder, not the user folder
    TLog1set Log1Set;
    TEurekaSet Eureka_Set;
    QString Eureka_log_Path;       // the crash log in force after Eureka_Start
    TEurekaMail Eureka_Mail;       // mail settings in force; reports are not sent

    // One log1 row on the tool query (DB.TOOLIBQ): the user cut to 50 and the
    // text to 200 characters. A failure is rolled back and goes to the debug
    // output only; the caller carries on.
    void DoLogu1(int typ, const QString& user, const QString& ev);
    // The same row inside the caller's active transaction, so that it commits
    // or rolls back with the caller's write. A failure undoes only the row
    // (a savepoint) and goes to the debug output; the caller carries on.
    void DoLogu1(tdb::Transaction& tra, int typ, const QString& user, const QString& ev);

    // The record for the library's log viewer: s0 caption, i0 number of types,
    // s(k) names, c(k) row and c(20 + k) font colours of types 1..pozycji.
    TLog1ViewCall Log1ViewParams() const;
    // The library's event-log viewer on the main database, with
    // Log1ViewParams() and res as the delete switch; nothing opens without a
    // main database.
    void Log1View(bool res);
    // The library's crash-report settings form on A.SetIniFile; true when it
    // saved. The program's copy of that file (A.AppIniFile) is written before
    // and read again after a save, and Eureka_Set with it.
    bool Eureka_SetBox();

    // Mini-log (throws TMiniLogError: log number outside 1..4, a file of the
    // wrong size, or a file that cannot be read or written).
    void AddLocalMiniLog(int Nr, const QString& Ev);
    void LocalMiniLogAsTxt(int Nr, const QString& Fname);
    // The mini-log folder (with a trailing "/"); with ex the file's full path.
    QString Minilog_File(bool ex) const;
    QString Minilog_File_TXT(int nr) const;

    // Crash log.
    void Eureka_LoadConfig();
    void Eureka_Start();
    // The crash log with its built-in options (user folder, custom data), for
    // a program that does not apply the "EurekaSets" settings.
    void Eureka_StartBuiltIn();
    void Eureka_AntiFreze(bool s, int time);
    bool Eureka_Installed() const;
    bool Eureka_Active() const;
    bool Eureka_SetActive(bool s);
    // Writes a report with the message and raises TEurekaError.
    [[noreturn]] void Eureka_Error(const QString& ev);
    QString Eureka_ConfigSummary() const;
    // The summary in an information box ("Eureka Log"), and the crash log
    // file in the text viewer.
    void Eureka_ViewConfig();
    void Eureka_LogView();

    // "ESQL=", "ECMT=" and the root's eureka_info lines.
    QStringList Eureka_CustomData() const;
    // Hands the current custom data to the crash log. Once the crash log has
    // started, also at every change of LastSQLText or LastComment, and every
    // second for the information lines.
    void Eureka_UpdateCustomData();

private:
    void startCrashLog(const QString& path);

    QTimer* customDataTimer_ = nullptr;
};
