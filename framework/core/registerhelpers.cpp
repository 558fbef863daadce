/*
 * Shared helpers for the register windows. LinkedIndex builds an index-tab descriptor whose
 * condition keeps only rows linked to a chosen phrase. RunRowEditor runs an edit dialog and turns
 * a failed read into kRegisterRowNotRead. CountInUse reads one count in a transaction of its own,
 * under RegisterHandlerGuard.
 */
#include "framework/core/registerhelpers.h"

#include "framework/core/iuc_edit_dialog.h"
#include "platform/db/query.h"

TRegisterIndex LinkedIndex(int dictionary, const QString& alias, const QString& linkTable,
                           const QString& ownerColumn, const QString& what)
{
    TRegisterIndex index;
    index.dictionary = dictionary;
    index.linkTable = linkTable;
    index.ownerColumn = ownerColumn;
    index.caption = QStringLiteral("Słowa kluczowe dla indeksu ") + what
        + QStringLiteral("<br>Zaznacz jeśli chcesz dodać, odznacz jeśli chcesz usunąć");
    // The condition keeps alias.id only where it appears in the lower-cased owner column of
    // linkTable rows whose ids equals the bound :indeks1.
    index.condition = QStringLiteral("and %1.id  in ( select %2 from %3 L where L.ids + 0 = :indeks1 )")
                          .arg(alias, ownerColumn.toLower(), linkTable);
    return index;
}

int RunRowEditor(TIucEditDialog& editor, int mode, int id)
{
    editor.mode = uint8_t(mode);
    editor.idd = id;
    editor.exec();
    return editor.ReadFailed() ? kRegisterRowNotRead : editor.idd;
}

bool CountInUse(tdb::Query& q, const QString& sql, const QString& param, int id, int& inUse)
{
    return RegisterHandlerGuard([&] {
        try {
            // A transaction left active on q is rolled back, so the count runs in a fresh one.
            if (q.transaction().isActive())
                q.transaction().rollbackQuietly();
            q.transaction().start();
            q.setSql(sql);
            q.setParam(param, id);
            q.exec();
            inUse = q.eof() ? 0 : q.field(0).asInt();
            q.close();
            q.transaction().commit();
        } catch (...) {
            // The query is closed and rolled back before rethrowing, so the guard still sees the
            // error and returns false.
            q.close();
            q.transaction().rollbackQuietly();
            throw;
        }
    });
}
