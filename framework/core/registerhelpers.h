#pragma once
// What the registers share beside the register template: the index tab of
// rows linked to dictionary phrases, the run of a row editor, the count of
// a row's uses before a delete and a modal dialog run for a save.
#include "framework/core/registerform.h"
#include "framework/core/registerquery.h"
#include "framework/dataui/formbase.h"

#include <QString>

class TIucEditDialog;
namespace tdb { class Query; }

// The index tab of rows (alias, e.g. "F") linked to the phrases of
// dictionary by linkTable (its owner column, its phrase "ids"); the caption
// names what is indexed ("form").
TRegisterIndex LinkedIndex(int dictionary, const QString& alias, const QString& linkTable,
                           const QString& ownerColumn, const QString& what);

// Runs editor for row id in mode (0 add, 1 edit, 2 clone): the id it saved,
// 0 when cancelled, kRegisterRowNotRead when the row could not be read.
int RunRowEditor(TIucEditDialog& editor, int mode, int id);

// Reads into inUse the first column of sql (its parameter param = id, no
// row: 0) in a transaction of its own on q, under the handler guard; false
// when that failed (the error shown).
bool CountInUse(tdb::Query& q, const QString& sql, const QString& param, int id, int& inUse);

// A dialog of type Dialog on the active window, set up by setup, built and
// run modally under the handler guard; true when it saved (Tag 10).
template <class Dialog, class Setup>
bool SavedByDialog(Setup&& setup)
{
    bool saved = false;
    RegisterHandlerGuard([&] {
        Dialog dialog(TFormBase::activeParent());
        setup(dialog);
        dialog.BuildForm();
        dialog.exec();
        saved = dialog.Tag == 10;
    });
    return saved;
}
