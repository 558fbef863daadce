#include "framework/util/myfibdatabase.h"

#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/daycount.h"

#include <QColor>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QDate>
#include <QLineEdit>
#include <QPalette>

TReportedText LastSQLText;
QString LastSQLError;
TReportedText LastComment;
TSQLErrorHook SelectSQLErrorHook = nullptr;

namespace {

// "UPDATE tabela set field<param>" / "WHERE <where>"
QString inUpdate(const QString& tabela, const QString& field, const char* param, const QString& where)
{
    return "UPDATE " + TmyFibDataBase::checkedName(tabela) + " set " + TmyFibDataBase::checkedName(field) + param
        + "\nWHERE " + where;
}

QString selectByKey(const QString& columns, const QString& tabela, const QString& key, const char* tail)
{
    return "select " + columns + " from " + TmyFibDataBase::checkedName(tabela) + " where "
        + TmyFibDataBase::checkedName(key) + tail;
}

QString byId(const QString& field, const QString& tabela)
{
    return "select id, " + TmyFibDataBase::checkedName(field) + " from " + TmyFibDataBase::checkedName(tabela)
        + " where id = :id ";
}

} // namespace

const QString& TmyFibDataBase::checkedName(const QString& name)
{
    const auto plainChar = [](QChar c, bool first) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        return first ? letter : letter || (u >= '0' && u <= '9') || u == '_' || u == '$';
    };
    bool ok = !name.isEmpty();
    if (name.size() >= 3 && name.front() == u'"' && name.back() == u'"') {
        ok = name.size() <= 65 && !QStringView(name).mid(1, name.size() - 2).contains(u'"');
    } else {
        ok = ok && name.size() <= 63;
        for (qsizetype i = 0; ok && i < name.size(); ++i)
            ok = plainChar(name[i], i == 0);
    }
    if (!ok)
        throw tdb::Error(QStringLiteral("Niepoprawna nazwa w poleceniu SQL: \"%1\"").arg(name));
    return name;
}

bool TmyFibDataBase::run(tdb::Query& q, Kind kind, const std::function<QString()>& sql, const QVariantList& params,
                         const std::function<void()>& read)
{
    lastError_.clear();
    tdb::Transaction& t = q.transaction();
    q.close();   // the cursor a reader left open ends before its transaction
    if (t.isActive())
        t.rollbackQuietly();
    try {
        // A reader's transaction is read-only for this start only; the query's
        // own options stay as they are for callers that start it and write.
        if (kind == Kind::Reader)
            t.start(tdb::TransactionOptions::readOnlyCommitted());
        else
            t.start();
        q.setSql(sql());
        for (int i = 0; i < params.size(); ++i)
            q.setParam(i, params[i]);
        q.exec();
        if (read)
            read();
        if (kind == Kind::Writer)
            t.commit();
        return true;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        q.close();
        t.rollbackQuietly();
        return false;
    }
}

void TmyFibDataBase::openReader(tdb::Query& q, const QString& sql)
{
    lastError_.clear();
    tdb::Transaction& t = q.transaction();
    q.close();   // the cursor a reader left open ends before its transaction
    if (t.isActive())
        t.rollbackQuietly();
    t.start(tdb::TransactionOptions::readOnlyCommitted());
    q.setSql(sql);
}

// --- Writers -------------------------------------------------------------

bool TmyFibDataBase::UpdateInt(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr, int x)
{
    return run(IBQ, Kind::Writer, [&] { return inUpdate(tabela, fieldstr, "= :ss ", "id = :id"); }, {x, idd});
}

bool TmyFibDataBase::UpdateString(tdb::Query& ibq, int idd, const QString& txt, const QString& tabela,
                                  const QString& pole)
{
    return run(ibq, Kind::Writer, [&] { return inUpdate(tabela, pole, "= :ss ", "id = :id"); }, {txt, idd});
}

bool TmyFibDataBase::UpdateStringOnId(tdb::Query& ibq, int idd, const QString& txt, const QString& tabela,
                                      const QString& pole, const QString& poleid)
{
    return run(ibq, Kind::Writer, [&] { return inUpdate(tabela, pole, "= :ss ", checkedName(poleid) + " = :id"); },
               {txt, idd});
}

bool TmyFibDataBase::UpdateTime(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr, double x)
{
    return run(IBQ, Kind::Writer, [&] { return inUpdate(tabela, fieldstr, "= :ss ", "id = :id"); },
               {tdb::dateTimeFromDays(x), idd});
}

bool TmyFibDataBase::UpdateFloat(tdb::Query& IBQ, int idd, double x, const QString& tabela, const QString& fieldnum)
{
    return run(IBQ, Kind::Writer, [&] { return inUpdate(tabela, fieldnum, "= :prz", "id = :id"); }, {x, idd});
}

bool TmyFibDataBase::InsertStringAndInteger(tdb::Query& IBQ, int idd, const QString& txt, const QString& tabela,
                                            const QString& fieldstr, const QString& fieldid)
{
    return run(IBQ, Kind::Writer, [&] {
        return "Insert into " + checkedName(tabela) + " (" + checkedName(fieldstr) + ", " + checkedName(fieldid)
            + ") Values ( :str, :num)";
    }, {txt, idd});
}

bool TmyFibDataBase::InsertIntegerAndInteger(tdb::Query& IBQ, int id1, int id2, const QString& tabela,
                                             const QString& fieldid1, const QString& fieldid2)
{
    return run(IBQ, Kind::Writer, [&] {
        return "Insert into " + checkedName(tabela) + " (" + checkedName(fieldid1) + ", " + checkedName(fieldid2)
            + ") Values ( :id1, :id2)";
    }, {id1, id2});
}

bool TmyFibDataBase::DeleteRecords(tdb::Query& IBQ, int idd, const QString& tabela)
{
    return DeleteRecordsEx(IBQ, idd, tabela, QStringLiteral("id"));
}

bool TmyFibDataBase::DeleteRecordsEx(tdb::Query& IBQ, int idd, const QString& tabela, const QString& id_field)
{
    return run(IBQ, Kind::Writer, [&] {
        return "delete from " + checkedName(tabela) + " where " + checkedName(id_field) + " = :id";
    }, {idd});
}

bool TmyFibDataBase::DeleteRecordsIdId(tdb::Query& IBQ, int id1, int id2, const QString& tabela,
                                       const QString& id_field1, const QString& id_field2)
{
    return run(IBQ, Kind::Writer, [&] {
        return "delete from " + checkedName(tabela) + " where " + checkedName(id_field1) + " = :id1 and "
            + checkedName(id_field2) + " = :id2";
    }, {id1, id2});
}

bool TmyFibDataBase::UpdateNumWithData(tdb::Query& IBQ, int idd, int x, const QString& tabela,
                                       const QString& fieldnum, const QString& fielddata)
{
    return run(IBQ, Kind::Writer, [&] {
        return "UPDATE " + checkedName(tabela) + " set " + checkedName(fieldnum) + "= :prz, " + checkedName(fielddata)
            + "= :pr\nWHERE id = :id";
    }, {x, QDateTime(QDate::currentDate(), QTime(0, 0)), idd});
}

bool TmyFibDataBase::InverseValue(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr)
{
    // Read and write in one transaction, so the value flipped is the value read.
    bool found = false;
    const bool ok = run(IBQ, Kind::Writer, [&] { return selectByKey("id, " + checkedName(fieldstr), tabela, "id", " = :id "); },
                        {idd}, [&] {
        if (IBQ.eof())
            return;
        found = true;
        const int v = IBQ.field(1).asInt();
        IBQ.setSql(inUpdate(tabela, fieldstr, "= :ss ", "id = :id"));
        IBQ.setParam(0, v == 0 ? 1 : 0);
        IBQ.setParam(1, idd);
        IBQ.exec();
    });
    return ok && found;
}

// --- Commands ------------------------------------------------------------

bool TmyFibDataBase::CommandSQL(tdb::Query& IBQ, const QString& txt)
{
    return run(IBQ, Kind::Writer, [&] { return txt; }, {});
}

bool TmyFibDataBase::CommandSQL_ID(tdb::Query& IBQ, const QString& txt, int idd)
{
    return run(IBQ, Kind::Writer, [&] { return txt; }, {idd});   // the first parameter, whatever its name
}

bool TmyFibDataBase::UpdateBlob(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldblob,
                                const QByteArray& s)
{
    return run(IBQ, Kind::Writer, [&] {
        return "UPDATE " + checkedName(tabela) + " set " + checkedName(fieldblob) + "= :blo\nWhere id= :id";
    }, {s, id});
}

bool TmyFibDataBase::UpdateBlobRTF(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldblob,
                                   const QStringList& aLines)
{
    // The lines' text as a text list gives it: CP1250, each line ended by CR LF.
    QString text;
    for (const QString& line : aLines)
        text += line + QStringLiteral("\r\n");
    return UpdateBlob(IBQ, id, tabela, fieldblob, tdb::toCp1250(text));
}

bool TmyFibDataBase::GetBlob(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldblob, QByteArray& s)
{
    return run(IBQ, Kind::Reader, [&] {
        return "select id," + checkedName(fieldblob) + " from " + checkedName(tabela) + "\nWhere id= :id";
    }, {id}, [&] {
        s.clear();
        if (!IBQ.eof())
            s = IBQ.field(1).asBytes();
    });
}

// --- Existence tests -----------------------------------------------------

bool TmyFibDataBase::exists(tdb::Query& q, const std::function<QString()>& sql, const QVariantList& params)
{
    bool found = false;
    run(q, Kind::Reader, sql, params, [&] { found = !q.eof(); });
    return found;
}

bool TmyFibDataBase::IsIDinTable(tdb::Query& IBQ, int id, const QString& tabela)
{
    return exists(IBQ, [&] { return "select id from " + checkedName(tabela) + " where id = :id "; }, {id});
}

bool TmyFibDataBase::IsIntInTable(tdb::Query& IBQ, int id, const QString& tabela, const QString& idfield)
{
    return exists(IBQ, [&] { return selectByKey(checkedName(idfield), tabela, idfield, " = :id "); }, {id});
}

bool TmyFibDataBase::IsIdAndIdInTable(tdb::Query& IBQ, int id1, int id2, const QString& tabela,
                                      const QString& fieldid1, const QString& fieldid2)
{
    return exists(IBQ, [&] {
        return selectByKey("id", tabela, fieldid1, " = :id and ") + checkedName(fieldid2) + " = :id2";
    }, {id1, id2});
}

bool TmyFibDataBase::IsTxtInTable(tdb::Query& IBQ, const QString& tabela, const QString& sx, const QString& fieldsx)
{
    return exists(IBQ, [&] { return selectByKey("id", tabela, fieldsx, " = :sx"); }, {sx});
}

// --- Single-value reads --------------------------------------------------

template <typename T, typename Read>
T TmyFibDataBase::readFirst(tdb::Query& q, const std::function<QString()>& sql, const QVariantList& params,
                            T noRow, T onError, Read&& value)
{
    T result = noRow;
    const bool ok = run(q, Kind::Reader, sql, params, [&] {
        if (!q.eof())
            result = value();
    });
    return ok ? result : onError;
}

int TmyFibDataBase::GetInteger(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr)
{
    return readFirst(IBQ, [&] { return byId(fieldstr, tabela); }, {idd}, -1, -1, [&] { return IBQ.field(1).asInt(); });
}

QString TmyFibDataBase::GetString(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldstr)
{
    return readFirst(IBQ, [&] { return byId(fieldstr, tabela); }, {id}, QString(), QString(),
                     [&] { return IBQ.field(1).asString(); });
}

int TmyFibDataBase::FindID(tdb::Query& IBQ, const QString& find_str, const QString& tabela, const QString& fieldstr)
{
    return readFirst(IBQ, [&] { return "select id  from " + checkedName(tabela) + " where " + checkedName(fieldstr) + " =  :st "; },
                     {find_str}, 0, -1, [&] { return IBQ.field(0).asInt(); });
}

qint64 TmyFibDataBase::GetGenerator(tdb::Query& IBQ, const QString& generator, int ic)
{
    return readFirst<qint64>(IBQ, [&] {
        return "select gen_id( " + checkedName(generator) + "," + QString::number(ic) + " ) from rdb$database";
    }, {}, -1, -1, [&] { return IBQ.field(0).asInt64(); });
}

double TmyFibDataBase::GetFloat(tdb::Query& IBQ, int id, const QString& tabela, const QString& field)
{
    return readFirst(IBQ, [&] { return byId(field, tabela); }, {id}, 0.0, 0.0, [&] { return IBQ.field(1).asDouble(); });
}

double TmyFibDataBase::GetDateTime(tdb::Query& IBQ, int id, const QString& tabela, const QString& field)
{
    return readFirst(IBQ, [&] { return byId(field, tabela); }, {id}, 0.0, 0.0, [&] { return IBQ.field(1).asDays(); });
}

int TmyFibDataBase::AllRecordInTable(tdb::Query& IBQ, const QString& tabela)
{
    return readFirst(IBQ, [&] { return "select  count(*) from " + checkedName(tabela); }, {}, 0, 0,
                     [&] { return IBQ.field(0).asInt(); });
}

int TmyFibDataBase::GetMaxId(tdb::Query& IBQ, const QString& tabela)
{
    openReader(IBQ, "select max(id) from " + checkedName(tabela));
    IBQ.exec();
    return IBQ.eof() ? 0 : IBQ.field(0).asInt();
}

QString TmyFibDataBase::GetStrOnID(tdb::Query& IBQ, int id, const QString& field, const QString& tabela)
{
    openReader(IBQ, "select " + checkedName(field) + " from " + checkedName(tabela) + " where id=:id");
    IBQ.setParam(0, id);
    IBQ.exec();
    return IBQ.field(0).asString();
}

QString TmyFibDataBase::GetStrOnIDEx(tdb::Query& IBQ, int id, const QString& tabela, const QString& field,
                                     const QString& fieldid)
{
    openReader(IBQ, "select " + checkedName(field) + " from " + checkedName(tabela) + " where " + checkedName(fieldid)
                        + "=:id");
    IBQ.setParam(0, id);
    IBQ.exec();
    return IBQ.field(0).asString();
}

// --- Data sets and controls ----------------------------------------------

bool TmyFibDataBase::LocateTable(tdb::DataSet& IBds, int idd)
{
    IBds.disableControls();
    bool found = false;
    try {
        found = IBds.locate(QStringLiteral("ID"), idd);
    } catch (...) {
        IBds.enableControls();
        throw;
    }
    IBds.enableControls();
    return found;
}

namespace {

// The data sets' wait cursor as the application's override cursor (main thread only).
void installWaitCursor()
{
    static const bool installed = [] {
        tdb::DataSet::setWaitHook([](Qt::CursorShape shape, bool running) {
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                || QThread::currentThread() != QCoreApplication::instance()->thread())
                return;
            if (running)
                QGuiApplication::setOverrideCursor(QCursor(shape));
            else
                QGuiApplication::restoreOverrideCursor();
        });
        return true;
    }();
    (void)installed;
}

} // namespace

void TmyFibDataBase::DefaultsDataSet(tdb::DataSet& IBds)
{
    installWaitCursor();
    IBds.setSqlWaitCursor(Qt::WaitCursor);
    IBds.setDateTimeFormat(QStringLiteral("yyyy-mm-dd  hh:mm:ss"));
    IBds.setDateFormat(QStringLiteral("yyyy-mm-dd"));
    IBds.setTimeFormat(QStringLiteral("hh:mm:ss"));
    IBds.setFloatFormat(QStringLiteral("#,##0.00"));
    IBds.setLocaleCompare(true);
}

static void showSelectError(bool hide, const QString& sql, const QString& message)
{
    if (hide)
        return;
    LastSQLText = sql;
    LastSQLError = message;
    if (SelectSQLErrorHook)
        SelectSQLErrorHook(message);
}

bool TmyFibDataBase::SelectSQL(tdb::Query& IBQ, const QString& txt)
{
    const bool ok = run(IBQ, Kind::Reader, [&] { return txt; }, {});
    if (!ok)
        showSelectError(Hide_error, txt, lastError_);
    return ok;
}

bool TmyFibDataBase::SelectSQL(tdb::DataSet& IBds, const QString& txt)
{
    lastError_.clear();
    try {
        IBds.setSql(txt);
        if (IBds.transaction().isActive())
            IBds.transaction().rollbackQuietly();
        IBds.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
        IBds.open();
        return true;
    } catch (const tdb::Error& e) {
        lastError_ = e.message();
        IBds.transaction().rollbackQuietly();
        showSelectError(Hide_error, txt, lastError_);
        return false;
    }
}

void TmyFibDataBase::FiltrEditColor(int rcount, QLineEdit* ed)
{
    // $00BBGGRR: white, light green ($A4FFA4), light red ($A4A4FF).
    QColor c(Qt::white);
    if (!ed->text().isEmpty())
        c = rcount != 0 ? QColor(0xA4, 0xFF, 0xA4) : QColor(0xFF, 0xA4, 0xA4);
    QPalette p = ed->palette();
    p.setColor(QPalette::Base, c);
    ed->setPalette(p);
}

QString TmyFibDataBase::SQL_SR(const QString& s, int v, const QString& pr)
{
    QString out = s;
    return pr.isEmpty() ? out : out.replace(pr, QString::number(v), Qt::CaseInsensitive);
}
