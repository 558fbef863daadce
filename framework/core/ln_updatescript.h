#pragma once
// Update scripts: a text of SQL commands split by "##" lines, run one by one
// with a log.
//
// Script text, line by line: "//" begins a comment line; "##" begins the
// next command (1 to 200; later separators and the lines after them are
// ignored), and its characters 7 to 9, when they read as a number above 0,
// number the command as the db/main script of that number, the rest of the
// line after them being that script's file name; lines before the first
// "##" form entry 0, which never runs; empty lines are skipped.
//
// Running follows the databases' upgrade rule. A numbered command that
// SCHEMA_SCRIPTS holds is skipped; otherwise it runs in one transaction with
// its SCHEMA_SCRIPTS row, and its failure stops the run. A command without a
// number runs on its own (a failure is logged, the next one runs) and only
// as DML: schema changes need a number. A script whose numbers do not rise,
// whose numbered command has no name, or that holds COMMIT, ROLLBACK or SET
// AUTODDL is refused before anything runs.
#include <QString>
#include <QStringList>

#include <array>

namespace tdb { class Database; class Query; }

struct TFupdcommand {
    bool use = false;     // the entry holds a command
    int nrw = 0;          // script number from the separator line, 0 for none
    QString name;         // the script's file name, for a numbered command
    bool err = false;     // the command failed or was refused
    QStringList select;   // the command's SQL text
};

class TFUpdateScript {
public:
    static constexpr int kMaxCommands = 200;
    std::array<TFupdcommand, kMaxCommands + 1> ucommands;

    // Reads script text s (one line per entry) into ucommands, all entries cleared first.
    void compile(const QStringList& s);
    // Runs commands 1 to 200 that are in use on ibq's database, the log into
    // S (emptied first). True when the script ran and no command failed.
    bool executeupd(tdb::Query& ibq, QStringList& S);

    // Whether the database has a user table, or a column of one, of that
    // name, in any letter case.
    static bool Is_Table(tdb::Database& ibdb, const QString& tabela);
    static bool Is_Field(tdb::Database& ibdb, const QString& tabela, const QString& pole);

private:
    bool refused(QStringList& S);
};

// Made on first use, never freed.
TFUpdateScript& FUpdateScript();
