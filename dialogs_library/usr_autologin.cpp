/*
 * Shows a form where the user types the auto-login password: a header with the current auto-login
 * state, a fixed note, and a masked password box. Build must run before the form is shown; from
 * the settings file it reports only whether the value is non-blank, using an eight-"#"
 * placeholder. OK copies the typed text into outpass and clears the box; Anuluj only clears it.
 * QDLLUSER_AUTOLSET sets *confirmed only after a confirmed close and returns outpass as a C string
 * after wiping the QString.
 */
#include "dialogs_library/usr_autologin.h"

#include "dialogs_library/msg_kit.h"
#include "dialogs_library/xiedit.h"
#include "framework/dataui/xibutton.h"
#include "lrv_api/lrv_exports.h"
#include "platform/ini/meminifile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// HTML note shown in Label_note; <br> tags break its lines.
const QString kNote = QStringLiteral(
    "Załącz funkcję autologowania i wpisz swoje hasło<br>a program po ueuchomieniu nie będzie Cię o nie "
    "pytał.<br>Autologowanie stosuj tylko jeżeli jesteś jedynym<br> użytkownikiem <b>tego</b> "
    "komputera.<br><br><b>Ustawienie dotyczy tylko tej kopii programu !");

} // namespace

TLN_DLL_USR_SETAUTOLOGIN::TLN_DLL_USR_SETAUTOLOGIN()
{
    setObjectName(QStringLiteral("TLN_DLL_USR_SETAUTOLOGIN"));
    setWindowTitle(QStringLiteral("Hasło autologowania"));
    Label_head = msg_HtmlLabel(this);
    Label_head->setObjectName(QStringLiteral("Label_head"));
    // A plain "P" label whose tooltip, set in Build, is the settings file path.
    Label_p = new QLabel(QStringLiteral("P"), this);
    Label_p->setObjectName(QStringLiteral("Label_p"));
    Label_note = msg_HtmlLabel(this);
    Label_note->setObjectName(QStringLiteral("Label_note"));
    msg_SetHtml(Label_note, kNote);
    Edit_pass = new TxiEdit(this);
    Edit_pass->setObjectName(QStringLiteral("Edit_pass"));
    msg_PasswordMask(Edit_pass);
    XiButton_ok = msg_Button(QStringLiteral("OK"), this);
    XiButton_anuluj = msg_Button(QStringLiteral("Anuluj"), this);

    auto* head = new QHBoxLayout;
    head->addWidget(Label_head, 1);
    head->addWidget(Label_p);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(XiButton_ok);
    bottom->addWidget(XiButton_anuluj);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addWidget(Label_note);
    lay->addWidget(Edit_pass);
    lay->addLayout(bottom);

    connect(XiButton_ok, &QAbstractButton::clicked, this, [this] {
        // The password is copied out before the edit is cleared, so the box holds no copy once the
        // form closes.
        outpass = Edit_pass->text();
        Edit_pass->clear();
        endWithTag(dll_TagConfirmed);
    });
    connect(XiButton_anuluj, &QAbstractButton::clicked, this, [this] {
        Edit_pass->clear();
        endWithTag(0);
    });
}

void TLN_DLL_USR_SETAUTOLOGIN::Build(bool autoLogin, const QString& iniPath)
{
    Label_p->setToolTip(iniPath);
    msg_SetHtml(Label_head, autoLogin ? QStringLiteral("<b>Autologowanie Załączone</b>")
                                      : QStringLiteral("<b>Autologowanie Wyłączone</b>"));
    // Whatever the value holds, only its presence is shown.
    if (!iniPath.isEmpty()) {
        TMemIniFile ini(iniPath);
        // A value made only of whitespace counts as not stored. With an empty path secretStored
        // keeps its previous value.
        secretStored = !ini.readString(QStringLiteral("spec_sys_set"), QStringLiteral("dxsk")).trimmed().isEmpty();
    }
    // Eight "#" show that a secret exists without showing its length; the placeholder disappears
    // as soon as the user types.
    Edit_pass->setPlaceholderText(secretStored ? QStringLiteral("########") : QString());
}

void TLN_DLL_USR_SETAUTOLOGIN::showEvent(QShowEvent* e)
{
    TDllForm::showEvent(e);
    // Focus is set after the base show handling, so the password box is ready for typing when the
    // form appears.
    Edit_pass->setFocus();
}

LRV_EXPORT const char* QDLLUSER_AUTOLSET(bool autoLogin, const char* iniPath, bool* confirmed)
{
    // *confirmed is reset before anything runs, so a cancel or a failure inside the guard leaves
    // it false.
    if (confirmed)
        *confirmed = false;
    return dll_Guard("QDLLUSER_AUTOLSET", dll_EmptyText(), [&] {
        return dll_RunForm<TLN_DLL_USR_SETAUTOLOGIN>(
            [&](TLN_DLL_USR_SETAUTOLOGIN& f) { f.Build(autoLogin, dll_PCharToStr(iniPath)); },
            [&](TLN_DLL_USR_SETAUTOLOGIN& f, int tag) {
                // Cancel returns empty text, and outpass is never converted.
                if (!dll_Confirmed(tag))
                    return dll_EmptyText();
                if (confirmed)
                    *confirmed = true;
                const char* out = dll_StrToPChar(f.outpass);
                msg_Wipe(f.outpass);
                return out;
            });
    });
}
