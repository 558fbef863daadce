#pragma once
// Crash-report settings of section "EurekaSets" of the settings INI file, the
// crash log's place, the summary shown to the user and the custom data lines
// of every report. Sending reports by e-mail is not done here: the mail
// settings are read and kept, nothing is sent.
#include <QString>
#include <QStringList>

class TMemIniFile;

struct TEurekaSet {
    quint8 PathMode = 0;     // 0 no log file, 1 user folder, 2 program folder, 3 documents, 4 UserPath
    QString UserPath;
    quint8 Mail_Mode = 0;    // 0 no e-mail, 1 the maker's mailbox, 2 the user's own server
    QString Mail_atarget;    // recipient
    QString Mail_adress;     // sender
    int Mail_port = 0;
    QString Mail_host;
    QString Mail_login;
    QString Mail_pass;
    int time_close = 0;      // not used
    int time_freze = 0;      // not used
};

// SMTP settings in force after the crash log's start (never used to send).
struct TEurekaMail {
    QString target;
    QString sender;
    QString host;
    int port = 0;
    QString login;
    QString password;
};

// Folders that the log place depends on.
struct TEurekaPlaces {
    QString userFolder;      // with a trailing "/"
    QString programFolder;   // without a trailing "/"
    QString documentsFolder; // without a trailing "/"
    QString fileNameNoExt;   // executable name without folder and extension
};

namespace eureka {

// Reads the nine keys of section "EurekaSets"; missing keys give the
// defaults (0, empty, port 25).
TEurekaSet loadSet(const TMemIniFile& ini);

// The crash log's path for the set's PathMode; empty for mode 0 (and for a
// mode that is not one of 0..4).
QString logPath(const TEurekaSet& set, const TEurekaPlaces& places);

// Mail settings by Mail_Mode: the maker's mailbox (from the deployment
// settings) for 1, the set's own for 2, nothing for 0.
TEurekaMail mailSettings(const TEurekaSet& set, const TEurekaMail& makerMailbox);

// The summary shown in the information box (mini-HTML; texts from the
// settings are escaped).
QString summary(const TEurekaSet& set, bool installed, bool active, const QString& userFolder,
                const QString& logPath);

// Lines added to every report: "ESQL=", "ECMT=", then, when there are info
// lines, "[=-----------------------" and "[00]=" ... for each of them.
QStringList customData(const QString& lastSqlText, const QString& lastComment, const QStringList& info);

} // namespace eureka
