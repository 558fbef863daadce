#pragma once
// TIucEditDialog: the road of a modal dialog that adds, edits or clones one
// row through TIUC. The caller sets mode (0 add, 1 edit, 2 clone) and idd
// (the row to edit or clone), exec()s it and reads idd: the saved id, 0
// after "Anuluj" and when the row could not be read; Tag is 10 after a save.
//
// On the road of TReadRoadDialog (the first activation before the dialog
// shows, a row it could not read ends it cancelled). A save the database
// refuses is reported with the dialog left open. A dialog reading its row by
// its own statement calls ReadRow, its extra reads of that row in RowFound.
#include "framework/core/iuc.h"
#include "framework/core/readroad_dialog.h"
#include "framework/dataui/multiedit.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QHBoxLayout;
class QLabel;
class TXiButton;
namespace tdb { class DataSet; class Database; }

class TIucEditDialog : public TReadRoadDialog {
    Q_OBJECT
public:
    ~TIucEditDialog() override;

    TIUC IU;
    bool first = false;   // the first activation has run
    uint8_t mode = 0;     // 0 add, 1 edit, 2 clone
    int idd = 0;          // in: the row (edit, clone); out: the saved id, 0 when not saved
    TXiButton* XiButton1 = nullptr;   // "OK"
    TXiButton* XiButton2 = nullptr;   // "Anuluj"

    // "OK": the dialog's checks, then Write.
    virtual void XiButton1Click() = 0;
    // "Anuluj": nothing saved (idd 0, Tag 0), rejected.
    void XiButton2Click();

    // "Oznaczone pola nie mogą być puste!  "
    static QString RequiredText();

protected:
    TIucEditDialog(QWidget* parent, tdb::Database& db);

    // A cancel: idd 0.
    void ClearResult() override;
    // Reads row idd through IU by the dialog's statement (parameter :id):
    // RowFound on the row, then the controls. A missing row is
    // ReadFailed(notFound with %1 the id), a failed read ReadFailed(failed
    // and the reason); false then.
    bool ReadRow(const QStringList& select,
                 const QString& notFound = QStringLiteral(
                     "Nie znaleziono rekordu nr %1.<br>Mógł zostać usunięty przez innego użytkownika."),
                 const QString& failed = QStringLiteral("Nie udało się odczytać rekordu<br>"));
    // The row ReadRow found, before the controls are filled: the dialog's
    // own reads of it. Nothing here.
    virtual void RowFound(const tdb::DataSet& ds, int row);
    // IU starts over on table (the bindings follow): a new row is inserted
    // with id idd when explicitId (use_g), else with the id it returns.
    void BindTable(const QString& table, bool explicitId = false);
    // The text of the mode: add for 0 (and any mode above 2), edit for 1,
    // clone for 2.
    QString ByMode(const QString& add, const QString& edit, const QString& clone) const;
    // The bold heading of the dialog (object name name).
    QLabel* Heading(const QString& text = QString(), const QString& name = QStringLiteral("Label1"));
    // A one-line edit of the dialog: named name, of kind typ, at least
    // minWidth wide, 22 high, its side button shown when button; text up to
    // maxLength characters when that is above 0.
    static TMultiEdit* NewEdit(QWidget* parent, const char* name, TMultiEditTyp typ, int maxLength, int minWidth,
                               bool button);
    // The "OK" / "Anuluj" row (XiButton1, XiButton2) wired to XiButton1Click
    // and XiButton2Click; the caller may insert widgets at its start and adds it.
    QHBoxLayout* OkButtons();
    // "OK" before the write: false (already reported) for empty required
    // fields and numbers that cannot be read.
    bool InputValid();
    // Writes through IU: the saved id into idd, Tag 10, accepted. A failed
    // write is reported ("Nie udało się zapisać rekordu") and gives false,
    // the dialog left open.
    bool Write();
    // The end of a save the dialog wrote itself: id 0 is reported with
    // failure ("Nie udało się zapisać rekordu") and gives false, the dialog
    // left open; else idd id, Tag 10, accepted.
    bool Saved(int id, const QString& failure);
};
