/*
 * The notes board form: a button row, a grid of notes and a read-only memo showing the current
 * note's text. The list is read by pFIBDataSet1 in a read-only committed transaction, and notes
 * are written by pFIBQuery1 in a separate write transaction, so a failed write never closes the
 * list. The dataset's reset and currentRowChanged signals drive showCurrent, which keeps the memo
 * in step with the grid. Adding inserts a row and then locates its returned id. Editing sends only
 * the changed columns, each with the value read at list time, to rowguard::writeChanged, which
 * commits only on Written. Deleting asks first, and every path ends with GetData reading the list
 * again.
 */
#include "app/maintenance/komunikaty.h"

#include "app/maintenance/komunikaty_edit.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerquery.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/rowguard.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

// Set at the end of the constructor; the destructor clears it only while it still points at this
// instance.
TKOMUNIKATY* KOMUNIKATY = nullptr;

namespace {

// coalesce keeps a missing first name from turning the whole concatenation NULL. The left join
// keeps notes whose id_p has no ln_users row; their pracownik is then NULL.
const QString kSelect = QStringLiteral(
    "select K.*,trim(u1.nazwisko ||' '|| coalesce(u1.imie, '')) as pracownik, u1.id as po_id from komunikaty K\n"
    "left join ln_users U1 on u1.id = K.id_p\n"
    "order by K.czas desc");
// RETURNING ID makes the new row's id the first field of the result, which write() reads with
// q.field(0).
const QString kInsert = QStringLiteral(
    "insert into komunikaty (czas,p,nazwa,id_p,opis ) \n"
    "VALUES ( :czas,:p,:nazwa,:id_p,:opis )  RETURNING ID");

// The error is escaped because OK_Stop takes rich text (the message already uses <br>), so markup
// characters in a database message are shown as text.
void reportWrite(const QString& error)
{
    LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać notatki<br>") + richtext::escape(error));
}

} // namespace

TKOMUNIKATY::TKOMUNIKATY(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TKOMUNIKATY"));
    setWindowTitle(QStringLiteral("KOMUNIKATY"));
    resize(900, 640);
    auto* lay = new QVBoxLayout(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* pl = new QHBoxLayout(Panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    // Each button is a child of Panel1 and is laid out in pl, so hiding Panel1 in FormActivate
    // hides all three.
    const auto button = [this, pl](const char* name, const QString& caption, TColorScheme scheme) {
        auto* b = new TXiButton(Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setColorScheme(scheme);
        b->setMinimumWidth(100);
        pl->addWidget(b);
        return b;
    };
    XiButton1 = button("XiButton1", QStringLiteral("dodaj"), csNeoDesert);
    XiButton2 = button("XiButton2", QStringLiteral("edytuj"), csNeoDesert);
    XiButton3 = button("XiButton3", QStringLiteral("Kasuj"), csNeoRose);
    pl->addStretch(1);
    lay->addWidget(Panel1);
    XDBGrid2 = new TVXDBGrid(this);
    XDBGrid2->setObjectName(QStringLiteral("XDBGrid2"));
    lay->addWidget(XDBGrid2, 3);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    lay->addWidget(DBMemo1, 1);

    // Without a BaseDataBase no transaction, query or dataset is created. GetData, write and
    // update then return at once, and currentId stays 0, so the edit and delete handlers stop
    // before they reach pFIBQuery1.
    if (tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase) {
        pFIBTransaction1 = std::make_unique<tdb::Transaction>(*db);
        pFIBQuery1 = std::make_unique<tdb::Query>(*db, *pFIBTransaction1);
        pFIBTransaction2 = std::make_unique<tdb::Transaction>(*db, tdb::TransactionOptions::readOnlyCommitted());
        pFIBDataSet1 = std::make_unique<tdb::DataSet>(*db, *pFIBTransaction2);
        pFIBDataSet1->setDisplayFormat(QStringLiteral("czas"), QStringLiteral("yyyy-mm-dd  hh:mm:ss"));
        XDBGrid2->setDataSet(pFIBDataSet1.get());
        connect(pFIBDataSet1.get(), &tdb::DataSet::reset, this, [this] { showCurrent(); });
        connect(pFIBDataSet1.get(), &tdb::DataSet::currentRowChanged, this, [this] { showCurrent(); });
    }
    XDBGrid2->SetStyl(1, true);
    XDBGrid2->setColumns({QStringLiteral("p"), QStringLiteral("czas"), QStringLiteral("nazwa"),
                          QStringLiteral("pracownik")});
    XDBGrid2->Column_as_ico(QStringLiteral("p"), QStringLiteral("P"), NoteIcons(), 34);
    XDBGrid2->Column_as_DT(QStringLiteral("czas"), QStringLiteral("CZAS"), QStringLiteral("1899-12-30  00:00:00"), 120);
    XDBGrid2->Column_As_string(QStringLiteral("nazwa"), QStringLiteral("NAZWA"), 400, 0, 0);
    XDBGrid2->Column_As_string(QStringLiteral("pracownik"), QStringLiteral("PRACOWNIK"), 200, 0, 0);
    // Selected cells are forced to white on blue before the default drawing runs; other cells are
    // drawn unchanged.
    XDBGrid2->setDrawColumnCellHandler([this](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) {
        if (o.state & QStyle::State_Selected) {
            o.palette.setColor(QPalette::Highlight, Qt::blue);
            o.palette.setColor(QPalette::HighlightedText, Qt::white);
        }
        XDBGrid2->DefaultDrawColumnCell(p, o, i);
    });

    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { XiButton2Click(); });
    connect(XiButton3, &QAbstractButton::clicked, this, [this] { XiButton3Click(); });
    KOMUNIKATY = this;
}

// The grid is detached first because the unique_ptr members, the dataset among them, are destroyed
// when this body ends, before QWidget deletes the child grid. The list transaction is rolled back
// before the write transaction.
TKOMUNIKATY::~TKOMUNIKATY()
{
    if (KOMUNIKATY == this)
        KOMUNIKATY = nullptr;
    XDBGrid2->setDataSet(nullptr);
    if (pFIBDataSet1)
        pFIBDataSet1->close();
    if (pFIBTransaction2 && pFIBTransaction2->isActive())
        pFIBTransaction2->rollbackQuietly();
    if (pFIBTransaction1 && pFIBTransaction1->isActive())
        pFIBTransaction1->rollbackQuietly();
}

// Example: a logged-in user with id 7 and profil 4 may edit; profil 0 or 5, or id 0, may not.
bool TKOMUNIKATY::MayEdit()
{
    const TLN_USR_c& cu = LorkanPlus->USR->CU;
    return cu.zalogowany && cu.id > 0 && cu.profil >= 1 && cu.profil < 5;
}

void TKOMUNIKATY::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    FormActivate();
}

// Runs its body once per form, on the first show. Panel1's visibility is therefore fixed then,
// which is why each click handler checks MayEdit again.
void TKOMUNIKATY::FormActivate()
{
    if (first)
        return;
    first = true;
    Panel1->setVisible(MayEdit());
    GetData();
}

// Controls are disabled around the reopen. The read transaction is committed first so that the set
// is opened again in a fresh transaction. showCurrent then makes the memo match whatever row is
// current after the reopen.
void TKOMUNIKATY::GetData()
{
    if (!pFIBDataSet1)
        return;
    tdb::DataSet& ds = *pFIBDataSet1;
    ds.disableControls();
    RegisterHandlerGuard([&] {
        if (pFIBTransaction2->isActive())
            pFIBTransaction2->commit();
        ds.setSql(kSelect);
        ds.open();
    });
    ds.enableControls();
    showCurrent();
}

// Returns 0 when there is no dataset, it is closed, or it has no current row; the edit and delete
// handlers treat 0 as no note.
int TKOMUNIKATY::currentId() const
{
    const tdb::DataSet* ds = pFIBDataSet1.get();
    if (!ds || !ds->isOpen() || ds->currentRow() < 0)
        return 0;
    return ds->field(ds->currentRow(), QStringLiteral("id")).asInt();
}

void TKOMUNIKATY::showCurrent()
{
    const tdb::DataSet* ds = pFIBDataSet1.get();
    if (!ds || !ds->isOpen() || ds->currentRow() < 0) {
        DBMemo1->clear();
        return;
    }
    DBMemo1->setPlainText(ds->field(ds->currentRow(), QStringLiteral("opis")).asString());
}

// An id of 0, such as a failed write's, locates nothing, but focus still returns to the grid.
void TKOMUNIKATY::locate(int id)
{
    if (id > 0 && pFIBDataSet1 && pFIBDataSet1->isOpen())
        RegisterHandlerGuard([&] { pFIBDataSet1->locate(QStringLiteral("id"), id); });
    XDBGrid2->setFocus();
}

// Any transaction still open from an earlier call is rolled back so that each insert starts its
// own. czas is the workstation's clock and id_p the current user's id. On an exception the
// transaction is rolled back quietly, the error is reported, and 0 is returned, so the caller's
// locate does nothing.
int TKOMUNIKATY::write(const TNoteFields& f)
{
    if (!pFIBQuery1)
        return 0;
    tdb::Query& q = *pFIBQuery1;
    try {
        if (q.transaction().isActive())
            q.transaction().rollback();
        q.transaction().start();
        q.setSql(kInsert);
        q.setParam(QStringLiteral("nazwa"), f.nazwa);
        q.setParam(QStringLiteral("p"), f.p);
        q.setParam(QStringLiteral("opis"), f.opis);
        q.setParam(QStringLiteral("czas"), QDateTime::currentDateTime());
        q.setParam(QStringLiteral("id_p"), LorkanPlus->USR->CU.id);
        q.exec();
        const int written = q.field(0).asInt();
        q.close();
        q.transaction().commit();
        return written;
    } catch (const std::exception& e) {
        q.transaction().rollbackQuietly();
        reportWrite(QString::fromUtf8(e.what()));
        return 0;
    }
}

// Only the Written outcome commits. Any other outcome is rolled back and reported with
// refusalText, which receives r.collided. An exception is rolled back and reported through
// reportWrite. Both failure paths return false, which makes XiButton2Click reopen the editor.
bool TKOMUNIKATY::update(int id, const std::vector<rowguard::Change>& changes)
{
    if (!pFIBQuery1)
        return false;
    tdb::Query& q = *pFIBQuery1;
    try {
        if (q.transaction().isActive())
            q.transaction().rollback();
        q.transaction().start();
        const rowguard::Result r = rowguard::writeChanged(q, QStringLiteral("komunikaty"), id, changes);
        if (r.outcome == rowguard::Outcome::Written) {
            q.transaction().commit();
            return true;
        }
        q.transaction().rollbackQuietly();
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać notatki<br>")
                               + rowguard::refusalText(r.outcome, r.collided));
        return false;
    } catch (const std::exception& e) {
        q.transaction().rollbackQuietly();
        reportWrite(QString::fromUtf8(e.what()));
        return false;
    }
}

// Tag 10 is the editor's OK. On any other result focus returns to the grid and nothing is written.
// After a write, the list is read again before the new id is located, because the row exists only
// in the reopened set.
void TKOMUNIKATY::XiButton1Click()
{
    if (!MayEdit())
        return;
    TKOMUNIKATY_EDIT e(this);
    e.setWindowTitle(QStringLiteral("Dodaj notatke / komunikat"));
    e.setFields({});
    e.Tag = 0;
    e.exec();
    if (e.Tag != 10) {
        XDBGrid2->setFocus();
        return;
    }
    const int id = write(e.fields());
    GetData();
    locate(id);
}

// shown holds the values as displayed (NULL becomes "" or 0) and is what the editor's result is
// compared with. read keeps NULL as an invalid QVariant and is passed as each column's expected
// stored value. Example: opis is NULL and the user types "x", which gives the change {opis,
// invalid, "x"}. The stored lambda reads the int only for "p", the one column starting with 'p'.
void TKOMUNIKATY::XiButton2Click()
{
    const int id = currentId();
    if (!MayEdit() || id == 0)
        return;
    const tdb::DataSet& ds = *pFIBDataSet1;
    const int row = ds.currentRow();
    const auto stored = [&](const char* column) {
        const tdb::Field f = ds.field(row, QString::fromLatin1(column));
        return f.isNull() ? QVariant() : column[0] == 'p' ? QVariant(f.asInt()) : QVariant(f.asString());
    };
    const TNoteFields shown{ds.field(row, QStringLiteral("nazwa")).asString(),
                            ds.field(row, QStringLiteral("opis")).asString(), ds.field(row, QStringLiteral("p")).asInt()};
    const QVariant read[] = {stored("nazwa"), stored("opis"), stored("p")};
    TKOMUNIKATY_EDIT e(this);
    e.setWindowTitle(QStringLiteral("Edytuj notatke / komunikat"));
    e.setFields(shown);
    // A refused save opens the editor again with what was typed; the list is
    // read again after any save tried.
    for (bool tried = false;; tried = true) {
        e.Tag = 0;
        e.exec();
        if (e.Tag != 10) {
            if (tried)
                GetData();
            XDBGrid2->setFocus();
            return;
        }
        const TNoteFields f = e.fields();
        std::vector<rowguard::Change> changes;
        if (f.nazwa != shown.nazwa)
            changes.push_back({QStringLiteral("nazwa"), read[0], f.nazwa});
        if (f.opis != shown.opis)
            changes.push_back({QStringLiteral("opis"), read[1], f.opis});
        if (f.p != shown.p)
            changes.push_back({QStringLiteral("p"), read[2], f.p});
        // A refused or failed update loops and runs the same editor again, still holding what was
        // typed; changes are always computed against shown, not against an earlier attempt.
        if (update(id, changes))
            break;
    }
    GetData();
    locate(id);
}

// The question shows the escaped name. A failed DeleteRecords reports myFib's lastError, and the
// list is read again whether or not the delete succeeded.
void TKOMUNIKATY::XiButton3Click()
{
    const int id = currentId();
    if (!MayEdit() || id == 0)
        return;
    const QString nazwa = pFIBDataSet1->field(pFIBDataSet1->currentRow(), QStringLiteral("nazwa")).asString();
    if (!LorkanPlus->D->YesNo(QStringLiteral("Usunąć rekord<br><b>") + richtext::escape(nazwa) + QStringLiteral("</b>")))
        return;
    if (!Vsys->myFib.DeleteRecords(*pFIBQuery1, id, QStringLiteral("komunikaty")))
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się usunąć notatki<br>")
                               + richtext::escape(Vsys->myFib.lastError()));
    GetData();
}
