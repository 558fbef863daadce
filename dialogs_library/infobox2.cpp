/*
 * Shows an HTML message box with an OK button and, on request, an Anuluj button, then returns the
 * tag of the button that closed it. The constructor builds the tool window, the icon list, the
 * label and both buttons at a fixed default size. build() then sets the caption and an optional
 * background, fills the label, grows the box around the label and places the buttons against the
 * final size. The export reads the text, caption, kind and colour from the parameter slots, runs
 * the form and returns the tag unchanged: 0 for OK and 1 for Anuluj.
 */
#include "dialogs_library/infobox2.h"

#include "dialogs_library/formkit.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"

#include <QLabel>
#include <QStyle>

namespace {

// These defaults leave 30 pixels across and 60 down around the label, so 240 = 210 + 30 and 101 =
// 41 + 60; build() uses the same margins when the label outgrows them.
constexpr int kClientWidth = 240;   // as designed: room for a label 210 wide
constexpr int kClientHeight = 101;  // and 41 high

// The box's own pictures for the markers imgx0 … imgx9.
richtext::IconList boxIcons(const QStyle* style)
{
    // The position in this array is the marker number, so imgx0 shows entry 0 and imgx9 shows
    // entry 9; reordering the array changes which picture each marker shows.
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxCritical, QStyle::SP_DialogApplyButton, QStyle::SP_DialogCancelButton,
        QStyle::SP_ArrowRight, QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_DialogHelpButton,
    };
    richtext::IconList list;
    // Each standard icon is scaled to a 16 by 16 pixmap, one per array entry, so the list always
    // holds ten pictures.
    for (QStyle::StandardPixmap sp : icons) list.append(style->standardIcon(sp).pixmap(16, 16));
    return list;
}

} // namespace

TLN_DLL_D_InfoBox::TLN_DLL_D_InfoBox()
{
    setObjectName(QStringLiteral("TLN_DLL_D_InfoBox"));
    msg_ToolWindow(this);
    // The list is filled here because build() passes it with the HTML to msg_SetHtml.
    ImageList1 = boxIcons(style());
    HTMLabel1 = msg_HtmlLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->move(12, 12);
    XiButton1 = msg_Button(QStringLiteral("OK"), this);
    XiButton2 = msg_Button(QStringLiteral("Anuluj"), this);
    // Clicking OK ends with tag 0 and clicking Anuluj ends with tag 1; the export returns these
    // tags as they are.
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { endWithTag(1); });
    msg_OnKey(this, MsgKey::Enter, [this] { endWithTag(1); });
    msg_OnKey(this, MsgKey::Escape, [this] { endWithTag(0); });
    setFixedSize(kClientWidth, kClientHeight);
}

void TLN_DLL_D_InfoBox::build(const QString& text, const QString& caption, int kind, int32_t color)
{
    setWindowTitle(caption);
    if (color != 0) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, richtext::fromBgr(uint32_t(color)));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    msg_SetHtml(HTMLabel1, richtext::iconMarkersToTags(text), ImageList1);

    // The box grows with the label; the buttons stay 44 pixels above its bottom.
    int w = kClientWidth, h = kClientHeight;
    // Example: a label 300 wide and 30 high gives w = 330 and h = 101, and the buttons then sit at
    // y = 101 - 44 = 57.
    if (HTMLabel1->width() > 210) w = HTMLabel1->width() + 30;
    if (HTMLabel1->height() > 41) h = HTMLabel1->height() + 60;
    setFixedSize(w, h);
    const bool withCancel = kind == 1;
    XiButton2->setVisible(withCancel);
    const int top = h - 44;
    if (withCancel) {
        // OK starts 80 pixels left of centre and Anuluj 5 right of it; with w = 240 that puts OK
        // at x 40 and Anuluj at x 125.
        XiButton1->move(w / 2 - 80, top);
        XiButton2->move(w / 2 + 5, top);
    } else {
        // With no Anuluj button, OK is centred on its own width.
        XiButton1->move((w - XiButton1->width()) / 2, top);
    }
    // Centring runs last so that it uses the grown size.
    dll_CenterOnScreen(this);
}

LRV_EXPORT int32_t QDLLd_infobox2(TDLL_Params p)
{
    // Slots: s[0] is the text, s[1] the caption, i[0] the kind and c[0] the colour; dll_Guard gets
    // the export name and 0 as its fallback.
    return dll_Guard("QDLLd_infobox2", int32_t(0), [&] {
        return dll_RunForm<TLN_DLL_D_InfoBox>(
            [&](TLN_DLL_D_InfoBox& f) {
                f.build(dll_PCharToStr(p.s[0]), dll_PCharToStr(p.s[1]), int(p.i[0]), p.c[0]);
            },
            [&](TLN_DLL_D_InfoBox&, int tag) { return int32_t(tag); });
    });
}
