/*
 * Builds and runs the crash-report settings dialog, which reads and writes one INI section. The
 * constructor creates the controls and lays them out. Load opens the file named by the host and
 * fills each control, using a default for any missing key. Save asks for confirmation, writes
 * every control back and then flushes the file between two permission calls. The export runs the
 * form through dll_RunForm: it calls Load before the form is shown and reports dll_Confirmed of
 * the closing tag. Save dereferences AppSetIniFile, so it works only after Load has run.
 */
#include "dialogs_library/eurekaset.h"
#include "framework/dataui/numberspin.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/formkit.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/privatefile.h"
#include "framework/dataui/xibutton.h"
#include "lrv_api/lrv_exports.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

// Load and Save read and write every key under this one section name. Changing it makes previously
// saved files read back as the defaults.
const QString kSection = QStringLiteral("EurekaSets");

// The new edit is owned by parent through Qt's parent-child ownership. The object name is set from
// the Latin-1 name so the control can be found by name.
QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The items are added in the given order. Load and Save store the row index rather than the text,
// so this order is the stored encoding.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

} // namespace

TLN_DLL_LOG_EurekaSet::TLN_DLL_LOG_EurekaSet()
{
    setObjectName(QStringLiteral("TLN_DLL_LOG_EurekaSet"));
    setWindowTitle(QStringLiteral("EurekaLog dla oprogramowania Varlen"));
    resize(520, 470);

    Image_logo = new QLabel(QStringLiteral("EurekaLog"), this);
    Image_logo->setObjectName(QStringLiteral("Image_logo"));
    auto* heading = new QLabel(QStringLiteral(" Ustawienia systemu raportowania błędów EurekaLog"), this);
    heading->setObjectName(QStringLiteral("Label_heading"));
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);
    auto* note = new QLabel(QStringLiteral("Uwaga - zmiany będą obowiązywać po ponownym uruchomieniu aplikacji"), this);
    note->setObjectName(QStringLiteral("Label_note"));

    // Five locations, stored as index 0 to 4. Reordering or inserting entries changes the meaning
    // of values already saved in existing files.
    lmode = list(this, "lmode",
                 {QStringLiteral("Nie zapisuj pliku logu"), QStringLiteral("W katalogu danych aplikacji"),
                  QStringLiteral("W katalogu aplikacji"), QStringLiteral("W katalogu Moje Dokumenty"),
                  QStringLiteral("W katalogu wskazanym niżej")});
    userpath = edit(this, "userpath");
    mailmode = list(this, "mailmode",
                    {QStringLiteral("Nie wysyłaj"), QStringLiteral("Wyślij do producenta"),
                     QStringLiteral("Wyślij na mój adres - sam wyśle do producenta")});
    mail = edit(this, "mail");
    smail = edit(this, "smail");
    host = edit(this, "host");
    port = new TWholeSpin(this);
    port->setObjectName(QStringLiteral("port"));
    // With the full int range the spin box does not clamp whatever readInteger returns, so the
    // stored port is shown exactly as it was read.
    port->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    login = edit(this, "login");
    pass = edit(this, "pass");
    msg_PasswordMask(pass);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Lokalizacja pliku logu"), lmode);
    form->addRow(QStringLiteral("Katalog"), userpath);
    form->addRow(QStringLiteral("Wysyłanie raportu"), mailmode);
    form->addRow(QStringLiteral("Mój adres pod który należy wysłać  raport"), mail);
    form->addRow(QStringLiteral("Adres Mail"), smail);
    form->addRow(QStringLiteral("Host"), host);
    form->addRow(QStringLiteral("Port"), port);
    form->addRow(QStringLiteral("Login"), login);
    form->addRow(QStringLiteral("Hasło"), pass);

    auto* ok = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = msg_Button(QStringLiteral("Anuluj"), this);
    // If Save returns false, because the user said no or the write failed, no tag is set and the
    // form stays open for another try. Only a successful Save ends the form with dll_TagConfirmed.
    connect(ok, &QAbstractButton::clicked, this, guarded([this](bool) {
        if (Save())
            endWithTag(dll_TagConfirmed);
    }));
    // Cancel ends with tag 0 and never calls Save, so the file is left untouched.
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });

    auto* top = new QHBoxLayout;
    top->addWidget(Image_logo);
    top->addWidget(heading, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(form);
    lay->addWidget(note);
    lay->addStretch();
    lay->addLayout(buttons);
}

void TLN_DLL_LOG_EurekaSet::Load(const QString& iniPath)
{
    // Each call replaces any previously opened file. The unique_ptr keeps this one alive until
    // Save writes through it.
    AppSetIniFile = std::make_unique<TMemIniFile>(iniPath);
    Image_logo->setToolTip(iniPath);
    const TMemIniFile& ini = *AppSetIniFile;
    // The defaults used when a key is missing are lmode 1, mailmode 0 and port 25. The string keys
    // fall back to readString's default.
    lmode->setCurrentIndex(ini.readInteger(kSection, QStringLiteral("lmode"), 1));
    userpath->setText(ini.readString(kSection, QStringLiteral("userpath")));
    mailmode->setCurrentIndex(ini.readInteger(kSection, QStringLiteral("mailmode"), 0));
    mail->setText(ini.readString(kSection, QStringLiteral("mail")));
    smail->setText(ini.readString(kSection, QStringLiteral("smail")));
    host->setText(ini.readString(kSection, QStringLiteral("host")));
    port->setValue(ini.readInteger(kSection, QStringLiteral("port"), 25));
    login->setText(ini.readString(kSection, QStringLiteral("login")));
    pass->setText(ini.readString(kSection, QStringLiteral("pass")));
    // Centring happens after the controls are filled, so it uses the form's current frame
    // geometry.
    dll_CenterOnScreen(this);
}

bool TLN_DLL_LOG_EurekaSet::Save()
{
    // Answering no returns before anything is written, so the in-memory INI stays as Load left it.
    if (!dll_YesNo(QStringLiteral("Zapisać zmiany w ustawieniach ?")))
        return false;
    TMemIniFile& ini = *AppSetIniFile;
    ini.writeInteger(kSection, QStringLiteral("lmode"), lmode->currentIndex());
    ini.writeString(kSection, QStringLiteral("userpath"), userpath->text());
    ini.writeInteger(kSection, QStringLiteral("mailmode"), mailmode->currentIndex());
    ini.writeString(kSection, QStringLiteral("mail"), mail->text());
    ini.writeString(kSection, QStringLiteral("smail"), smail->text());
    ini.writeString(kSection, QStringLiteral("host"), host->text());
    ini.writeInteger(kSection, QStringLiteral("port"), port->value());
    ini.writeString(kSection, QStringLiteral("login"), login->text());
    ini.writeString(kSection, QStringLiteral("pass"), pass->text());
    // The mail password is in the file: owner only, also before the first write.
    QString reason;
    // The && chain short-circuits: if the first dll_MakePrivate fails, updateFile is never called.
    // The second dll_MakePrivate runs only after a successful write, which also covers a file that
    // updateFile has just created.
    const bool ok = dll_MakePrivate(ini.fileName(), &reason) && ini.updateFile()
                    && dll_MakePrivate(ini.fileName(), &reason);
    if (!ok) {
        // reason is filled by dll_MakePrivate. When only updateFile failed it stays empty, and the
        // INI object's own errorString is used instead. The text is HTML-escaped because the
        // message is built as HTML with a <br>.
        if (reason.isEmpty())
            reason = ini.errorString();
        dll_Message(4, QStringLiteral("Nie udało się zapisać ustawień<br>") + reason.toHtmlEscaped());
        return false;
    }
    return true;
}

// Returns dll_Confirmed of the closing tag, so true only after a successful Save. The false passed
// to dll_Guard is its fallback value.
LRV_EXPORT bool QDLLLOG_EUREKASET(const char* iniPath)
{
    return dll_Guard("QDLLLOG_EUREKASET", false, [&] {
        return dll_RunForm<TLN_DLL_LOG_EurekaSet>(
            [&](TLN_DLL_LOG_EurekaSet& f) { f.Load(dll_PCharToStr(iniPath)); },
            [](TLN_DLL_LOG_EurekaSet&, int tag) { return dll_Confirmed(tag); });
    });
}
