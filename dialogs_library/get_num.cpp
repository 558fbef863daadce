/*
 * A number-entry form built on TMultiEdit. Build sets the caption, the HTML prompt, the limits and
 * either integer or float mode with its start value. OK closes only while the edit reports no
 * num_error. The export fills result only on confirmation and sets ok to false when the guard
 * fails.
 */
#include "dialogs_library/get_num.h"

#include "dialogs_library/calc_form.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/richtext/richtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TLN_DLL_D_GetNum::TLN_DLL_D_GetNum()
{
    setObjectName(QStringLiteral("TLN_DLL_D_GetNum"));
    setWindowFlag(Qt::Tool);
    // The gradient on a black frame.
    setStyleSheet(QStringLiteral("TLN_DLL_D_GetNum { background: black; }"));
    gradient = new TDllGradient(this);
    prompt = msg_HtmlLabel(this);
    MultiEdit1 = new TMultiEdit(this);
    MultiEdit1->setObjectName(QStringLiteral("MultiEdit1"));
    MultiEdit1->setMinimumWidth(200);

    auto* ok = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = msg_Button(QStringLiteral("Anuluj"), this);
    connect(ok, &QAbstractButton::clicked, this, [this] {
        // A value outside the limits (or no number) is not taken.
        if (!MultiEdit1->num_error)
            endWithTag(dll_TagConfirmed);
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(prompt);
    lay->addWidget(MultiEdit1);
    lay->addLayout(buttons);
}

void TLN_DLL_D_GetNum::Build(const QString& caption, const QString& promptHtml, bool decimal, int64_t startInt,
                             double startFloat, int64_t minimum, int64_t maximum)
{
    setWindowTitle(caption);
    msg_SetHtml(prompt, promptHtml);
    // The limits are stored as doubles, so int64 values with a magnitude above 2^53 lose
    // precision.
    MultiEdit1->MeMin = double(minimum);
    MultiEdit1->MeMax = double(maximum);
    // decimal selects float mode with startFloat. Otherwise the edit is in integer mode, starting
    // from calc_IntStart(startInt).
    if (decimal) {
        MultiEdit1->setMeMode(meFloat);
        MultiEdit1->setVFloat(startFloat);
    } else {
        MultiEdit1->setMeMode(meInteger);
        MultiEdit1->setVInt(calc_IntStart(startInt));
    }
}

LRV_EXPORT void QDLLdialogGetNum(TDLL_NumResult* result, TDLL_Params p)
{
    dll_GuardVoid("QDLLdialogGetNum", [&] {
        dll_RunForm<TLN_DLL_D_GetNum>(
            [&](TLN_DLL_D_GetNum& f) {
                dll_SetGradient(f.gradient, 0);
                // The export passes p.i[1] as the minimum and p.i[2] as the maximum.
                f.Build(dll_PCharToStr(p.s[0]), dll_PCharToStr(p.s[1]), p.b[0], p.i[0], p.d[0], p.i[1], p.i[2]);
                dll_FormAtCursor(&f);
            },
            [&](TLN_DLL_D_GetNum& f, int tag) {
                result->ok = dll_Confirmed(tag);
                if (result->ok) {
                    // Both representations are copied whichever mode was used, so the caller reads
                    // the one that matches its decimal flag.
                    result->value = f.MultiEdit1->vInt();
                    result->fvalue = f.MultiEdit1->vFloat();
                }
                return 0;
            });
    }, [&] { result->ok = false; });
}
