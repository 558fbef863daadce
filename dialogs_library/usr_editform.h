#pragma once
// TUsrEditForm: the form piece the person and user editors share: their
// named line edits and memos, the "OK" / "Anuluj" row, the checks before a
// save (a surname and a password), the read of the edited row and the save.
//
// "OK" (XiButton_ok) runs okClick guarded; "Anuluj" (XiButton_anuluj) ends
// the form with id_out 0 and Tag 0. The save writes a new row by the form's
// insert and an edited row as the columns it changed, refused (reported,
// the form left open) when one of them was changed or the row deleted by
// another workstation meanwhile.
#include "dialogs_library/dll_common.h"
#include "framework/util/rowguard.h"
#include "platform/db/database.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TXiButton;
namespace tdb { class Query; }

class TUsrEditForm : public TDllForm {
    Q_OBJECT
public:
    int idd = 0;        // the row edited, or the source of a clone
    int id_out = 0;     // the row written; 0 when cancelled

    TXiButton* XiButton_ok = nullptr;
    TXiButton* XiButton_anuluj = nullptr;

    // "OK": the form's checks, then its save.
    virtual void okClick() = 0;

protected:
    explicit TUsrEditForm(const QString& name);

    // A line edit of the form, named name, up to size characters.
    QLineEdit* TextBox(const char* name, int size);
    // A memo of the form, named name, height pixels high.
    QPlainTextEdit* Memo(const char* name, int height);
    // The bottom row: a stretch, "OK", "Anuluj" (the buttons made here).
    QHBoxLayout* OkRow();
    // "OK" before the save: false (shown) without a surname or a password.
    static bool NamedWithPassword(const QString& surname, bool hasPass);

    // Reads row id by sql (its one parameter param) in a read-only
    // transaction: fill on the row, stored_ its columns by upper-case name.
    // A missing row throws missing.
    void ReadRow(const QString& sql, const QString& param, int id, const QString& missing,
                 const std::function<void(tdb::Query&)>& fill);
    // The save in one transaction. Editing: changes to row idd of table
    // (refused when one was changed or the row deleted meanwhile). Else:
    // insert on the query, the new id its first field. id_out the row; a
    // failure is shown ("Nie udało się zapisać rekordu") and gives false.
    bool Save(bool editing, const QString& table, const std::vector<rowguard::Change>& changes,
              const std::function<void(tdb::Query&)>& insert);

    tdb::Database db_;
    QHash<QString, QVariant> stored_;   // the edited row as read, by upper-case column
};

// Rights 1..count of a check list (item n - 1 for right n): as checked,
// into memory; from memory, checked.
void usr_CopyRights(const QListWidget* list, int count, std::array<bool, 31>& memory);
void usr_PasteRights(QListWidget* list, int count, const std::array<bool, 31>& memory);
