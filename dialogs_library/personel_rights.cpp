/*
 * Edits one person's rights: a check list of 30 rights, up to four lists from dll_uprawnienia, and
 * the bar code password. Build reads the person's UPRAWNIENIA row in its own read-only
 * transaction, decodes dkey through dekoduj into the widgets, and gives the row guard both the
 * stored columns and the form's encoded values. okClick turns a typed bar code into its stored
 * form, encodes the widgets with koduj and calls write, which updates through the guard or
 * inserts. The copy and paste memory is one array for the whole library, so rights copied in one
 * form can be pasted in another person's form.
 */
#include "dialogs_library/personel_rights.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/usr_editform.h"
#include "dialogs_library/usr_kit.h"
#include "dialogs_library/xiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/passhash.h"
#include "framework/util/userpass.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Shown in place of the bar code when one is stored; the code itself is never shown.
const QString kMask = QStringLiteral("########");

// The copy and paste memory of the rights, library-wide.
std::array<bool, 31> g_memory{};

// The check list always has 30 rows, so the definition's count is capped at 30; the rows above it
// are reserves.
int namedRights() { return std::min<int>(dll_uprawnienia.max, 30); }

} // namespace

TQ_DLL_User_Uprawnienia::TQ_DLL_User_Uprawnienia()
{
    setObjectName(QStringLiteral("TQ_DLL_User_Uprawnienia"));
    setWindowTitle(QStringLiteral("Uprawnienia"));
    Label_header = new QLabel(this);
    Label_header->setObjectName(QStringLiteral("Label_header"));
    Label_header->setTextFormat(Qt::PlainText);
    QFont bold = Label_header->font();
    bold.setBold(true);
    Label_header->setFont(bold);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));

    Panel_profil = new QWidget(this);
    Panel_profil->setObjectName(QStringLiteral("Panel_profil"));
    auto* profilRow = new QHBoxLayout(Panel_profil);
    profilRow->setContentsMargins(0, 0, 0, 0);
    profilRow->addWidget(new QLabel(QStringLiteral("Profil"), Panel_profil));
    auto* lists = new QHBoxLayout;
    for (int k = 0; k < 4; ++k) {
        // The first list sits in Panel_profil beside its "Profil" label, so Build hides the whole
        // panel, label included, when that list is empty; the other lists are hidden one by one.
        ComboBox_lista[k] = new QComboBox(k == 0 ? Panel_profil : this);
        ComboBox_lista[k]->setObjectName(QStringLiteral("ComboBox_lista%1").arg(k + 1));
        if (k == 0)
            profilRow->addWidget(ComboBox_lista[k], 1);
        else
            lists->addWidget(ComboBox_lista[k]);
    }

    XiButton_info = msg_Button(QStringLiteral("INFO"), this);
    XiButton_info->setObjectName(QStringLiteral("XiButton_info"));
    XiButton_ustaw = msg_Button(QStringLiteral("ustaw wszystkie"), this);
    XiButton_ustaw->setObjectName(QStringLiteral("XiButton_ustaw"));
    XiButton_ustaw->setFixedWidth(110);
    XiButton_skasuj = msg_Button(QStringLiteral("skasuj wszystkie"), this);
    XiButton_skasuj->setObjectName(QStringLiteral("XiButton_skasuj"));
    XiButton_skasuj->setFixedWidth(110);
    XiButton_tools = msg_Button(QStringLiteral("Narzędzia"), this);
    XiButton_tools->setObjectName(QStringLiteral("XiButton_tools"));

    Edit_pass2 = new TxiEdit(this);
    Edit_pass2->setObjectName(QStringLiteral("Edit_pass2"));
    Edit_pass2->setMaxLength(50);
    msg_PasswordMask(Edit_pass2);
    Label_pass2 = new QLabel(this);
    Label_pass2->setObjectName(QStringLiteral("Label_pass2"));
    XiButton_pass2_clear = msg_Button(QStringLiteral("X"), this);
    XiButton_pass2_clear->setObjectName(QStringLiteral("XiButton_pass2_clear"));
    XiButton_pass2_clear->setFixedWidth(25);

    Label_note = new QLabel(
        QStringLiteral("Zmiany uprawnień zalogowanego użytkownika obowiązują od jego następnego logowania."), this);
    Label_note->setObjectName(QStringLiteral("Label_note"));
    Label_note->setWordWrap(true);
    XiButton_ok = msg_Button(QStringLiteral("OK"), this);
    XiButton_ok->setObjectName(QStringLiteral("XiButton_ok"));
    XiButton_anuluj = msg_Button(QStringLiteral("Anuluj"), this);
    XiButton_anuluj->setObjectName(QStringLiteral("XiButton_anuluj"));

    auto* head = new QHBoxLayout;
    head->addWidget(Label_header, 1);
    head->addWidget(XiButton_info);
    auto* tools = new QHBoxLayout;
    tools->addWidget(XiButton_ustaw);
    tools->addWidget(XiButton_skasuj);
    tools->addStretch(1);
    tools->addWidget(XiButton_tools);
    auto* pass2 = new QHBoxLayout;
    pass2->addWidget(new QLabel(QStringLiteral("Alternatywne hasło logowania (Kod kreskowy)"), this));
    pass2->addWidget(Edit_pass2, 1);
    pass2->addWidget(Label_pass2);
    pass2->addWidget(XiButton_pass2_clear);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label_note, 1);
    bottom->addWidget(XiButton_ok);
    bottom->addWidget(XiButton_anuluj);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(CheckListBox1, 1);
    lay->addLayout(tools);
    lay->addWidget(Panel_profil);
    lay->addLayout(lists);
    lay->addLayout(pass2);
    lay->addLayout(bottom);
    resize(520, 640);

    // INFO shows the definition's html text; Build hides the button when that text is empty.
    connect(XiButton_info, &QAbstractButton::clicked, this, [] { dll_Message(2, dll_uprawnienia.htmlinfo); });
    connect(XiButton_ustaw, &QAbstractButton::clicked, this, [this] { setAll(true); });
    connect(XiButton_skasuj, &QAbstractButton::clicked, this, [this] { setAll(false); });
    PopupMenu_tools = new QMenu(this);
    PopupMenu_tools->setObjectName(QStringLiteral("PopupMenu_tools"));
    PopupMenu_tools->addAction(QStringLiteral("Skopiuj uprawnienia do schowka"), this, [this] { copyToMemory(); });
    PopupMenu_tools->addAction(QStringLiteral("Wpisz uprawnienia ze chowka"), this, [this] { pasteFromMemory(); });
    connect(XiButton_tools, &QAbstractButton::clicked, this, [this] {
        PopupMenu_tools->popup(XiButton_tools->mapToGlobal(QPoint(0, XiButton_tools->height())));
    });
    connect(XiButton_pass2_clear, &QAbstractButton::clicked, this, [this] { clearBarCode(); });
    connect(XiButton_ok, &QAbstractButton::clicked, this, guarded([this](bool) { okClick(); }));
    connect(XiButton_anuluj, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
}

void TQ_DLL_User_Uprawnienia::Build(Firebird::IAttachment* att, int id, const QString& nazwisko, const QString& imie)
{
    // Thrown before any member is set, so a missing attachment leaves the form holding nothing.
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
    db_.adopt(att, 3);
    idu = id;
    Label_header->setText(QStringLiteral("Uprawnienia dla : ") + nazwisko + QLatin1Char(' ') + imie);
    XiButton_info->setVisible(!dll_uprawnienia.htmlinfo.isEmpty());

    const int max = namedRights();
    CheckListBox1->clear();
    // Always 30 rows, named ones up to max and the rest labelled "Rezerwa", so row n - 1 stands
    // for right n throughout.
    for (int n = 1; n <= 30; ++n) {
        auto* item = new QListWidgetItem(n <= max ? dll_uprawnienia.name[n] : QStringLiteral("Rezerwa"), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    std::array<int, 4> counts{};
    bool anyList = false;
    for (int k = 0; k < 4; ++k) {
        // Lists are numbered from 1 in ccoma, hence k + 1.
        const QStringList entries = personel_ListEntries(dll_uprawnienia.ccoma[k + 1]);
        ComboBox_lista[k]->clear();
        ComboBox_lista[k]->addItems(entries);
        counts[size_t(k)] = int(entries.size());
        anyList = anyList || !entries.isEmpty();
        if (k == 0)
            Panel_profil->setVisible(!entries.isEmpty());
        else
            ComboBox_lista[k]->setVisible(!entries.isEmpty());
    }
    // With no list shown, the check list takes the freed room through a fixed height.
    if (!anyList)
        CheckListBox1->setFixedHeight(FullListHeight);

    QVariantMap stored;
    {
        // A read-only committed transaction that ends before the form is shown, so no transaction
        // is held while the user edits.
        tdb::Transaction tra(db_, tdb::TransactionOptions::readOnlyCommitted());
        tra.start();
        tdb::Query q(db_, tra);
        q.setSql(QStringLiteral("select dkey, pass2 from uprawnienia where idusera = :id"));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        // Without a row, klucz and pass2_ are empty and the guard gets null for both stored
        // columns.
        hasRow_ = !q.eof();
        klucz = hasRow_ ? q.field(0).asString() : QString();
        pass2_ = hasRow_ ? q.field(1).asString() : QString();
        stored = rowguard::columnMap({QStringLiteral("dkey"), QStringLiteral("pass2")},
                                     {hasRow_ ? q.field(0).asVariant() : QVariant(),
                                      hasRow_ ? q.field(1).asVariant() : QVariant()});
        q.close();
        tra.commit();
    }
    // Rights above max come back unchecked even when the string grants them, and a list digit at
    // or above its entry count falls back to entry 0. uprawnienia keeps the rights as read.
    const TPersonelRights st = dekoduj(klucz, max, counts);
    uprawnienia = st.checked;
    usr_PasteRights(CheckListBox1, 30, st.checked);
    for (int k = 0; k < 4; ++k)
        ComboBox_lista[k]->setCurrentIndex(st.chosen[size_t(k)]);
    showPass2Label();
    guard_.setCaption(QStringLiteral("dkey"), QStringLiteral("Uprawnienia"));
    guard_.setCaption(QStringLiteral("pass2"), QStringLiteral("Alternatywne hasło logowania (Kod kreskowy)"));
    // The guard gets the columns as stored and as the form now encodes them. Per the header, an
    // update then writes only the columns changed in this form.
    guard_.opened(stored, columns(koduj(state()), pass2_));
    first = false;
}

// An empty bar code becomes null, not an empty string, both here and in the insert in write.
QVariantMap TQ_DLL_User_Uprawnienia::columns(const QString& dkey, const QString& pass2)
{
    return rowguard::columnMap({QStringLiteral("dkey"), QStringLiteral("pass2")},
                               {dkey, pass2.isEmpty() ? QVariant() : QVariant(pass2)});
}

TPersonelRights TQ_DLL_User_Uprawnienia::state() const
{
    TPersonelRights st;
    usr_CopyRights(CheckListBox1, 30, st.checked);
    for (int k = 0; k < 4; ++k)
        st.chosen[size_t(k)] = ComboBox_lista[k]->count() > 0 ? std::max(0, ComboBox_lista[k]->currentIndex()) : -1;
    return st;
}

void TQ_DLL_User_Uprawnienia::setAll(bool on)
{
    // Only the named rights are set or cleared; the reserves keep their marks. Row n - 1 holds
    // right n.
    for (int n = 1; n <= namedRights(); ++n)
        CheckListBox1->item(n - 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Only the named rights are copied and pasted. g_memory lasts as long as the library, so it
// carries rights from one person's form to another's.
void TQ_DLL_User_Uprawnienia::copyToMemory() { usr_CopyRights(CheckListBox1, namedRights(), g_memory); }

void TQ_DLL_User_Uprawnienia::pasteFromMemory() { usr_PasteRights(CheckListBox1, namedRights(), g_memory); }

void TQ_DLL_User_Uprawnienia::showPass2Label()
{
    Label_pass2->setText(pass2_.isEmpty() ? QString() : kMask);
}

void TQ_DLL_User_Uprawnienia::clearBarCode()
{
    // After clearing, OK writes null for the bar code unless a new one is typed; Anuluj writes
    // nothing, so the stored code stays.
    pass2_.clear();
    Edit_pass2->clear();
    showPass2Label();
}

void TQ_DLL_User_Uprawnienia::okClick()
{
    // Starts from the stored bar code, so an empty field keeps it unchanged.
    QString pass2 = pass2_;
    QString typed = Edit_pass2->text();
    // The field is emptied at once and the typed text is wiped on every path, so a refused or
    // failed save needs the code typed again.
    Edit_pass2->clear();
    // A code counts as typed only when it is not empty after normalizing. usr_NewPassword returns
    // its stored form, or empty when the code is refused, for example when a person already holds
    // it; the form then stays open.
    if (!passhash::normalizedPassword(typed).isEmpty()) {
        pass2 = usr_NewPassword(db_, typed, userpass::personnelStores());
        msg_Wipe(typed);
        if (pass2.isEmpty())
            return;
    }
    msg_Wipe(typed);
    // klucz is encoded again from the widgets, so reserve rows and list digits are written as
    // shown.
    klucz = koduj(state());
    if (!write(pass2))
        return;
    // pass2_ changes only after a successful write, so a failed write leaves the form on its
    // earlier stored value.
    pass2_ = pass2;
    endWithTag(dll_TagConfirmed);
}

bool TQ_DLL_User_Uprawnienia::write(const QString& pass2)
{
    try {
        tdb::Transaction tra(db_);
        tra.start();
        tdb::Query q(db_, tra);
        // Whether the row exists is read again here: another workstation may
        // have made it (its values then collide as changed from none).
        q.setSql(QStringLiteral("select id from uprawnienia where idusera = :id"));
        q.setParam(QStringLiteral("id"), idu);
        q.exec();
        // A row id of 0 means there is no row now.
        const int row = q.eof() ? 0 : q.field(0).asInt();
        q.close();
        // The guard is used whenever a row exists now or existed at Build. A row that was read at
        // Build and has since been deleted reaches the guard with row 0, which per the header
        // refuses the update.
        if (row != 0 || hasRow_) {
            if (!guard_.update(tra, row, columns(klucz, pass2))) {
                // A refused update rolls back, shows the guard's reason and keeps the form open.
                tra.rollbackQuietly();
                dll_Message(4, QStringLiteral("Nie udało się zapisać rekordu<br>") + richtext::escape(guard_.error()));
                return false;
            }
        } else {
            // The row is inserted only when none was seen, either at Build or now.
            q.setSql(QStringLiteral("insert into uprawnienia (idusera, dkey, pass2) values (:id, :dkey, :pass2)"));
            q.setParam(QStringLiteral("id"), idu);
            q.setParam(QStringLiteral("dkey"), klucz);
            q.setParam(QStringLiteral("pass2"), pass2.isEmpty() ? QVariant() : QVariant(pass2));
            q.exec();
        }
        tra.commit();
        // Set so that a later write from this form updates the row it just made instead of
        // inserting a second one.
        hasRow_ = true;
        return true;
    } catch (const tdb::Error& e) {
        // A database error shows its escaped message and keeps the form open.
        dll_Message(4, QStringLiteral("Nie udało się zapisać rekordu<br>") + richtext::escape(e.message()));
        return false;
    }
}
