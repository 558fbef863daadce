/*
 * The export QDLLSlMEMO builds the form, which opens the sspec rows of one dictionary number in a
 * data set shown by the grid. The current row's SX text is mirrored in the read-only memo on every
 * row change. Add, edit and delete run only when the form was built editable. Add and edit go
 * through editLoop, which reopens the snippet editor until the write succeeds or is cancelled,
 * then reloads the list on the written row. OK hands back the current row's id.
 */
#include "dialogs_library/slownikmemo.h"

#include "dialogs_library/dic_data.h"
#include "dialogs_library/dic_kit.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/slownikmemo_edit.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dataset.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString kName = QStringLiteral("NAME");

// The SQL-wait cursor while a write runs.
class WaitCursor {
public:
    // Restored in the destructor, so the cursor comes back when the write's scope ends, also when
    // an exception leaves it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TLN_DLL_SlownikMemo::TLN_DLL_SlownikMemo()
{
    setObjectName(QStringLiteral("TLN_DLL_SlownikMemo"));
    resize(700, 450);
    XDBGrid1 = dic_Grid(this, "XDBGrid1");
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);

    Panel_edit = new QWidget(this);
    Panel_edit->setObjectName(QStringLiteral("Panel_edit"));
    auto* addB = msg_Button(QStringLiteral("dodaj"), Panel_edit);
    auto* editB = msg_Button(QStringLiteral("edytuj"), Panel_edit);
    auto* delB = msg_Button(QStringLiteral("usuń"), Panel_edit);
    auto* bar = new QHBoxLayout(Panel_edit);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(addB);
    bar->addWidget(editB);
    bar->addWidget(delB);
    bar->addStretch();
    connect(addB, &QAbstractButton::clicked, this, guarded([this](bool) { add(); }));
    connect(editB, &QAbstractButton::clicked, this, guarded([this](bool) { edit(); }));
    connect(delB, &QAbstractButton::clicked, this, guarded([this](bool) { remove(); }));

    auto* okB = msg_Button(QStringLiteral("OK"), this);
    auto* cancelB = msg_Button(QStringLiteral("Anuluj"), this);
    connect(okB, &QAbstractButton::clicked, this, guarded([this](bool) { ok(); }));
    connect(cancelB, &QAbstractButton::clicked, this, [this] { endWithTag(0); });

    auto* lists = new QHBoxLayout;
    lists->addWidget(XDBGrid1, 2);
    lists->addWidget(DBMemo1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Panel_edit);
    bottom->addStretch();
    bottom->addWidget(okB);
    bottom->addWidget(cancelB);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(lists, 1);
    lay->addLayout(bottom);
}

// The grid is detached first: ds_ is destroyed right after this body while the grid, a child
// widget, lives on until the base class deletes it.
TLN_DLL_SlownikMemo::~TLN_DLL_SlownikMemo() { XDBGrid1->setDataSet(nullptr); }

void TLN_DLL_SlownikMemo::Build(Firebird::IAttachment* att, const QString& caption, int nr, bool edit)
{
    sl_nr = nr;
    edit_ = edit;
    db_.adopt(att, 3);
    ds_ = std::make_unique<tdb::DataSet>(db_);
    // Every row change refreshes the memo with the new row's text.
    connect(ds_.get(), &tdb::DataSet::currentRowChanged, this, [this] { showCurrentText(); });
    XDBGrid1->setDataSet(ds_.get());
    XDBGrid1->setColumns({kName});
    XDBGrid1->Column_As_string(kName, QStringLiteral("Nazwa"), 240, 0, 0);
    dic_StyleGrid(XDBGrid1, false, false);
    // Add, edit and remove also return at once when the form is not editable.
    Panel_edit->setVisible(edit);
    setWindowTitle(caption);
    GetData();
}

void TLN_DLL_SlownikMemo::GetData()
{
    // Ordering by upper(name) sorts without regard to letter case.
    dic_OpenList(*ds_, {QStringLiteral("Select * from sspec where  typ = :nr  order by upper(name) "),
                        {{QStringLiteral("nr"), sl_nr}}});
    showCurrentText();
}

void TLN_DLL_SlownikMemo::showCurrentText() { DBMemo1->setPlainText(rowText("SX")); }

int TLN_DLL_SlownikMemo::rowId() const
{
    // Column 0 of the current row is taken as the id; an empty list or no current row gives 0,
    // which edit and remove treat as no row.
    return ds_->rowCount() > 0 && ds_->currentRow() >= 0 ? ds_->field(ds_->currentRow(), 0).asInt() : 0;
}

QString TLN_DLL_SlownikMemo::rowText(const char* field) const
{
    // No data set, an unknown column or no current row gives an empty string.
    const int col = ds_ ? ds_->fieldIndex(QString::fromLatin1(field)) : -1;
    return col >= 0 && ds_->currentRow() >= 0 ? ds_->field(ds_->currentRow(), col).asString() : QString();
}

void TLN_DLL_SlownikMemo::rebuildOn(int id)
{
    GetData();
    // With id 0 the list stays where the reload leaves it.
    if (id > 0)
        ds_->locate(QStringLiteral("ID"), id);
    showCurrentText();
    XDBGrid1->setFocus();
}

void TLN_DLL_SlownikMemo::editLoop(const QString& title, QString name, QString text,
                                   const std::function<int(const QString&, const QString&)>& write)
{
    // Starting from the current row means a cancelled editor reloads back on the same row.
    int shown = rowId();
    // Edit writes the typed values back into name and text, so after a failed write (-1) the
    // editor reopens with them.
    while (TLN_DLL_SlownikMemo_Edit::Edit(title, name, text)) {
        const int id = write(name, text);
        if (id >= 0) {
            shown = id;
            break;
        }
    }
    rebuildOn(shown);
}

void TLN_DLL_SlownikMemo::add()
{
    if (!edit_)
        return;
    // The new row gets typ sl_nr and useto 1; its returned id becomes the row shown after the
    // reload.
    editLoop(QStringLiteral("Dodaj"), QString(), QString(), [this](const QString& name, const QString& text) {
        WaitCursor wait;
        const TDicWrite w = dic_Write(db_,
                                      QStringLiteral("insert into sspec ( typ,useto,name,sx ) \n"
                                                     "VALUES ( :typ,1,:name,:sx ) \nRETURNING ID"),
                                      {{QStringLiteral("typ"), sl_nr},
                                       {QStringLiteral("name"), name},
                                       {QStringLiteral("sx"), text}},
                                      true);
        return dic_ReportSave(w) ? w.id : -1;
    });
}

void TLN_DLL_SlownikMemo::edit()
{
    if (!edit_ || rowId() == 0)
        return;
    const int id = rowId();
    // Only what was changed is written, over the row as the list showed it.
    const QString readName = rowText("NAME");
    const QString readText = rowText("SX");
    // The lambda captures by reference, which holds because editLoop calls it only while edit is
    // running.
    editLoop(QStringLiteral("Edytuj"), readName, readText, [&](const QString& name, const QString& text) {
        WaitCursor wait;
        // Both the values as read and as typed go to the update.
        return dic_ReportSave(dic_UpdateSnippet(db_, id, readName, readText, name, text)) ? id : -1;
    });
}

void TLN_DLL_SlownikMemo::remove()
{
    if (!edit_ || rowId() == 0)
        return;
    if (!dll_YesNo(QStringLiteral("usunąć ") + richtext::escape(rowText("NAME"))))
        return;
    // The list is reloaded whatever the delete reported.
    dic_ReportDelete(dic_DeleteRow(db_, QStringLiteral("sspec"), rowId()));
    GetData();
    XDBGrid1->setFocus();
}

void TLN_DLL_SlownikMemo::ok()
{
    id_out = rowId();
    endWithTag(dll_TagConfirmed);
}

LRV_EXPORT int32_t QDLLSlMEMO(Firebird::IAttachment* db, const char* caption, uint8_t nr, bool edit, int32_t sel,
                              int32_t stx)
{
    // sel and stx are accepted but not used; nr arrives as a byte.
    Q_UNUSED(sel);
    Q_UNUSED(stx);
    return dll_Guard("QDLLSlMEMO", int32_t(0), [&] {
        if (!db)
            return int32_t(0);
        std::unique_ptr<TLN_DLL_SlownikMemo> f = dll_NewForm<TLN_DLL_SlownikMemo>();
        f->Build(db, dll_PCharToStr(caption), nr, edit);
        return dll_Confirmed(dll_ShowModal(*f)) ? int32_t(f->id_out) : int32_t(0);
    });
}
