/*
 * Person editor form over the PERSONEL table. Build adopts the attachment and, for an existing id,
 * reads the row into the widgets and snapshots columns() into opened_. passClick replaces pass_
 * with a newly asked value. okClick checks the name and password first. write then diffs columns()
 * against opened_ for an update, or runs an insert through Save. Only a successful write closes
 * the form.
 */
#include "dialogs_library/personel_edit.h"

#include "dialogs_library/msg_kit.h"
#include "dialogs_library/usr_kit.h"
#include "framework/dataui/memolimit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/rowguard.h"
#include "framework/util/userpass.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Column sizes of PERSONEL.
constexpr int kNazwisko = 50, kImie = 50, kFunkcja = 100, kWydzial = 50, kMemo = 1000;

} // namespace

TQ_DLL_User_Edit::TQ_DLL_User_Edit() : TUsrEditForm(QStringLiteral("TQ_DLL_User_Edit"))
{
    Edit_nazwisko = TextBox("Edit_nazwisko", kNazwisko);
    Edit_imie = TextBox("Edit_imie", kImie);
    Edit_funkcja = TextBox("Edit_funkcja", kFunkcja);
    Edit_wydzial = TextBox("Edit_wydzial", kWydzial);
    ComboBox_status = new QComboBox(this);
    ComboBox_status->setObjectName(QStringLiteral("ComboBox_status"));
    ComboBox_status->addItems({QStringLiteral("Pracuje"), QStringLiteral("Nie pracuje / zablokowany")});
    Memo_kontakty = Memo("Memo_kontakty", 70);
    limitMemoLength(Memo_kontakty, kMemo);
    Memo_uwagi = Memo("Memo_uwagi", 70);
    limitMemoLength(Memo_uwagi, kMemo);
    Label_pass = new QLabel(this);
    Label_pass->setObjectName(QStringLiteral("Label_pass"));
    XiButton_pass = msg_Button(QStringLiteral("..."), this);
    XiButton_pass->setObjectName(QStringLiteral("XiButton_pass"));
    XiButton_pass->setFixedWidth(25);
    QHBoxLayout* bottom = OkRow();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nazwisko"), Edit_nazwisko);
    form->addRow(QStringLiteral("Imię"), Edit_imie);
    form->addRow(QStringLiteral("Funkcja"), Edit_funkcja);
    form->addRow(QStringLiteral("Dział / Wydział"), Edit_wydzial);
    form->addRow(QStringLiteral("Status"), ComboBox_status);
    form->addRow(QStringLiteral("Kontakty"), Memo_kontakty);
    form->addRow(QStringLiteral("Uwagi"), Memo_uwagi);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(Label_pass, 1);
    passRow->addWidget(XiButton_pass);
    form->addRow(QStringLiteral("Hasło"), passRow);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form, 1);
    lay->addLayout(bottom);
    resize(460, 420);

    connect(XiButton_pass, &QAbstractButton::clicked, this, guarded([this](bool) { passClick(); }));
}

void TQ_DLL_User_Edit::Build(Firebird::IAttachment* att, int id)
{
    // Without an attachment nothing is read. The exception goes to the caller; the list's
    // editClick, for one, catches it and shows it.
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
    db_.adopt(att, 3);
    // Id 0 means a new person: no row is read and opened_ stays empty.
    adding = id == 0;
    idd = id;
    setWindowTitle(adding ? QStringLiteral("Dodaj  użytkownika") : QStringLiteral("Edytuj użytkownika"));
    if (!adding)
        readRow(id);
    // Only a mask is shown, and only when a value is stored; the stored value itself never
    // appears.
    Label_pass->setText(hasPass() ? QStringLiteral("########") : QString());
}

void TQ_DLL_User_Edit::readRow(int id)
{
    // The fourth argument is the message used when no row has this id. The callback fills each
    // widget from the selected columns in their order.
    ReadRow(QStringLiteral("select nazwisko, imie, funkcja, wydzial, pass, zablokowany, kontakty, opis "
                           "from personel where id = :id"),
            QStringLiteral("id"), id, QStringLiteral("brak osoby o id %1").arg(id), [this](tdb::Query& q) {
                Edit_nazwisko->setText(q.field(0).asString());
                Edit_imie->setText(q.field(1).asString());
                Edit_funkcja->setText(q.field(2).asString());
                Edit_wydzial->setText(q.field(3).asString());
                pass_ = q.field(4).asString();
                // Any non-zero ZABLOKOWANY selects the second entry, "Nie pracuje / zablokowany";
                // 0 selects "Pracuje".
                ComboBox_status->setCurrentIndex(q.field(5).asInt() != 0 ? 1 : 0);
                Memo_kontakty->setPlainText(q.field(6).asString());
                Memo_uwagi->setPlainText(q.field(7).asString());
            });
    // The snapshot is taken from the filled widgets through the same truncation used later. An
    // unedited form therefore compares equal and produces no changes.
    opened_ = columns();
}

// Text is cut to the column sizes; for example, a 60-character surname keeps its first 50. write
// relies on this order: opened_ entries are matched by index, and the insert's parameters follow
// the same order.
std::vector<std::pair<QString, QVariant>> TQ_DLL_User_Edit::columns() const
{
    return {
        {QStringLiteral("NAZWISKO"), Edit_nazwisko->text().left(kNazwisko)},
        {QStringLiteral("IMIE"), Edit_imie->text().left(kImie)},
        {QStringLiteral("FUNKCJA"), Edit_funkcja->text().left(kFunkcja)},
        {QStringLiteral("PASS"), pass_},
        {QStringLiteral("ZABLOKOWANY"), ComboBox_status->currentIndex() == 1 ? 1 : 0},
        {QStringLiteral("KONTAKTY"), Memo_kontakty->toPlainText().left(kMemo)},
        {QStringLiteral("OPIS"), Memo_uwagi->toPlainText().left(kMemo)},
        {QStringLiteral("WYDZIAL"), Edit_wydzial->text().left(kWydzial)},
    };
}

void TQ_DLL_User_Edit::passClick()
{
    const QString h = usr_AskNewPassword(db_, userpass::personnelStores());
    // An empty answer leaves both pass_ and the label as they were.
    if (h.isEmpty())
        return;
    pass_ = h;
    Label_pass->setText(QStringLiteral("########"));
}

void TQ_DLL_User_Edit::okClick()
{
    // A refused name or password leaves the form open with what was typed.
    if (!NamedWithPassword(Edit_nazwisko->text(), hasPass()))
        return;
    // A failed write keeps the form open; the confirmed tag is set only after a successful write.
    if (write())
        endWithTag(dll_TagConfirmed);
}

bool TQ_DLL_User_Edit::write()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        // The destructor restores the cursor on every exit from write, including an exception from
        // Save.
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Only what this form changed is written, the password only when set here.
    const std::vector<std::pair<QString, QVariant>> now = columns();
    std::vector<rowguard::Change> changes;
    // Changes are collected only for an existing row, since only then is opened_ filled. For
    // example, if only Imie was edited, changes holds one entry: IMIE, with stored_'s value for it
    // and the new text.
    if (!adding)
        for (size_t i = 0; i < now.size(); ++i)
            if (!rowguard::sameValue(now[i].second, opened_[i].second))
                changes.push_back({now[i].first, stored_.value(now[i].first), now[i].second});
    // The first argument selects an update of changes. When adding, the callback prepares the
    // insert instead, which returns the new ID.
    return Save(!adding, QStringLiteral("PERSONEL"), changes, [&now](tdb::Query& q) {
        q.setSql(QStringLiteral(
            "insert into PERSONEL ( NAZWISKO, IMIE, FUNKCJA, PASS,  ZABLOKOWANY, KONTAKTY, OPIS,wydzial ) "
            "VALUES (  :NAZWISKO, :IMIE, :FUNKCJA, :PASS,  :BLOKADA, :KONTAKT, :UWAGI,:wydzial ) "
            "RETURNING ID"));
        // The insert's parameters in the order of columns().
        const char* const params[] = {"NAZWISKO", "IMIE", "FUNKCJA", "PASS", "BLOKADA", "KONTAKT", "UWAGI", "wydzial"};
        // The parameter names differ from the column names (BLOKADA for ZABLOKOWANY, KONTAKT for
        // KONTAKTY, UWAGI for OPIS). They are therefore matched to columns() by position, and both
        // lists have eight entries.
        for (size_t i = 0; i < now.size(); ++i)
            q.setParam(QString::fromLatin1(params[i]), now[i].second);
    });
}
