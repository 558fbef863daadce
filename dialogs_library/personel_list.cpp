/*
 * Personnel list form and its QDLLUSER_F1 export. Build adopts the attachment, creates the dataset
 * the grid shows, fills the shared dll_uprawnienia from the parameters and loads the list. GetData
 * reopens the list with the current filter and sort, and afterScroll mirrors the current row's
 * contacts and remarks into two read-only memos. The add, edit, delete and rights buttons open
 * other forms and then reload the list. OK reads the picked person into the out_ fields, which the
 * export copies into the caller's result.
 */
#include "dialogs_library/personel_list.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/personel_edit.h"
#include "dialogs_library/personel_rights.h"
#include "dialogs_library/usr_kit.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Builds a read-only memo, 56 high, used for the current row's contacts and remarks.
QPlainTextEdit* readOnlyMemo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setFixedHeight(56);
    return m;
}

} // namespace

TQ_DLL_User_F1::TQ_DLL_User_F1()
{
    setObjectName(QStringLiteral("TQ_DLL_User_F1"));
    // The add, edit, delete and rights buttons share this panel with the blocked-users checkbox,
    // so Build can show or hide them all together.
    Panel_edit = new QWidget(this);
    Panel_edit->setObjectName(QStringLiteral("Panel_edit"));
    XiButton_dodaj = msg_Button(QStringLiteral("Dodaj"), Panel_edit);
    XiButton_edytuj = msg_Button(QStringLiteral("Edytuj"), Panel_edit);
    XiButton_usun = msg_Button(QStringLiteral("Usuń"), Panel_edit);
    XiButton_uprawnienia = msg_Button(QStringLiteral("Uprawnienia"), Panel_edit);
    XiButton_uprawnienia->setFixedWidth(90);
    CheckBox_zablokowani = new QCheckBox(QStringLiteral("Pokaż zablokowanych użytkowników"), Panel_edit);
    CheckBox_zablokowani->setObjectName(QStringLiteral("CheckBox_zablokowani"));
    auto* bar = new QHBoxLayout(Panel_edit);
    bar->setContentsMargins(0, 0, 0, 0);
    for (TXiButton* b : {XiButton_dodaj, XiButton_edytuj, XiButton_usun, XiButton_uprawnienia})
        bar->addWidget(b);
    bar->addWidget(CheckBox_zablokowani);
    bar->addStretch(1);

    ComboBox_sort = new QComboBox(this);
    ComboBox_sort->setObjectName(QStringLiteral("ComboBox_sort"));
    usr_AddSortOrders(ComboBox_sort);
    XDBGrid1 = new TVXDBGrid(this);
    XDBGrid1->setObjectName(QStringLiteral("XDBGrid1"));
    Memo_kontakty = readOnlyMemo(this, "Memo_kontakty");
    Memo_uwagi = readOnlyMemo(this, "Memo_uwagi");
    XiButton_ok = msg_Button(QStringLiteral("OK"), this);
    XiButton_ok->setObjectName(QStringLiteral("XiButton_ok"));
    XiButton_anuluj = msg_Button(QStringLiteral("Anuluj"), this);
    XiButton_anuluj->setObjectName(QStringLiteral("XiButton_anuluj"));

    auto* top = new QHBoxLayout;
    top->addWidget(Panel_edit, 1);
    top->addWidget(new QLabel(QStringLiteral("Sortuj"), this));
    top->addWidget(ComboBox_sort);
    auto* facts = new QHBoxLayout;
    auto* k = new QVBoxLayout;
    k->addWidget(new QLabel(QStringLiteral("Kontakty"), this));
    k->addWidget(Memo_kontakty);
    auto* u = new QVBoxLayout;
    u->addWidget(new QLabel(QStringLiteral("Uwagi"), this));
    u->addWidget(Memo_uwagi);
    facts->addLayout(k, 1);
    facts->addLayout(u, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(XiButton_ok);
    bottom->addWidget(XiButton_anuluj);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(XDBGrid1, 1);
    lay->addLayout(facts);
    lay->addLayout(bottom);
    resize(760, 560);

    // A change to either the filter or the sort reloads the list and then returns to the person
    // who was current before.
    connect(CheckBox_zablokowani, &QCheckBox::toggled, this, guarded([this](bool) { rebuildOn(currentId()); }));
    connect(ComboBox_sort, &QComboBox::currentIndexChanged, this, guarded([this](int) { rebuildOn(currentId()); }));
    connect(XiButton_dodaj, &QAbstractButton::clicked, this, guarded([this](bool) { addClick(); }));
    connect(XiButton_edytuj, &QAbstractButton::clicked, this, guarded([this](bool) { editClick(); }));
    connect(XiButton_usun, &QAbstractButton::clicked, this, guarded([this](bool) { deleteClick(); }));
    connect(XiButton_uprawnienia, &QAbstractButton::clicked, this, guarded([this](bool) { rightsClick(); }));
    connect(XiButton_ok, &QAbstractButton::clicked, this, [this] { okClick(); });
    connect(XiButton_anuluj, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
}

// ds_ is destroyed before the base destructor deletes the child grid, so the grid is detached from
// the dataset first.
TQ_DLL_User_F1::~TQ_DLL_User_F1()
{
    XDBGrid1->setDataSet(nullptr);
}

void TQ_DLL_User_F1::Build(Firebird::IAttachment* att, const TDLL_ParamsEx& p)
{
    // Nothing is created without an attachment.
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
    att_ = att;
    db_.adopt(att, 3);
    ds_ = std::make_unique<tdb::DataSet>(db_);
    // Every row change refreshes the two memos.
    connect(ds_.get(), &tdb::DataSet::afterScroll, this, [this] { afterScroll(); });
    ds_->setLocaleCompare(true);

    // p.b[0] decides whether the list can be edited or only picked from.
    Panel_edit->setVisible(p.b[0]);
    XDBGrid1->setDataSet(ds_.get());
    XDBGrid1->setColumns({QStringLiteral("ID"), QStringLiteral("NAZWISKO"), QStringLiteral("IMIE"),
                          QStringLiteral("FUNKCJA"), QStringLiteral("WYDZIAL")});
    XDBGrid1->Column_As_string(QStringLiteral("ID"), QStringLiteral("ID"), 40, 0, 0);
    XDBGrid1->Column_As_string(QStringLiteral("NAZWISKO"), QStringLiteral("Nazwisko"), 150, 0, 0);
    XDBGrid1->Column_As_string(QStringLiteral("IMIE"), QStringLiteral("Imie"), 110, 0, 0);
    XDBGrid1->Column_As_string(QStringLiteral("FUNKCJA"), QStringLiteral("Funkcja"), 180, 0, 0);
    XDBGrid1->Column_As_string(QStringLiteral("WYDZIAL"), QStringLiteral("Dział / Wydział"), 180, 0, 0);
    XDBGrid1->SetStyl(1, false);
    tdb::DataSet* ds = ds_.get();
    TVXDBGrid* grid = XDBGrid1;
    // ZABLOKOWANY is looked up by name on each paint. It is -1 when the dataset lacks the column,
    // and the row check stops reads past the loaded rows. Blocked people are drawn bold and red,
    // and selection colours are then applied on top.
    XDBGrid1->setDrawColumnCellHandler([grid, ds](QPainter* painter, QStyleOptionViewItem& o, const QModelIndex& i) {
        const int col = ds->fieldIndex(QStringLiteral("ZABLOKOWANY"));
        if (col >= 0 && i.row() < ds->rowCount() && ds->field(i.row(), col).asInt() != 0) {
            o.font.setBold(true);
            o.palette.setColor(QPalette::Text, Qt::red);
        }
        usr_SelectionColours(o);
        grid->DefaultDrawColumnCell(painter, o, i);
    });
    setWindowTitle(dll_PCharToStr(p.s[0]));

    // The shared rights settings are reset, then filled. max comes from p.i[0], names 1 to 30 from
    // s[1] to s[30], ccoma 1 to 4 from s[31] to s[34], htmlinfo as UTF-16 from s[35], and slownik
    // from p.i[1]. Entry 0 of name and ccoma keeps its reset value.
    TSet_uprawnienia& u = dll_uprawnienia;
    u = TSet_uprawnienia();
    u.max = uint8_t(p.i[0]);
    for (int n = 1; n <= 30; ++n)
        u.name[n] = dll_PCharToStr(p.s[n]);
    for (int k = 1; k <= 4; ++k)
        u.ccoma[k] = dll_PCharToStr(p.s[30 + k]);
    u.htmlinfo = dll_PWideToStr(reinterpret_cast<const char16_t*>(p.s[35]));
    u.slownik = uint8_t(p.i[1]);

    {
        // Signals are blocked so that setting the sort does not reload the list through rebuildOn
        // before the dataset defaults are applied.
        const QSignalBlocker block(ComboBox_sort);
        ComboBox_sort->setCurrentIndex(0);
    }
    Vsys->myFib.DefaultsDataSet(*ds_);
    GetData();
    XDBGrid1->setFocus();
}

void TQ_DLL_User_F1::GetData()
{
    // The list never reads the password.
    QString sql = QStringLiteral("Select id, nazwisko, imie, funkcja, wydzial, zablokowany, kontakty, opis "
                                 "from personel where  id>0 ");
    // Unless blocked people are shown, rows with a non-zero ZABLOKOWANY are left out. id>0
    // excludes ids of 0 or below in every case.
    if (!CheckBox_zablokowani->isChecked())
        sql += QStringLiteral("and zablokowany=0");
    usr_OpenSortedList(*ds_, sql, ComboBox_sort->currentIndex());
    // Called here so the memos match the reopened list.
    afterScroll();
}

int TQ_DLL_User_F1::currentId() const
{
    // Callers treat 0 as no current person.
    return usr_CurrentId(ds_.get());
}

QString TQ_DLL_User_F1::text(const char* column) const
{
    // With no current person the text is empty rather than read from the dataset.
    return currentId() ? ds_->field(ds_->currentRow(), QString::fromLatin1(column)).asString() : QString();
}

void TQ_DLL_User_F1::afterScroll()
{
    Memo_kontakty->setPlainText(text("kontakty"));
    Memo_uwagi->setPlainText(text("opis"));
}

void TQ_DLL_User_F1::rebuildOn(int id)
{
    // Reopening moves the cursor, so it is put back on id and the memos are refreshed for that
    // row.
    GetData();
    usr_Relocate(*ds_, id);
    afterScroll();
    XDBGrid1->setFocus();
}

void TQ_DLL_User_F1::addClick()
{
    auto f = dll_NewForm<TQ_DLL_User_Edit>();
    f->Build(att_, 0);
    dll_FormAtCursor(f.get());
    dll_ShowModal(*f);
    // The id and names are copied before the form is released. Only a non-zero id goes on to the
    // rights form.
    const int id = f->id_out;
    const QString nazwisko = f->Edit_nazwisko->text(), imie = f->Edit_imie->text();
    f.reset();
    // The list is rebuilt whatever happened; the new person gets rights at once.
    rebuildOn(id);
    if (id != 0)
        rightsFor(id, nazwisko, imie);
}

void TQ_DLL_User_F1::editClick()
{
    const int id = currentId();
    if (id == 0)
        return;
    // A failure of the editor (the row gone) is shown; the list stays open.
    try {
        auto f = dll_NewForm<TQ_DLL_User_Edit>();
        f->Build(att_, id);
        dll_FormAtCursor(f.get());
        dll_ShowModal(*f);
    } catch (const std::exception& e) {
        // The message is escaped so the error text shows literally in the markup.
        dll_Message(4, richtext::escape(QString::fromUtf8(e.what())));
    }
    // The list reloads even after a failure, returning to the same id.
    rebuildOn(id);
}

void TQ_DLL_User_F1::deleteClick()
{
    const int id = currentId();
    if (id == 0)
        return;
    // Names are escaped so any markup characters in them show as text in the question.
    if (!dll_YesNo(QStringLiteral("usunąć ") + richtext::escape(text("nazwisko") + QLatin1Char(' ') + text("imie"))))
        return;
    tdb::Query q(db_);
    // The person's rights row stays.
    if (!Vsys->myFib.DeleteRecords(q, id, QStringLiteral("personel")))
        dll_Message(4, QStringLiteral("Nie udało się usunąć rekordu<br>") + richtext::escape(Vsys->myFib.lastError()));
    // There is no relocation here: the deleted row is gone, so the cursor stays wherever the
    // reopen leaves it.
    GetData();
    XDBGrid1->setFocus();
}

void TQ_DLL_User_F1::rightsClick()
{
    if (const int id = currentId())
        rightsFor(id, text("nazwisko"), text("imie"));
}

void TQ_DLL_User_F1::rightsFor(int id, const QString& nazwisko, const QString& imie)
{
    // Only database errors are caught and shown here; other exceptions pass to the caller.
    try {
        auto f = dll_NewForm<TQ_DLL_User_Uprawnienia>();
        f->Build(att_, id, nazwisko, imie);
        dll_ShowModal(*f);
    } catch (const tdb::Error& e) {
        dll_Message(4, QStringLiteral("Nie można odczytać uprawnień<br>") + richtext::escape(e.message()));
    }
}

void TQ_DLL_User_F1::okClick()
{
    // A pick counts only when it is read and its id is positive; otherwise the form stays open.
    if (usr_ReadPick(ds_.get(), out_id, out_nazwisko, out_imie, out_full) && out_id > 0)
        endWithTag(dll_TagConfirmed);
}

LRV_EXPORT void QDLLUSER_F1(TDLL_UserResult* result, Firebird::IAttachment* db, TDLL_ParamsEx p)
{
    // Without a result buffer nothing is shown.
    if (!result)
        return;
    const auto clear = [result] { usr_ClearResult(result); };
    dll_GuardVoid("QDLLUSER_F1", [&] {
        // Clearing first means a cancelled pick leaves an empty result. The same lambda is also
        // passed as dll_GuardVoid's last argument.
        clear();
        dll_RunForm<TQ_DLL_User_F1>([&](TQ_DLL_User_F1& f) { f.Build(db, p); },
                                    [&](TQ_DLL_User_F1& f, int tag) {
                                        // The caller's result is filled only on confirmation with
                                        // a positive id. The 0 returned is not used here.
                                        if (dll_Confirmed(tag) && f.out_id > 0)
                                            usr_PutResult(result, f.out_id, f.out_nazwisko, f.out_imie, f.out_full);
                                        return 0;
                                    });
    }, clear);
}
