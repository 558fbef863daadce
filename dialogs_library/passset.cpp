/*
 * Dialog for a new password typed twice, and its DLLpassset export. Both edits mask their input,
 * turn it to upper case and take at most 50 characters. OK accepts only a non-empty, matching pair
 * and keeps it in pass. The export returns that text, or the empty text, and wipes pass before
 * returning.
 */
#include "dialogs_library/passset.h"

#include "dialogs_library/dll_messages.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/xiedit.h"
#include "framework/dataui/xibutton.h"

#include <QLabel>

TLN_DLL_D_PASS_SET::TLN_DLL_D_PASS_SET()
{
    setObjectName(QStringLiteral("TLN_DLL_D_PASS_SET"));
    msg_ToolWindow(this);
    setWindowTitle(QStringLiteral("Nowe Hasło"));
    gradient = new TDllGradient(this);
    dll_SetGradient(gradient, 0);

    Label1 = new QLabel(QStringLiteral("Nowe Hasło"), this);
    Label1->setGeometry(11, 10, 200, 16);
    xiEdit1 = new TxiEdit(this);
    xiEdit1->setObjectName(QStringLiteral("xiEdit1"));
    xiEdit1->setGeometry(11, 28, 217, 21);
    Label2 = new QLabel(QStringLiteral("Jeszcze raz nowe Hasło"), this);
    Label2->setGeometry(11, 56, 200, 16);
    xiEdit2 = new TxiEdit(this);
    xiEdit2->setObjectName(QStringLiteral("xiEdit2"));
    xiEdit2->setGeometry(11, 74, 217, 21);
    // At most 50 characters: a longer password could not be typed at login.
    for (TxiEdit* e : {xiEdit1, xiEdit2}) {
        e->setMaxLength(50);
        msg_PasswordMask(e);
        msg_UpperCase(e);
    }

    XiButton1 = msg_Button(QStringLiteral("OK"), this);
    XiButton2 = msg_Button(QStringLiteral("Zrezygnuj"), this);
    XiButton1->move(73, 108);
    XiButton2->move(153, 108);
    connect(XiButton1, &QAbstractButton::clicked, this, &TLN_DLL_D_PASS_SET::okClick);
    connect(XiButton2, &QAbstractButton::clicked, this, [this] {
        msg_Wipe(pass);
        endWithTag(0);
    });
    setFixedSize(239, 145);
}

void TLN_DLL_D_PASS_SET::okClick()
{
    // An empty first entry leaves the form open and shows no message.
    if (xiEdit1->text().isEmpty()) return;
    // The comparison ignores case. On a mismatch both edits are cleared and focus returns to the
    // first one, so no part of the entry is kept.
    if (xiEdit1->text().toUpper() != xiEdit2->text().toUpper()) {
        dll_Message(2, QStringLiteral("Hasła nie są takie same  "));
        xiEdit1->clear();
        xiEdit2->clear();
        xiEdit1->setFocus();
        return;
    }
    pass = xiEdit1->text();
    endWithTag(dll_TagConfirmed);
}

LRV_EXPORT const char* DLLpassset()
{
    return dll_Guard("DLLpassset", dll_EmptyText(), [&] {
        return dll_RunForm<TLN_DLL_D_PASS_SET>(
            [&](TLN_DLL_D_PASS_SET& f) { dll_FormAtCursor(&f); },
            [&](TLN_DLL_D_PASS_SET& f, int tag) {
                // The result is taken before pass is wiped. A cancelled form yields
                // dll_EmptyText().
                const char* result = dll_Confirmed(tag) ? dll_StrToPChar(f.pass) : dll_EmptyText();
                msg_Wipe(f.pass);
                return result;
            });
    });
}

void TLN_DLL_D_PASS_SET::showEvent(QShowEvent* e)
{
    TDllForm::showEvent(e);
    // Focus is set after the base showEvent, so the first edit holds it when the form appears.
    xiEdit1->setFocus();
}
