/*
 * A text entry form. build sets the caption, an optional gradient style, a length limit, the
 * initial text and an edit width based on that limit, then places the form at the cursor. An event
 * filter on the edit can refuse single symbol keys with a beep. The export clamps the length to 0
 * to 32767 and returns the text for a nonzero tag.
 */
#include "dialogs_library/gettext.h"

#include "dialogs_library/dll_common.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/xiedit.h"
#include "framework/dataui/xibutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

TLN_DLL_D_GT::TLN_DLL_D_GT()
{
    setObjectName(QStringLiteral("TLN_DLL_D_GT"));
    msg_ToolWindow(this);
    gradient = new TDllGradient(this);
    HTMLabel1 = msg_HtmlLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    Edit1 = new TxiEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    XiButton1 = msg_Button(QStringLiteral("OK"), this);
    XiButton2 = msg_Button(QStringLiteral("Anuluj"), this);
    msg_EntryKeys(this, Edit1, XiButton1, XiButton2);
}

void TLN_DLL_D_GT::build(const QString& initial, const QString& caption, const QString& prompt, int styl,
                         int maxLength, bool refuseSymbols)
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("?") : caption);
    // Only styl 0 and 1 apply a gradient. Any other value leaves the gradient unset and the button
    // text as constructed.
    if (styl == 0 || styl == 1) {
        dll_SetGradient(gradient, styl);
        XiButton1->setText(QStringLiteral("OK"));
    }
    refuseSymbols_ = refuseSymbols;
    // A maxLength of 0 or less leaves the edit's existing limit in place.
    if (maxLength > 0) Edit1->setMaxLength(maxLength);
    Edit1->setText(initial);
    // A limit of 30 or less gives 217, 31 to 50 gives 300 and anything larger gives 553. For
    // example, 40 gives 300, and 0 gives 217.
    const int editWidth = maxLength <= 30 ? 217 : maxLength <= 50 ? 300 : 553;
    msg_SetHtml(HTMLabel1, prompt);
    msg_LayOutEntry(this, HTMLabel1, Edit1, XiButton1, XiButton2, editWidth);
    dll_FormAtCursor(this);
}

bool TLN_DLL_D_GT::eventFilter(QObject* watched, QEvent* ev)
{
    // The filter acts only on key presses in Edit1 when refuseSymbols was set.
    if (watched == Edit1 && refuseSymbols_ && ev->type() == QEvent::KeyPress) {
        static const QString symbols = QStringLiteral(".,/\\@#$%()[]<>?*\"^{}-:;");
        const QString t = static_cast<QKeyEvent*>(ev)->text();
        // A key whose text is a single listed symbol is swallowed with a beep; returning true
        // stops the edit from receiving it.
        if (t.size() == 1 && symbols.contains(t.front())) {
            QApplication::beep();
            return true;
        }
    }
    return TDllForm::eventFilter(watched, ev);
}

LRV_EXPORT const char* QDLLdialogGetText(TDLL_Params p)
{
    return dll_Guard("QDLLdialogGetText", dll_EmptyText(), [&] {
        return dll_RunForm<TLN_DLL_D_GT>(
            [&](TLN_DLL_D_GT& f) {
                // p.i[1] is clamped to 0 to 32767 before narrowing to int, so out-of-range values
                // cannot wrap.
                f.build(dll_PCharToStr(p.s[0]), dll_PCharToStr(p.s[1]), dll_PCharToStr(p.s[5]), int(p.i[0]),
                        int(std::clamp<int64_t>(int64_t(p.i[1]), 0, 32767)), p.b[0]);
            },
            [&](TLN_DLL_D_GT& f, int tag) {
                return tag != 0 ? dll_StrToPChar(f.Edit1->text()) : dll_EmptyText();
            });
    });
}

void TLN_DLL_D_GT::showEvent(QShowEvent* e)
{
    TDllForm::showEvent(e);
    Edit1->setFocus();
}
