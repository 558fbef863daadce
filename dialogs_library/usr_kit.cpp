/*
 * Helpers shared by the user forms. They cover grid setup with status colouring and selection
 * colours, four local sort orders and sorted list opening, and photo reading and display. They
 * also build the joined text of a pick and fill the caller's result. usr_PickDepartment calls the
 * dictionary picker. usr_AskNewPassword chains the password dialog into usr_NewPassword, which
 * reads the salt and checks the new key against the stores. usr_WriteChanged ends the caller's
 * transaction itself, committed on a write and rolled back otherwise.
 */
#include "dialogs_library/usr_kit.h"

#include "dialogs_library/dll_common.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/passset.h"
#include "framework/util/passhash.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QComboBox>
#include <QStyleOptionViewItem>

#include "framework/dataui/vxdbgrid.h"
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

// id must stay the first column: usr_CurrentId, usr_ReadPick and the pickers' photo lookup read
// column 0 as the id.
const char* const usr_ListColumns = "id, nazwisko, imie, funkcja, wydzial, w_id, profil, profiln, status, k1, k2, opis";

void usr_SetUpGrid(TVXDBGrid* grid, tdb::DataSet* ds, int idWidth)
{
    grid->setDataSet(ds);
    grid->setColumns({QStringLiteral("ID"), QStringLiteral("NAZWISKO"), QStringLiteral("IMIE"),
                      QStringLiteral("FUNKCJA"), QStringLiteral("WYDZIAL"), QStringLiteral("PROFILN")});
    grid->Column_As_string(QStringLiteral("ID"), QStringLiteral("ID"), idWidth, 0, 0);
    grid->Column_As_string(QStringLiteral("NAZWISKO"), QStringLiteral("Nazwisko"), 120, 0, 0);
    grid->Column_As_string(QStringLiteral("IMIE"), QStringLiteral("Imie"), 90, 0, 0);
    grid->Column_As_string(QStringLiteral("FUNKCJA"), QStringLiteral("Funkcja"), 110, 0, 0);
    grid->Column_As_string(QStringLiteral("WYDZIAL"), QStringLiteral("Wydział"), 110, 0, 0);
    grid->Column_As_string(QStringLiteral("PROFILN"), QStringLiteral("Profil"), 100, 0, 0);
    grid->SetStyl(1, true);
    // Status is looked up by name for each cell. A missing STATUS column or a row past the end
    // counts as 0 and is drawn plain. The selection colours are applied after the status colours.
    grid->setDrawColumnCellHandler([grid, ds](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) {
        const int statusCol = ds->fieldIndex(QStringLiteral("STATUS"));
        const int status = statusCol >= 0 && i.row() < ds->rowCount() ? ds->field(i.row(), statusCol).asInt() : 0;
        if (status == 1 || status == 2) {
            o.font.setBold(true);
            o.palette.setColor(QPalette::Text, status == 1 ? Qt::blue : Qt::red);
        }
        usr_SelectionColours(o);
        grid->DefaultDrawColumnCell(p, o, i);
    });
}

void usr_SelectionColours(QStyleOptionViewItem& o)
{
    if (!(o.state & QStyle::State_Selected))
        return;
    // Both the Active and Inactive groups are set, so the selection stays dark blue when the grid
    // loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        o.palette.setColor(group, QPalette::Highlight, QColor(0x00, 0x00, 0xA0));
        o.palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
}

void usr_AddSortOrders(QComboBox* box)
{
    box->addItems({QStringLiteral("Nazwisko"), QStringLiteral("Wydział, Nazwisko"), QStringLiteral("Funkcja, Nazwisko"),
                   QStringLiteral("Numer ID")});
}

// k follows the item order of usr_AddSortOrders: 1 department then surname, 2 function then
// surname, 3 id. 0 and any other value sort by surname. Sorting happens locally on rows already
// read.
void usr_SortRows(tdb::DataSet& ds, int k)
{
    const auto col = [&ds](const char* f) { return ds.fieldIndex(QString::fromLatin1(f)); };
    std::vector<tdb::SortKey> keys;
    switch (k) {
    case 1: keys = {{col("wydzial")}, {col("nazwisko")}}; break;
    case 2: keys = {{col("funkcja")}, {col("nazwisko")}}; break;
    case 3: keys = {{col("id")}}; break;
    default: keys = {{col("nazwisko")}}; break;
    }
    ds.sortRows(keys);
}

QByteArray usr_ReadPhoto(tdb::Database& db, int id)
{
    QByteArray bytes;
    tdb::Query q(db);
    // A failed blob read clears whatever was read, so the caller gets empty bytes and clears the
    // label.
    if (!Vsys->myFib.GetBlob(q, id, QStringLiteral("ln_users"), QStringLiteral("bl"), bytes))
        bytes.clear();
    return bytes;
}

void usr_ShowPhoto(QLabel* label, const QByteArray& bytes)
{
    QPixmap pm;
    if (bytes.isEmpty() || !pm.loadFromData(bytes)) {
        label->clear();
        return;
    }
    // The picture is scaled to the label's current size, keeping its aspect ratio.
    label->setPixmap(pm.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString usr_JoinedText(const QString& nazwisko, const QString& imie, const QString& funkcja, const QString& wydzial)
{
    const QString gap = QStringLiteral("  ");
    // Empty parts keep their gaps: "N", "I", "", "W" gives "N  I    W".
    return nazwisko + gap + imie + gap + funkcja + gap + wydzial;
}

bool usr_PickDepartment(Firebird::IAttachment* att, const TUsrModel& m, int& id, QString& fraza)
{
    // The byte arrays must outlive the QDLLDICF1 call because p.s holds pointers into their data.
    const QByteArray wname = m.w_sl_wname.toUtf8(), kod = m.w_sl_kod.toUtf8(), fr = m.w_sl_fraza.toUtf8();
    TDLL_Params p{};
    DLLClearTexts(p);
    p.s[0] = wname.constData();
    p.s[1] = kod.constData();
    p.s[2] = fr.constData();
    p.i[0] = m.w_sl;
    TDLL_PickResult r{};
    QDLLDICF1(&r, att, p);
    // An id of 0 in the result means cancelled; fraza is taken from r.s0 either way.
    id = int(r.id);
    fraza = dll_PCharToStr(r.s0);
    return r.id != 0;
}

const char* const usr_PasswordTaken = "Podane hasło jest już w bazie !  ";

QString usr_NewPassword(tdb::Database& db, const QString& typed, const QVector<userpass::Store>& stores)
{
    QString error;
    const QByteArray salt = passhash::databaseSalt(db, &error);
    // An empty salt means it could not be read; the message carries the escaped error and no key
    // is derived.
    if (salt.isEmpty()) {
        dll_Message(4, QStringLiteral("Nie można odczytać soli hasła z bazy danych<br>") + richtext::escape(error));
        return {};
    }
    userpass::NewPassword np;
    try {
        // Busy cursor while the key is derived.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        np = userpass::checkNew(db, typed, salt, stores);
    } catch (const tdb::Error& e) {
        dll_Message(4, richtext::escape(e.message()));
        return {};
    }
    // An empty stored value means no key could be made; nothing is shown here.
    if (np.stored.isEmpty())
        return {};
    // A key some store already holds is refused with a level-3 message.
    if (np.taken) {
        dll_Message(3, QString::fromUtf8(usr_PasswordTaken));
        return {};
    }
    return np.stored;
}

void usr_ClearResult(TDLL_UserResult* r)
{
    r->id = 0;
    // The texts are set to dll_EmptyText rather than left as they were.
    r->s0 = dll_EmptyText();
    r->s1 = dll_EmptyText();
    r->s2 = dll_EmptyText();
}

void usr_PutResult(TDLL_UserResult* r, int id, const QString& nazwisko, const QString& imie, const QString& full)
{
    r->id = id;
    r->s0 = dll_StrToPChar(nazwisko);
    r->s1 = dll_StrToPChar(imie);
    r->s2 = dll_StrToPChar(full);
}

QString usr_AskNewPassword(tdb::Database& db, const QVector<userpass::Store>& stores)
{
    QString typed;
    // The dialog opens at the cursor. Its pass is wiped after being copied, whether or not the
    // dialog was confirmed.
    dll_RunForm<TLN_DLL_D_PASS_SET>([](TLN_DLL_D_PASS_SET& f) { dll_FormAtCursor(&f); },
                                    [&](TLN_DLL_D_PASS_SET& f, int tag) {
                                        if (dll_Confirmed(tag))
                                            typed = f.pass;
                                        msg_Wipe(f.pass);
                                        return 0;
                                    });
    // A cancel or an input that normalizes to empty skips the salt read and key work. The typed
    // copy is wiped before returning.
    const QString h = passhash::normalizedPassword(typed).isEmpty() ? QString() : usr_NewPassword(db, typed, stores);
    msg_Wipe(typed);
    return h;
}

void usr_OpenSortedList(tdb::DataSet& ds, const QString& sql, int k, const std::function<void(tdb::DataSet&)>& bind)
{
    // On failure the list is closed and controls re-enabled before the message is shown, so the
    // grid is not left disabled behind it.
    ds.disableControls();
    try {
        ds.setSql(sql);
        if (bind)
            bind(ds);
        ds.open();
        // Rows are sorted after the open, not in the statement, then the first row is made
        // current.
        usr_SortRows(ds, k);
        ds.first();
    } catch (const tdb::Error& e) {
        ds.close();
        ds.enableControls();
        dll_Message(4, QStringLiteral("Nie można odczytać listy użytkowników<br>") + richtext::escape(e.message()));
        return;
    }
    ds.enableControls();
}

int usr_CurrentId(const tdb::DataSet* ds)
{
    // The id is column 0, which depends on usr_ListColumns keeping id first.
    return ds && ds->isOpen() && ds->currentRow() >= 0 ? ds->field(ds->currentRow(), 0).asInt() : 0;
}

bool usr_ReadPick(const tdb::DataSet* ds, int& id, QString& nazwisko, QString& imie, QString& full)
{
    // An open list with no rows, or no current row, gives false and leaves the out parameters
    // untouched.
    if (!ds || !ds->isOpen() || ds->rowCount() == 0 || ds->currentRow() < 0)
        return false;
    const int r = ds->currentRow();
    const auto text = [&](const char* f) { return ds->field(r, QString::fromLatin1(f)).asString(); };
    id = ds->field(r, 0).asInt();
    nazwisko = text("nazwisko");
    imie = text("imie");
    full = usr_JoinedText(nazwisko, imie, text("funkcja"), text("wydzial"));
    return true;
}

void usr_Relocate(tdb::DataSet& ds, int id)
{
    try {
        // An id of 0 skips the locate, leaving the current row where it is.
        if (id != 0)
            Vsys->myFib.LocateTable(ds, id);
    } catch (const tdb::Error& e) {
        qWarning("Lista: %s", qPrintable(e.message()));
    }
}

bool usr_WriteChanged(tdb::Transaction& tra, tdb::Query& q, const QString& table, int id,
                      const std::vector<rowguard::Change>& changes)
{
    // A database error from writeChanged is not caught here and reaches the caller; Save catches
    // it.
    const rowguard::Result r = rowguard::writeChanged(q, table, id, changes);
    if (r.outcome != rowguard::Outcome::Written) {
        // Every outcome other than Written rolls back before the refusal text for that outcome is
        // shown.
        tra.rollbackQuietly();
        dll_Message(4, QStringLiteral("Nie udało się zapisać rekordu<br>") + rowguard::refusalText(r.outcome, r.collided));
        return false;
    }
    tra.commit();
    return true;
}
