/*
 * Builds and runs the edit form for one LN_USERS row in add, edit or clone mode. The constructor
 * lays out text boxes, status and profile combos, the 30-right check list, the photo and both
 * password rows, and connects the buttons. BuildForm must run first: it stores the attachment and
 * model, fills the lists, reads the row for edit or clone, locks the own row's profile, status and
 * rights, and for an edit snapshots columns() into opened_. okClick checks the name and password,
 * turns a typed bar code into a new stored value, converts the photo to JPEG under PhotoLimit and
 * calls write, which compares columns() with opened_ to list the changed columns for Save.
 * g_rightsMemory holds a copy of checked rights that a later form can paste in.
 */
#include "dialogs_library/usr_edit.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/passset.h"
#include "dialogs_library/xiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/passhash.h"
#include "framework/util/rowguard.h"
#include "framework/util/userpass.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/filedialogfolder.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Length limit applied with left() to every single-line text column when the form fills or saves
// it.
constexpr int kTextSize = 100;
// Limit for OPIS, the only multi-line column.
constexpr int kOpisSize = 1000;
const QString kMask = QStringLiteral("########");
// Message shown when a chosen bar code equals the login password.
const QString kTaken = QString::fromUtf8(usr_PasswordTaken);

// The rights memory of the library: kept across edit forms.
std::array<bool, 31> g_rightsMemory{};

// The picture as JPEG: JPEG bytes as they are, any other picture converted.
QByteArray asJpeg(const QByteArray& bytes)
{
    // No photo stays no photo: BL is then written as an empty array.
    if (bytes.isEmpty())
        return {};
    QBuffer in;
    in.setData(bytes);
    QImageReader reader(&in);
    // The format is detected from the bytes; a JPEG is returned unchanged, so an unchanged stored
    // photo compares equal with its snapshot.
    if (reader.format() == "jpeg")
        return bytes;
    QImage img;
    // Bytes that QImage cannot decode give an empty array, so such a picture is written as no
    // photo.
    if (!img.loadFromData(bytes))
        return {};
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    // Any other readable format, such as BMP, is re-encoded as JPEG with Qt's default quality.
    img.save(&buf, "JPG");
    return out;
}

} // namespace

TQ_DLL_USR_List_Edit::TQ_DLL_USR_List_Edit() : TUsrEditForm(QStringLiteral("TQ_DLL_USR_List_Edit"))
{
    Label_header = msg_HtmlLabel(this);
    Label_header->setObjectName(QStringLiteral("Label_header"));

    Edit_nazwisko = TextBox("Edit_nazwisko", kTextSize);
    Edit_imie = TextBox("Edit_imie", kTextSize);
    Edit_funkcja = TextBox("Edit_funkcja", kTextSize);
    Edit_wydzial = TextBox("Edit_wydzial", kTextSize);
    XiButton_wydzial = msg_Button(QStringLiteral("..."), this);
    XiButton_wydzial->setObjectName(QStringLiteral("XiButton_wydzial"));
    XiButton_wydzial->setFixedWidth(25);
    ComboBox_status = new QComboBox(this);
    ComboBox_status->setObjectName(QStringLiteral("ComboBox_status"));
    // The item index is the stored STATUS value: 0 PRACUJE, 1 CZASOWO ZABLOKOWANY, 2 NIE PRACUJE.
    ComboBox_status->addItems({QStringLiteral("PRACUJE"), QStringLiteral("CZASOWO ZABLOKOWANY"),
                               QStringLiteral("NIE PRACUJE")});
    Edit_k1 = TextBox("Edit_k1", kTextSize);
    Edit_k2 = TextBox("Edit_k2", kTextSize);
    Memo_opis = Memo("Memo_opis", 60);

    Label_pass = new QLabel(this);
    Label_pass->setObjectName(QStringLiteral("Label_pass"));
    XiButton_pass = msg_Button(QStringLiteral("..."), this);
    XiButton_pass->setObjectName(QStringLiteral("XiButton_pass"));
    XiButton_pass->setFixedWidth(25);
    Edit_passa = new TxiEdit(this);
    Edit_passa->setObjectName(QStringLiteral("Edit_passa"));
    // The typed bar code is capped at 50 characters before it becomes a stored value.
    Edit_passa->setMaxLength(50);
    msg_PasswordMask(Edit_passa);
    Label_passa = new QLabel(this);
    Label_passa->setObjectName(QStringLiteral("Label_passa"));
    XiButton_passa_clear = msg_Button(QStringLiteral("X"), this);
    XiButton_passa_clear->setObjectName(QStringLiteral("XiButton_passa_clear"));
    XiButton_passa_clear->setFixedWidth(25);

    ComboBox_profil = new QComboBox(this);
    ComboBox_profil->setObjectName(QStringLiteral("ComboBox_profil"));
    Label_profil_note = msg_HtmlLabel(this);
    Label_profil_note->setObjectName(QStringLiteral("Label_profil_note"));
    Label_rights = new QLabel(this);
    Label_rights->setObjectName(QStringLiteral("Label_rights"));
    CheckList_rights = new QListWidget(this);
    CheckList_rights->setObjectName(QStringLiteral("CheckList_rights"));
    XiButton_opcje = msg_Button(QStringLiteral("Opcje"), this);
    XiButton_opcje->setObjectName(QStringLiteral("XiButton_opcje"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(157, 185);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    XiButton_foto_add = msg_Button(QStringLiteral("Dodaj / zmień"), this);
    XiButton_foto_add->setObjectName(QStringLiteral("XiButton_foto_add"));
    XiButton_foto_add->setFixedWidth(90);
    XiButton_foto_del = msg_Button(QStringLiteral("Usuń"), this);
    XiButton_foto_del->setObjectName(QStringLiteral("XiButton_foto_del"));
    QHBoxLayout* bottom = OkRow();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nazwisko"), Edit_nazwisko);
    form->addRow(QStringLiteral("Imię"), Edit_imie);
    form->addRow(QStringLiteral("Funkcja"), Edit_funkcja);
    auto* dept = new QHBoxLayout;
    dept->addWidget(Edit_wydzial, 1);
    dept->addWidget(XiButton_wydzial);
    form->addRow(QStringLiteral("Wydział"), dept);
    form->addRow(QStringLiteral("Status"), ComboBox_status);
    form->addRow(QStringLiteral("Kontakt 1"), Edit_k1);
    form->addRow(QStringLiteral("Kontakt 2"), Edit_k2);
    form->addRow(QStringLiteral("Uwagi"), Memo_opis);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(Label_pass, 1);
    passRow->addWidget(XiButton_pass);
    form->addRow(QStringLiteral("Hasło"), passRow);
    auto* passaRow = new QHBoxLayout;
    passaRow->addWidget(Edit_passa, 1);
    passaRow->addWidget(Label_passa);
    passaRow->addWidget(XiButton_passa_clear);
    form->addRow(QStringLiteral("Hasło alternatywne"), passaRow);
    form->addRow(QStringLiteral("Profil"), ComboBox_profil);
    form->addRow(Label_profil_note);

    auto* photo = new QVBoxLayout;
    photo->addWidget(Image1);
    auto* photoButtons = new QHBoxLayout;
    photoButtons->addWidget(XiButton_foto_add);
    photoButtons->addWidget(XiButton_foto_del);
    photo->addLayout(photoButtons);
    photo->addStretch(1);

    auto* rights = new QVBoxLayout;
    auto* rightsHead = new QHBoxLayout;
    rightsHead->addWidget(Label_rights, 1);
    rightsHead->addWidget(XiButton_opcje);
    rights->addLayout(rightsHead);
    rights->addWidget(CheckList_rights, 1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(form, 3);
    middle->addLayout(photo);
    middle->addLayout(rights, 2);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label_header);
    lay->addLayout(middle, 1);
    lay->addLayout(bottom);
    resize(900, 520);

    connect(XiButton_pass, &QAbstractButton::clicked, this, guarded([this](bool) { passClick(); }));
    connect(XiButton_passa_clear, &QAbstractButton::clicked, this, [this] { passaClear(); });
    connect(XiButton_wydzial, &QAbstractButton::clicked, this, guarded([this](bool) { departmentClick(); }));
    connect(XiButton_foto_add, &QAbstractButton::clicked, this, guarded([this](bool) { photoAddClick(); }));
    connect(XiButton_foto_del, &QAbstractButton::clicked, this, [this] { photoRemove(); });
    // Index 0 shows the full-rights note; profileChanged is also called directly at the end of
    // BuildForm.
    connect(ComboBox_profil, &QComboBox::currentIndexChanged, this, [this] { profileChanged(); });
    // The menu copies the checked rights into g_rightsMemory or pastes them back; the button is
    // shown only when model_.profil_pomocniczo is set.
    connect(XiButton_opcje, &QAbstractButton::clicked, this, [this] {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Zapamiętaj uprawnienia w pamięci podręcznej"), this, [this] { rememberRights(); });
        menu.addAction(QStringLiteral("Wpisz uprawnienia  z pamięci podręcznej"), this, [this] { recallRights(); });
        menu.exec(XiButton_opcje->mapToGlobal(QPoint(0, XiButton_opcje->height())));
    });
}

void TQ_DLL_USR_List_Edit::BuildForm(Firebird::IAttachment* att, const TUsrModel& model, int m, int id)
{
    // Without an attachment no row can be read or saved, so the form is refused before any state
    // changes.
    if (!att)
        throw std::runtime_error("brak połączenia z bazą danych");
    att_ = att;
    db_.adopt(att, 3);
    model_ = model;
    mode = m;
    idd = id;

    // Always 30 rights, whatever the host named.
    CheckList_rights->clear();
    // Rights are numbered 1 to 30 to match columns U1 to U30; index 0 of the model arrays is never
    // used. Rights flagged in listau_mode are drawn red.
    for (int n = 1; n <= 30; ++n) {
        auto* item = new QListWidgetItem(model_.listau_n[n], CheckList_rights);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        if (model_.listau_mode[n])
            item->setForeground(Qt::red);
    }
    {
        // Signals are blocked while the combo is refilled so profileChanged does not react to each
        // intermediate index.
        const QSignalBlocker block(ComboBox_profil);
        ComboBox_profil->clear();
        // At most 20 profiles are listed, taken from profil_n[1] onward; the combo index, not the
        // model index, is what PROFIL stores.
        for (int k = 1; k <= model_.profil_c && k <= 20; ++k)
            ComboBox_profil->addItem(model_.profil_n[k]);
        ComboBox_profil->setMaxVisibleItems(std::max(1, model_.profil_c));
    }
    Label_rights->setText(model_.profil_pomocniczo ? QStringLiteral("Uprawnienia (lub ograniczenia uprawnień)")
                                                   : QStringLiteral("Dodatkowe uprawnienia (lub ograniczenie uprawnień)"));
    XiButton_opcje->setVisible(model_.profil_pomocniczo);
    const char* header = m == 0 ? "Dodaj nowego użytkownika" : m == 1 ? "Edytuj użytkownika" : "Klonuj użytkownika";
    msg_SetHtml(Label_header, QStringLiteral("<b>") + QString::fromUtf8(header) + QStringLiteral("</b>"));
    setWindowTitle(QString::fromUtf8(header));

    if (m == 0) {
        const QSignalBlocker block(ComboBox_profil);
        // A new user starts on profil_no_for_new and status PRACUJE; nothing is read from the
        // database.
        ComboBox_profil->setCurrentIndex(profil_no_for_new);
        ComboBox_status->setCurrentIndex(0);
    } else {
        // Edit and clone both load the existing row; a clone then becomes an insert through Save.
        readRow(id);
    }
    // A clone must get passwords of its own: two users with one would log in
    // as whichever the login finds first.
    if (m == 2) {
        // The clone's stored values are cleared, so NamedWithPassword in okClick requires a new
        // login password before saving.
        pass_.clear();
        passa_.clear();
    }
    if (ownRow()) {
        ComboBox_profil->setEnabled(false);
        ComboBox_status->setEnabled(false);
        XiButton_opcje->setEnabled(false);
        for (int r = 0; r < CheckList_rights->count(); ++r)
            CheckList_rights->item(r)->setFlags(Qt::ItemIsEnabled);
    }
    showPassLabels();
    profileChanged();
    // Only an edit keeps a snapshot. Passing asJpeg(photo_) makes it match what okClick later
    // passes, so with no change every column compares equal.
    opened_.clear();
    if (m == 1)
        for (auto& c : columns(passa_, asJpeg(photo_)))
            opened_.insert(c.first, c.second);
}

void TQ_DLL_USR_List_Edit::readRow(int id)
{
    // Reads the row by id; the formatted text is the message ReadRow receives when no row has that
    // id.
    ReadRow(QStringLiteral("Select * from ln_users where  id =:idd "), QStringLiteral("idd"), id,
            QStringLiteral("brak użytkownika o id %1").arg(id), [this](tdb::Query& q) {
                const auto text = [&](const char* f) { return q.field(QString::fromLatin1(f)).asString(); };
                Edit_nazwisko->setText(text("nazwisko"));
                Edit_imie->setText(text("imie"));
                Edit_funkcja->setText(text("funkcja"));
                Edit_wydzial->setText(text("wydzial"));
                w_id_ = q.field(QStringLiteral("w_id")).asInt();
                storedStatus_ = q.field(QStringLiteral("status")).asInt();
                // The stored status is used directly as the combo index.
                ComboBox_status->setCurrentIndex(storedStatus_);
                Edit_k1->setText(text("k1"));
                Edit_k2->setText(text("k2"));
                Memo_opis->setPlainText(text("opis"));
                // Stored password values are kept in members only; the edit boxes never show them.
                pass_ = text("pass");
                passa_ = text("passa");
                storedProfil_ = q.field(QStringLiteral("profil")).asInt();
                {
                    const QSignalBlocker block(ComboBox_profil);
                    // A stored profile beyond the listed ones leaves no selection (-1) instead of
                    // picking a wrong profile.
                    ComboBox_profil->setCurrentIndex(storedProfil_ < ComboBox_profil->count() ? storedProfil_ : -1);
                }
                for (int n = 1; n <= 30; ++n)
                    storedRights_[size_t(n)] = q.field(QStringLiteral("u") + QString::number(n)).asInt() != 0;
                usr_PasteRights(CheckList_rights, 30, storedRights_);
                photo_ = q.field(QStringLiteral("bl")).asBytes();
            });
    // The photo is shown after the query callback has filled photo_.
    usr_ShowPhoto(Image1, photo_);
}

void TQ_DLL_USR_List_Edit::showPassLabels()
{
    // A hash has no typed length: a fixed mask when set.
    Label_pass->setText(hasPass() ? kMask : QStringLiteral("hasło niezdefiniowane !!"));
    // An unset bar code shows nothing, unlike the missing login password, which is reported.
    Label_passa->setText(hasPassa() ? kMask : QString());
}

void TQ_DLL_USR_List_Edit::profileChanged()
{
    // Profile index 0 is treated as the full-rights profile; its name is escaped before it is put
    // into the HTML note.
    const bool full = ComboBox_profil->currentIndex() == 0;
    if (full)
        msg_SetHtml(Label_profil_note, QStringLiteral("<font color=\"clRed\">Użytkownik o profilu ")
                                           + richtext::escape(ComboBox_profil->itemText(0))
                                           + QStringLiteral(" ma wszelkie możliwe uprawnienia</font>"));
    Label_profil_note->setVisible(full);
}

QString TQ_DLL_USR_List_Edit::newPassword(const QString& typed)
{
    return usr_NewPassword(db_, typed, {userpass::userStore()});
}

void TQ_DLL_USR_List_Edit::passClick()
{
    // An empty result means no new password was made, and the current value is kept.
    const QString h = usr_AskNewPassword(db_, {userpass::userStore()});
    if (h.isEmpty())
        return;
    pass_ = h;
    showPassLabels();
}

void TQ_DLL_USR_List_Edit::passaClear()
{
    // Clearing both the stored value and the typed text makes okClick write an empty PASSA.
    passa_.clear();
    Edit_passa->clear();
    showPassLabels();
}

void TQ_DLL_USR_List_Edit::departmentClick()
{
    int id = 0;
    QString fraza;
    // The department is taken only when a non-zero id comes back; its name is cut to 100
    // characters.
    if (usr_PickDepartment(att_, model_, id, fraza) && id != 0) {
        Edit_wydzial->setText(fraza.left(kTextSize));
        w_id_ = id;
    }
}

bool TQ_DLL_USR_List_Edit::loadPhoto(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The file bytes are kept unchanged; conversion to JPEG happens only at OK.
    const QByteArray bytes = f.readAll();
    QImage img;
    if (!img.loadFromData(bytes))
        return false;
    photo_ = bytes;
    resetuj_img = false;
    usr_ShowPhoto(Image1, photo_);
    // Pictures wider than 152 or taller than 180 pixels are still accepted; the user only gets a
    // warning.
    if (img.width() > 152 || img.height() > 180)
        dll_Message(2, QStringLiteral("Rozmiar zdjęcia jest większy od zalecanego<br>Zalecany rozmiar w pikselach: "
                                      "<b>150x185</b>"));
    return true;
}

void TQ_DLL_USR_List_Edit::photoAddClick()
{
    QFileDialog dlg(this, QString(), QString(), QStringLiteral("Bmp, JPG (*.jpg *.jpeg *.bmp)"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // The start folder of the dialog is set by the shell helper before it opens.
    shell::startFileDialogIn(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    if (!loadPhoto(dlg.selectedFiles().first()))
        dll_Message(4, QStringLiteral("Nie można odczytać zdjęcia z pliku ")
                           + richtext::escape(dlg.selectedFiles().first()));
}

void TQ_DLL_USR_List_Edit::photoRemove()
{
    photo_.clear();
    Image1->clear();
    // resetuj_img records that the photo was removed; a later successful loadPhoto sets it back to
    // false.
    resetuj_img = true;
}

void TQ_DLL_USR_List_Edit::rememberRights()
{
    usr_CopyRights(CheckList_rights, 30, g_rightsMemory);
}

void TQ_DLL_USR_List_Edit::recallRights()
{
    // The own row's rights are locked, so pasting is skipped, while copying them with
    // rememberRights still works.
    if (ownRow())
        return;
    usr_PasteRights(CheckList_rights, 30, g_rightsMemory);
}

std::array<bool, 31> TQ_DLL_USR_List_Edit::rightsChecked() const
{
    std::array<bool, 31> r{};
    // Index 0 stays false; only entries 1 to 30 are filled.
    usr_CopyRights(CheckList_rights, 30, r);
    return r;
}

void TQ_DLL_USR_List_Edit::okClick()
{
    // NamedWithPassword receives the surname and whether a login password is set; the save stops
    // here when it refuses.
    if (!NamedWithPassword(Edit_nazwisko->text(), hasPass()))
        return;
    QString passa = passa_;
    // The typed bar code is taken out of the box at once, so it is not left in the edit on any
    // path.
    QString typed = Edit_passa->text();
    Edit_passa->clear();
    // A typed text that normalizes to empty keeps the stored bar code; otherwise a new stored
    // value is made and checked.
    if (!passhash::normalizedPassword(typed).isEmpty()) {
        passa = newPassword(typed);
        // The login password chosen here is in no row yet.
        if (!passa.isEmpty() && passa == pass_) {
            dll_Message(3, kTaken);
            passa.clear();
        }
        msg_Wipe(typed);
        // A taken or refused bar code stops the save with the form open and the box empty.
        if (passa.isEmpty())
            return;
    }
    msg_Wipe(typed);
    const QByteArray photo = asJpeg(photo_);
    // The limit applies to the JPEG bytes: 500000 bytes are refused, 499999 pass.
    if (photo.size() >= PhotoLimit) {
        dll_Message(4, QStringLiteral("Rozmiar zdjęcia przekracza 500kB ! "));
        return;
    }
    // A bar code set here stays set in the form when the save is refused.
    passa_ = passa;
    showPassLabels();
    // A refused save returns false and the form stays open.
    if (!write(passa, photo))
        return;
    endWithTag(dll_TagConfirmed);
}

std::vector<std::pair<QString, QVariant>> TQ_DLL_USR_List_Edit::columns(const QString& passaValue,
                                                                      const QByteArray& photo) const
{
    // The own row keeps its profile, status and rights, whatever the boxes show.
    const bool own = ownRow();
    std::vector<std::pair<QString, QVariant>> cols;
    const auto add = [&](const char* name, const QVariant& v) { cols.emplace_back(QString::fromLatin1(name), v); };
    if (!own) {
        add("PROFIL", ComboBox_profil->currentIndex());
        add("PROFILN", ComboBox_profil->currentText().left(kTextSize));
    }
    add("NAZWISKO", Edit_nazwisko->text().left(kTextSize));
    add("IMIE", Edit_imie->text().left(kTextSize));
    add("WYDZIAL", Edit_wydzial->text().left(kTextSize));
    add("W_ID", w_id_);
    add("FUNKCJA", Edit_funkcja->text().left(kTextSize));
    add("PASS", pass_);
    add("PASSA", passaValue);
    if (!own)
        add("STATUS", ComboBox_status->currentIndex());
    add("K1", Edit_k1->text().left(kTextSize));
    add("K2", Edit_k2->text().left(kTextSize));
    add("OPIS", Memo_opis->toPlainText().left(kOpisSize));
    // UC1 to UC4 are always written as 0.
    for (const char* uc : {"UC1", "UC2", "UC3", "UC4"})
        add(uc, 0);
    if (!own) {
        const std::array<bool, 31> r = rightsChecked();
        for (int n = 1; n <= 30; ++n)
            cols.emplace_back(QStringLiteral("U") + QString::number(n), r[n] ? 1 : 0);
    }
    add("BL", photo);
    return cols;
}

bool TQ_DLL_USR_List_Edit::write(const QString& passaValue, const QByteArray& photo)
{
    const std::vector<std::pair<QString, QVariant>> cols = columns(passaValue, photo);
    // Only what this form changed is written; the passwords and the bar code
    // therefore only when set or cleared here. uc1..uc4 are always 0.
    std::vector<rowguard::Change> changes;
    // Only an edit lists changes; for add and clone the list stays empty and every column goes
    // into the INSERT.
    if (mode == 1)
        for (const auto& c : cols) {
            // UC columns count as changed when their value in stored_ is non-zero, since the form
            // always writes 0; the others compare the current value with the snapshot taken when
            // the form opened.
            const bool changed = c.first.startsWith(QLatin1String("UC"))
                ? stored_.value(c.first).toInt() != 0
                : !rowguard::sameValue(c.second, opened_.value(c.first));
            if (changed)
                changes.push_back({c.first, stored_.value(c.first), c.second});
        }
    // Save receives the edit flag, the table name, the changes and a callback that prepares the
    // INSERT.
    return Save(mode == 1, QStringLiteral("LN_USERS"), changes, [&cols](tdb::Query& q) {
        QStringList names, params;
        for (const auto& c : cols) {
            names << c.first;
            params << QStringLiteral(":") + c.first;
        }
        // Builds, for example, INSERT INTO LN_USERS (PROFIL, PROFILN, NAZWISKO, ...) VALUES
        // (:PROFIL, :PROFILN, :NAZWISKO, ...) RETURNING ID, with one named parameter for each
        // column.
        q.setSql(QStringLiteral("INSERT INTO LN_USERS (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                 + params.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ID"));
        for (const auto& c : cols)
            q.setParam(c.first, c.second);
    });
}
