/*
 * A bar-code entry form with a fixed layout: a drawn bar-code picture, an edit and a cancel
 * button. A reader or the user types into the edit. Enter closes with tag 1, and Escape or the
 * button clears the edit and closes with tag 0. The export returns the edit text for a nonzero tag
 * and dll_EmptyText otherwise. The window title defaults to "Kod".
 */
#include "dialogs_library/getbarcode.h"

#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "dialogs_library/xiedit.h"
#include "framework/dataui/xibutton.h"

#include <QLabel>
#include <QPainter>

namespace {

// Entries at even indexes are drawn as bars and odd ones are left as white gaps, with 1 px added
// after each. Drawing starts at x = 3 and stops once x reaches 57, keeping a margin inside the 60
// px width.
QPixmap barcodePicture()
{
    QPixmap pm(60, 40);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const int widths[] = {1, 2, 1, 3, 1, 1, 2, 1, 3, 2, 1, 1, 2, 3, 1, 2, 1};
    int x = 3;
    for (size_t k = 0; k < std::size(widths) && x < 57; ++k) {
        if (k % 2 == 0) p.fillRect(x, 3, widths[k], 34, Qt::black);
        x += widths[k] + 1;
    }
    return pm;
}

} // namespace

TLN_DLL_D_BAR::TLN_DLL_D_BAR()
{
    setObjectName(QStringLiteral("TLN_DLL_D_BAR"));
    msg_ToolWindow(this);
    gradient = new TDllGradient(this);
    dll_SetGradient(gradient, 0);
    Image1 = new QLabel(this);
    Image1->setPixmap(barcodePicture());
    Image1->setGeometry(11, 10, 60, 40);
    Edit1 = new TxiEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(80, 19, 200, 21);
    XiButton1 = msg_Button(QStringLiteral("Anuluj [Esc]"), this);
    XiButton1->resize(100, 25);
    XiButton1->move(180, 58);
    // One handler serves both the button and Escape.
    auto cancel = [this] {
        Edit1->clear();
        endWithTag(0);
    };
    connect(XiButton1, &QAbstractButton::clicked, this, cancel);
    msg_OnKey(this, MsgKey::Escape, cancel);
    // Any nonzero tag makes the export return the typed text.
    msg_OnKey(this, MsgKey::Enter, [this] { endWithTag(1); });
    setFixedSize(291, 93);
}

LRV_EXPORT const char* QDLLdialogGetBarCode(TDLL_Params p)
{
    return dll_Guard("QDLLdialogGetBarCode", dll_EmptyText(), [&] {
        return dll_RunForm<TLN_DLL_D_BAR>(
            [&](TLN_DLL_D_BAR& f) {
                const QString caption = dll_PCharToStr(p.s[0]);
                f.setWindowTitle(caption.isEmpty() ? QStringLiteral("Kod") : caption);
                dll_FormAtCursor(&f);
            },
            [&](TLN_DLL_D_BAR& f, int tag) {
                return tag != 0 ? dll_StrToPChar(f.Edit1->text()) : dll_EmptyText();
            });
    });
}

void TLN_DLL_D_BAR::showEvent(QShowEvent* e)
{
    TDllForm::showEvent(e);
    // Focus is set on every show, so keystrokes from the reader land in the edit.
    Edit1->setFocus();
}
