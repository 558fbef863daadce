/*
 * A password entry form. The edit accepts up to 50 characters, with mask and upper-case helpers
 * applied. build sets the initial text, the caption (or "?"), the HTML prompt, the layout and the
 * centring. The export returns the text for a nonzero tag and runs msg_Wipe on its local copy.
 */
#include "dialogs_library/getpass.h"

#include "dialogs_library/formkit.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/xiedit.h"
#include "framework/dataui/xibutton.h"

#include <QLabel>

TLN_DLL_D_GPASS::TLN_DLL_D_GPASS()
{
    setObjectName(QStringLiteral("TLN_DLL_D_GPASS"));
    msg_ToolWindow(this);
    auto* gradient = new TDllGradient(this);
    dll_SetGradient(gradient, 0);
    HTMLabel1 = msg_HtmlLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    Edit1 = new TxiEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    msg_PasswordMask(Edit1);
    msg_UpperCase(Edit1);
    XiButton1 = msg_Button(QStringLiteral("OK"), this);
    XiButton2 = msg_Button(QStringLiteral("Anuluj"), this);
    msg_EntryKeys(this, Edit1, XiButton1, XiButton2);
}

void TLN_DLL_D_GPASS::build(const QString& initial, const QString& caption, const QString& prompt)
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("?") : caption);
    Edit1->setText(initial);
    msg_SetHtml(HTMLabel1, prompt);
    // The edit width passed to the layout is 217.
    msg_LayOutEntry(this, HTMLabel1, Edit1, XiButton1, XiButton2, 217);
    dll_CenterOnScreen(this);
}

void TLN_DLL_D_GPASS::showEvent(QShowEvent* e)
{
    TDllForm::showEvent(e);
    // Focus is set only on the first show.
    if (!activated_) {
        activated_ = true;
        Edit1->setFocus();
    }
}

LRV_EXPORT const char* QDLLdialogGetPass(TDLL_Params p)
{
    return dll_Guard("QDLLdialogGetPass", dll_EmptyText(), [&] {
        return dll_RunForm<TLN_DLL_D_GPASS>(
            [&](TLN_DLL_D_GPASS& f) {
                // p.s[0] is the initial text, p.s[1] the caption and p.s[5] the prompt.
                f.build(dll_PCharToStr(p.s[0]), dll_PCharToStr(p.s[1]), dll_PCharToStr(p.s[5]));
            },
            [&](TLN_DLL_D_GPASS& f, int tag) {
                QString typed = f.Edit1->text();
                const char* result = tag != 0 ? dll_StrToPChar(typed) : dll_EmptyText();
                // msg_Wipe runs on the local copy after it has been converted, so result is
                // already built.
                msg_Wipe(typed);
                return result;
            });
    });
}
