/*
 * Imports pasted clipboard rows into table formy, one transaction per row. Each row is inserted
 * with m=1, fp=1 and status=0, and its new id is read back through RETURNING ID. The barcodean
 * code is then written from that id, and both writes are committed together. A tdb::Error or
 * std::exception rolls back only that row, puts its message into error and returns false to the
 * caller.
 */
#include "app/moulds/formy_load.h"

#include "app/shell/maindatabase.h"
#include "framework/util/code_ean.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <exception>

TFORMY_LOAD::TFORMY_LOAD(QWidget* parent) : TFORMY_LOAD(parent, MainDatabase()) {}

TFORMY_LOAD::TFORMY_LOAD(QWidget* parent, tdb::Database& db)
    : TClipboardImportForm(parent, QStringLiteral("Import form (dedykowany dla importu z programu Zorvan OEE SV)"),
                           Titles(), {50, 300, 100, 65}),
      db_(db)
{
    setObjectName(QStringLiteral("FORMY_LOAD"));
    resize(640, 600);
}

TFORMY_LOAD::~TFORMY_LOAD() = default;

QStringList TFORMY_LOAD::Titles()
{
    // The order of these captions fixes the cell columns InsertRow reads: 0 is the id, 1 the name,
    // 2 the code and 3 the cavity count.
    return {QStringLiteral("nr ID Zorvan"), QStringLiteral("Nazwa"), QStringLiteral("Oznaczenie"),
            QStringLiteral("Krotność")};
}

bool TFORMY_LOAD::InsertRow(int row, QString& error)
{
    tdb::Query q(db_);
    tdb::Transaction& t = q.transaction();
    try {
        t.start(tdb::TransactionOptions());
        q.setSql(QStringLiteral("INSERT INTO formy (m,fp,status,nazwa,kod1,gniazd,id_zorvan )\n"
                                "VALUES (1,1,0,:nazwa,:kod1,:gniazd,:id_zorvan )\n"
                                "RETURNING ID"));
        // An empty cell is an empty text: the name and code columns take no NULL.
        const auto text = [&](int col) {
            const QString s = Cell(row, col);
            return s.isNull() ? QStringLiteral("") : s;
        };
        q.setParam(QStringLiteral("nazwa"), text(1));
        q.setParam(QStringLiteral("kod1"), text(2));
        q.setParam(QStringLiteral("gniazd"), CellInt(row, 3));
        q.setParam(QStringLiteral("id_zorvan"), CellInt(row, 0));
        q.exec();
        // The id is read before close(), while the RETURNING result is still open, because
        // WriteRecordCode needs it.
        const int id = q.field(0).asInt();
        q.close();
        // The new row's own id gives its code, whatever other workstations insert meanwhile.
        WriteRecordCode(q, QStringLiteral("formy"), QStringLiteral("barcodean"), id);
        t.commit();
        return true;
    } catch (const tdb::Error& e) {
        q.close();
        t.rollbackQuietly();
        error = e.message();
        return false;
    } catch (const std::exception& e) {
        q.close();
        t.rollbackQuietly();
        error = QString::fromUtf8(e.what());
        return false;
    }
}
