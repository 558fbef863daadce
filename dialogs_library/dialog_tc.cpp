/*
 * Lets the user enter a duration as days, hours and minutes in three spin boxes. Build shows the
 * prompt and splits a number of seconds into the boxes, duration() reads them back, and the export
 * QDLLdialogTC opens the form at the cursor and returns the boxes' duration converted back to
 * seconds, whichever way the dialog is closed.
 */
#include "dialogs_library/dialog_tc.h"
#include "framework/dataui/numberspin.h"

#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"
#include "platform/richtext/richtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

TLN_DLL_D_TIMEC1::TLN_DLL_D_TIMEC1()
{
    setObjectName(QStringLiteral("TLN_DLL_D_TIMEC1"));
    setWindowFlag(Qt::Tool);
    gradient = new TDllGradient(this);

    prompt = msg_HtmlLabel(this);
    // Each box starts at zero; days go up to 99999, hours and minutes to 9999, so values above 23
    // hours or 59 minutes can be typed.
    auto spin = [this](const char* name, int max) {
        auto* s = new TWholeSpin(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, max);
        return s;
    };
    SpinEdit1 = spin("SpinEdit1", 99999);
    SpinEdit2 = spin("SpinEdit2", 9999);
    SpinEdit3 = spin("SpinEdit3", 9999);
    auto* ok = msg_Button(QStringLiteral("OK"), this);
    // The "x" button only resets all three boxes to zero and does not close the dialog.
    auto* zero = msg_Button(QStringLiteral("x"), this);
    connect(ok, &QAbstractButton::clicked, this, [this] { endWithTag(dll_TagConfirmed); });
    connect(zero, &QAbstractButton::clicked, this, [this] {
        SpinEdit1->setValue(0);
        SpinEdit2->setValue(0);
        SpinEdit3->setValue(0);
    });

    auto* spins = new QHBoxLayout;
    spins->addWidget(SpinEdit1);
    spins->addWidget(SpinEdit2);
    spins->addWidget(SpinEdit3);
    spins->addWidget(zero);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(prompt);
    // The spaces in the label line its three words up over the three boxes.
    lay->addWidget(new QLabel(QStringLiteral("Dni                  Godzin           Minut"), this));
    lay->addLayout(spins);
    lay->addWidget(ok, 0, Qt::AlignRight);
}

void TLN_DLL_D_TIMEC1::Build(const QString& caption, const QString& promptHtml, int64_t seconds)
{
    setWindowTitle(caption);
    msg_SetHtml(prompt, promptHtml);
    const datelogic::Duration d = datelogic::splitDuration(seconds);
    // Days are clamped to the box's maximum while still 64-bit, so a huge seconds value cannot
    // overflow the int given to setValue.
    SpinEdit1->setValue(int(std::min<int64_t>(d.days, SpinEdit1->maximum())));
    SpinEdit2->setValue(int(d.hours));
    SpinEdit3->setValue(int(d.minutes));
}

datelogic::Duration TLN_DLL_D_TIMEC1::duration() const
{
    // The result is built from what the boxes hold now, not from the seconds given to Build.
    return {SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value()};
}

LRV_EXPORT int32_t QDLLdialogTC(TDLL_Params p)
{
    return dll_Guard("QDLLdialogTC", int32_t(0), [&] {
        return dll_RunForm<TLN_DLL_D_TIMEC1>(
            [&](TLN_DLL_D_TIMEC1& f) {
                dll_SetGradient(f.gradient, 0);
                f.Build(dll_PCharToStr(p.s[0]), dll_PCharToStr(p.s[1]), p.i[0]);
                dll_FormAtCursor(&f);
            },
            // However the dialog closes, the spins are the result.
            [&](TLN_DLL_D_TIMEC1& f, int) { return datelogic::durationSeconds(f.duration()); });
    });
}
