#pragma once
// Statements and writes of the dictionary forms. The lists read table
// ln_dict (dictionary number typ, second-level entries pointing to their
// first-level entry by id_o), the caller's statement, or the older table
// slownik. Each write runs in a transaction of its own on the form's
// database and is committed or rolled back whole; an update of a row that
// is gone is refused.
#include <QString>
#include <QVariant>
#include <QVector>

#include <utility>

namespace tdb { class Database; }

// Where the rows of a one-level form come from.
enum class TDicMode { LnDict = 0, CallerSql = 1, Slownik = 2 };
TDicMode dic_Mode(qint64 slot);

// Column sizes of the entry editor's boxes (characters).
constexpr int dic_KodSize = 50;
constexpr int dic_FrazaSize = 200;
constexpr int dic_UwagiSize = 500;

// A list statement with the parameters it binds by name.
struct TDicListSql {
    QString text;
    QVector<std::pair<QString, QVariant>> params;
};

// The filter of a list: the code box's and the phrase box's texts.
struct TDicFilter {
    QString kod;
    QString fraza;
};

// The first-level list of ln_dict: dictionary nr, the filter conditions of
// the boxes that hold text, ordered by the phrase.
TDicListSql dic_LnDictSql(int nr, const TDicFilter& filter);
// The caller's statement: every "#" becomes the filter conditions on the
// columns kodField and fraField of the boxes that hold text (nothing when
// neither does). Filtering requires a "#" and names that pass the
// identifier check; without them every "#" is removed and the boxes are not
// read.
TDicListSql dic_CallerSql(const QString& sql, const QString& kodField, const QString& frazaField,
                          const TDicFilter& filter, bool filterable);
// The callers's statement can be filtered: it holds a "#" and the searched
// columns pass the identifier check (the code column only when usedKod).
bool dic_CallerSqlFilterable(const QString& sql, const QString& kodField, const QString& frazaField, bool usedKod);
// The older dictionary nr.
TDicListSql dic_SlownikSql(int nr);
// The second-level entries of dictionary nr under first-level entry owner.
TDicListSql dic_Level2Sql(int nr, int owner);

// The outcome of one write: ok, the new row's id (inserts) or the error's message.
struct TDicWrite {
    bool ok = false;
    int id = 0;
    QString error;
};

// A new entry of dictionary typ; slownik rows hold the phrase only.
TDicWrite dic_Insert(tdb::Database& db, TDicMode mode, int typ, const QString& kod, const QString& fraza,
                     const QString& uwagi);
// A new second-level entry of dictionary typ under first-level entry idO.
TDicWrite dic_InsertLevel2(tdb::Database& db, int typ, int idO, const QString& fraza);
// An entry's texts as the list showed them when its edit opened.
struct TDicRow {
    QString kod;
    QString fraza;
    QString uwagi;
};
// An edit writes only the texts that differ from read (a NULL reads as
// empty), and only while each still holds what was read: a text another
// workstation changed meanwhile, or an entry it deleted, refuses the write
// with the row guard's text.
TDicWrite dic_Update(tdb::Database& db, TDicMode mode, int id, const TDicRow& read, const QString& kod,
                     const QString& fraza, const QString& uwagi);
// The phrase of an ln_dict entry alone, guarded the same way.
TDicWrite dic_UpdateFraza(tdb::Database& db, int id, const QString& read, const QString& fraza);
// A memo snippet (sspec) guarded the same way: its name and text as the list
// showed them when the edit opened, and as typed.
TDicWrite dic_UpdateSnippet(tdb::Database& db, int id, const QString& readName, const QString& readText,
                            const QString& name, const QString& text);
TDicWrite dic_Delete(tdb::Database& db, TDicMode mode, int id);
// One write in a transaction of its own; with returnsId the statement's
// first output column is the new row's id.
TDicWrite dic_Write(tdb::Database& db, const QString& sql, const QVector<std::pair<QString, QVariant>>& params,
                    bool returnsId);
// Row id of table (a checked name) deleted.
TDicWrite dic_DeleteRow(tdb::Database& db, const QString& table, int id);
// Whether some ln_dict entry points to entry id; ok false when it could not be read.
TDicWrite dic_HasChildren(tdb::Database& db, int id, bool& has);

// The stop messages of a failed write: our text, "<br>", the escaped reason.
QString dic_SaveFailedText(const QString& error);
QString dic_DeleteFailedText(const QString& error);
QString dic_ReadFailedText(const QString& error);
