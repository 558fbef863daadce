#pragma once
// TFORMY_LOAD "Import form (dedykowany dla importu z programu Zorvan OEE
// SV)": the mould list of the monitoring system Zorvan pasted from the
// clipboard (columns "nr ID Zorvan", "Nazwa", "Oznaczenie", "Krotność") and
// added to table formy as marked production moulds in use.
//
// Each row is one transaction: the INSERT ... RETURNING ID and the new
// mould's internal EAN-13 code (barcodean) of that id, committed together,
// so no mould is left without its code. The number columns take a whole
// number or 0; empty texts are written as empty texts. A completed run
// leaves "Wykonaj" disabled until the next paste.
#include "app/shell/clipboardimport.h"

namespace tdb { class Database; }

class TFORMY_LOAD : public TClipboardImportForm {
    Q_OBJECT
public:
    // On the configuration's main database; tdb::Error when it has none.
    explicit TFORMY_LOAD(QWidget* parent);
    TFORMY_LOAD(QWidget* parent, tdb::Database& db);
    ~TFORMY_LOAD() override;

    static QStringList Titles();

protected:
    bool InsertRow(int row, QString& error) override;

private:
    tdb::Database& db_;
};
