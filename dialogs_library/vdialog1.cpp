/*
 * Shows a message or a yes/no question. QDLLdialog1 reads the kind, the HTML message and the
 * caption from its record. build picks a colour scheme, an icon and the buttons from the kind,
 * grows the form to fit the label and places it. Tak, Enter, Nie and Escape all end the form with
 * a tag, and the export returns 1 only for tag 1.
 */
#include "dialogs_library/vdialog1.h"

#include "dialogs_library/formkit.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"

#include <QLabel>
#include <QStyle>

namespace {

// The base client size, used while the label fits within 210 by 41.
constexpr int kClientWidth = 300;   // as designed: room for a label 210 wide
constexpr int kClientHeight = 101;  // and 41 high

} // namespace

TLN_DLL_D_D1::TLN_DLL_D_D1()
{
    setObjectName(QStringLiteral("TLN_DLL_D_D1"));
    msg_ToolWindow(this);
    gradient = new TDllGradient(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 12, 32, 32);
    HTMLabel1 = msg_HtmlLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->move(64, 12);
    XiButton1 = msg_Button(QStringLiteral("Tak"), this);
    XiButton2 = msg_Button(QStringLiteral("Nie"), this);
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { endWithTag(1); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    msg_OnKey(this, MsgKey::Enter, [this] { endWithTag(1); });
    msg_OnKey(this, MsgKey::Escape, [this] { endWithTag(0); });
    setFixedSize(kClientWidth, kClientHeight);
}

void TLN_DLL_D_D1::build(int kind, const QString& message, const QString& caption)
{
    struct Kind {
        int scheme;
        QStyle::StandardPixmap icon;
        bool question;
    };
    static const Kind kinds[] = {
        {0, QStyle::SP_MessageBoxQuestion, true},
        {1, QStyle::SP_MessageBoxQuestion, true},
        {0, QStyle::SP_MessageBoxWarning, false},
        {2, QStyle::SP_MessageBoxInformation, false},
        {1, QStyle::SP_MessageBoxCritical, false},
    };
    // A kind outside 0 to 4 falls back to kind 0.
    const Kind& k = kinds[kind >= 0 && kind < int(std::size(kinds)) ? kind : 0];
    dll_SetGradient(gradient, k.scheme);
    Image1->setPixmap(style()->standardIcon(k.icon).pixmap(32, 32));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("?") : caption);
    msg_SetHtml(HTMLabel1, message);

    // The form grows with the label; the buttons stay 34 pixels above its bottom.
    int w = kClientWidth, h = kClientHeight;
    // The form keeps 90 pixels beside the label and 60 below it: a label 300 by 60 gives a form
    // 390 by 120, with the buttons at y 86.
    if (HTMLabel1->width() > 210) w = HTMLabel1->width() + 90;
    if (HTMLabel1->height() > 41) h = HTMLabel1->height() + 60;
    setFixedSize(w, h);
    const int top = h - 34;
    if (k.question) {
        XiButton1->setText(QStringLiteral("Tak"));
        // Each button is about 75 wide, so the pair sits about evenly around the middle.
        XiButton1->move(w / 2 - 80, top);
        XiButton2->move(w / 2 + 5, top);
    } else {
        XiButton1->setText(QStringLiteral("OK"));
        XiButton2->hide();
        // Only kind 2 widens its OK button to 220; the others keep their width.
        if (kind == 2) XiButton1->resize(220, 25);
        XiButton1->move((w - XiButton1->width()) / 2, top);
    }

    // A question opens at the cursor; a message is centred on the screen and the cursor is moved
    // onto its OK button.
    if (k.question) {
        dll_FormAtCursor(this);
    } else {
        dll_CenterOnScreen(this);
        const QRect b = XiButton1->geometry();
        dll_CursorToForm(this, b.center().x(), b.center().y());
    }
}

LRV_EXPORT int32_t QDLLdialog1(TDLL_Params p)
{
    return dll_Guard("QDLLdialog1", int32_t(0), [&] {
        return dll_RunForm<TLN_DLL_D_D1>(
            [&](TLN_DLL_D_D1& f) { f.build(int(p.i[0]), dll_PCharToStr(p.s[0]), dll_PCharToStr(p.s[1])); },
            [&](TLN_DLL_D_D1&, int tag) { return int32_t(tag == 1 ? 1 : 0); });
    });
}
