/*
 * Edits three mail accounts, each on its own tab, stored in sections mail1 to mail3 of an ini file
 * whose path the export takes from p.s[1]. accountPage builds each tab's boxes and keeps their
 * pointers in acc_, so Load and Save reach them by index. Load must run first because it records
 * the path Save writes to. OK saves and closes as confirmed only when the write succeeded;
 * otherwise the form stays open. The export returns true only for a confirmed close.
 */
#include "dialogs_library/mailsetini.h"
#include "framework/dataui/numberspin.h"

#include "dialogs_library/dll_common.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/formkit.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/privatefile.h"
#include "framework/dataui/xibutton.h"
#include "lrv_api/lrv_exports.h"
#include "platform/ini/meminifile.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Tab index 0 maps to section mail1, and 2 to mail3.
QString section(int i) { return QStringLiteral("mail%1").arg(i + 1); }

} // namespace

TLN_Mail_SetForm::TLN_Mail_SetForm()
{
    setObjectName(QStringLiteral("TLN_Mail_SetForm"));
    setWindowTitle(QStringLiteral("Konta E-Mail"));
    resize(426, 251);

    auto* pages = new QTabWidget(this);
    // accountPage fills acc_[i] as it builds the tab, so all three Account entries are set before
    // Load runs.
    for (int i = 0; i < 3; ++i)
        pages->addTab(accountPage(acc_[i]), QStringLiteral("Konto %1").arg(i + 1));

    // Its tooltip shows the ini path once Load has run.
    info_ = new QLabel(QStringLiteral("i"), this);
    auto* ok = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = msg_Button(QStringLiteral("Anuluj"), this);
    connect(ok, &QAbstractButton::clicked, this, [this] {
        if (Save())
            endWithTag(dll_TagConfirmed);
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(info_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pages, 1);
    lay->addLayout(buttons);
}

QWidget* TLN_Mail_SetForm::accountPage(Account& a)
{
    // The page has no parent here; addTab reparents it to the tab widget, which then owns it and
    // its boxes.
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    a.account = new QLineEdit(page);
    a.serverName = new QLineEdit(page);
    a.serverUser = new QLineEdit(page);
    a.serverPassword = new QLineEdit(page);
    a.serverPassword->setEchoMode(QLineEdit::Password);
    a.serverPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    a.fromAdress = new QLineEdit(page);
    a.serverPort = new TWholeSpin(page);
    // The spin box accepts the whole TCP port range.
    a.serverPort->setRange(0, 65535);
    a.smtpAuth = new QCheckBox(QStringLiteral("Wymagana autoryzacja SMTP"), page);
    // Object names match the ini keys used by Load and Save.
    a.account->setObjectName(QStringLiteral("account"));
    a.serverName->setObjectName(QStringLiteral("ServerName"));
    a.serverUser->setObjectName(QStringLiteral("ServerUser"));
    a.serverPassword->setObjectName(QStringLiteral("ServerPassword"));
    a.fromAdress->setObjectName(QStringLiteral("FromAdress"));
    a.serverPort->setObjectName(QStringLiteral("ServerPort"));
    a.smtpAuth->setObjectName(QStringLiteral("SMTPAuthenticationType"));
    form->addRow(QStringLiteral("Nazwa konta"), a.account);
    form->addRow(QStringLiteral("Nazwa serwera"), a.serverName);
    form->addRow(QStringLiteral("Użytkownik "), a.serverUser);
    form->addRow(QStringLiteral("Hasło użytkownika"), a.serverPassword);
    form->addRow(QStringLiteral("Widoczny adres"), a.fromAdress);
    form->addRow(QStringLiteral("Port serwera"), a.serverPort);
    form->addRow(QString(), a.smtpAuth);
    return page;
}

void TLN_Mail_SetForm::Load(const QString& iniFile)
{
    iniFile_ = iniFile;
    info_->setToolTip(iniFile);
    TMemIniFile ini(iniFile_);
    for (int i = 0; i < 3; ++i) {
        const QString s = section(i);
        Account& a = acc_[i];
        a.account->setText(ini.readString(s, QStringLiteral("account"), QString()));
        a.serverName->setText(ini.readString(s, QStringLiteral("ServerName"), QString()));
        a.serverUser->setText(ini.readString(s, QStringLiteral("ServerUser"), QString()));
        a.serverPassword->setText(ini.readString(s, QStringLiteral("ServerPassword"), QString()));
        a.fromAdress->setText(ini.readString(s, QStringLiteral("FromAdress"), QString()));
        // Missing keys give empty texts, port 25 and authentication switched on.
        a.serverPort->setValue(ini.readInteger(s, QStringLiteral("ServerPort"), 25));
        a.smtpAuth->setChecked(ini.readBool(s, QStringLiteral("SMTPAuthenticationType"), true));
    }
    dll_CenterOnScreen(this);
}

bool TLN_Mail_SetForm::Save()
{
    // Writes all three sections, empty accounts included, into an in-memory ini opened on the
    // saved path.
    TMemIniFile ini(iniFile_);
    for (int i = 0; i < 3; ++i) {
        const QString s = section(i);
        const Account& a = acc_[i];
        ini.writeString(s, QStringLiteral("account"), a.account->text());
        ini.writeString(s, QStringLiteral("ServerName"), a.serverName->text());
        ini.writeString(s, QStringLiteral("ServerUser"), a.serverUser->text());
        ini.writeString(s, QStringLiteral("ServerPassword"), a.serverPassword->text());
        ini.writeString(s, QStringLiteral("FromAdress"), a.fromAdress->text());
        ini.writeInteger(s, QStringLiteral("ServerPort"), a.serverPort->value());
        ini.writeBool(s, QStringLiteral("SMTPAuthenticationType"), a.smtpAuth->isChecked());
    }
    // The file holds account passwords: owner only, also before the first write.
    if (!dll_MakePrivate(iniFile_) || !ini.updateFile() || !dll_MakePrivate(iniFile_)) {
        // The condition stops at the first failing step, so a failed first permission change skips
        // the write. Any failure reports the file and the ini error, and returns false so the form
        // stays open.
        dll_WriteFailed(iniFile_, ini.errorString());
        return false;
    }
    return true;
}

LRV_EXPORT bool QDLLMAILSETINI(TDLL_Params p)
{
    return dll_Guard("QDLLMAILSETINI", false, [&] {
        // The first lambda loads the path before the form is shown. The second maps the closing
        // tag to the result, so a cancel gives false, as does dll_Guard's fallback.
        return dll_RunForm<TLN_Mail_SetForm>(
            [&](TLN_Mail_SetForm& f) { f.Load(dll_PCharToStr(p.s[1])); },
            [](TLN_Mail_SetForm&, int tag) { return dll_Confirmed(tag); });
    });
}
