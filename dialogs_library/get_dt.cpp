/*
 * A single date or date-time picker built around one TDateHalf. Build sets the label, whether the
 * time part is shown and the starting value. chosen reads the value back in the form Build
 * selected. The "Rok" button opens the year view in-process and moves the value to the start of
 * the picked day. The export seeds the result before the form runs, so a cancelled dialog still
 * reports the starting value.
 */
#include "dialogs_library/get_dt.h"

#include "dialogs_library/date_half.h"
#include "dialogs_library/get_year.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TLN_DLL_D_DTF1::TLN_DLL_D_DTF1()
{
    setObjectName(QStringLiteral("TLN_DLL_D_DTF1"));
    setWindowFlag(Qt::Tool);
    resize(298, 359);
    gradient = new TDllGradient(this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    half = new TDateHalf(TDateHalf::fromNames, false, no_change, this);

    auto* ok = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = msg_Button(QStringLiteral("Anuluj"), this);
    auto* year = msg_Button(QStringLiteral("Rok "), this);
    m_zero = msg_Button(QStringLiteral("x"), this);
    connect(ok, &QAbstractButton::clicked, this, [this] {
        // commitYear runs before the tag is set, the same order pickInYearView follows before it
        // reads year().
        half->commitYear();
        endWithTag(dll_TagConfirmed);
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    connect(year, &QAbstractButton::clicked, this, &TLN_DLL_D_DTF1::pickInYearView);
    // Zeroes only the time of day. The button is hidden by Build when there is no time part.
    connect(m_zero, &QAbstractButton::clicked, this, [this] { half->setTime(0, 0, 0); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(year);
    buttons->addWidget(m_zero);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(half, 1);
    lay->addLayout(buttons);
}

void TLN_DLL_D_DTF1::Build(const QString& label, bool withTime, double start)
{
    with_time = withTime;
    Label1->setText(label);
    half->setTimeVisible(withTime);
    m_zero->setVisible(withTime);
    // Only the height changes when the time part is hidden; the width stays as it is.
    if (!withTime)
        resize(width(), 360);
    half->setValue(start);
}

// with_time, set by Build, decides which form of the value half returns.
double TLN_DLL_D_DTF1::chosen() const { return half->value(with_time); }

void TLN_DLL_D_DTF1::pickInYearView()
{
    QDate start, end;
    half->commitYear();
    // The year view runs in single-day mode, so end is ignored. On cancel the value is left
    // unchanged.
    if (pickInYear(half->year(), false, start, end))
        half->setValue(datelogic::dayStart(start));
}

LRV_EXPORT void QDLLdialog_get_dt(TDLL_DTR* result, TDLL_Params p)
{
    dll_GuardVoid("QDLLdialog_get_dt", [&] {
        // A p.d[4] of 0 means no start was given, and the current date-time is used. A real start
        // of exactly 0 therefore cannot be passed in.
        const double start = p.d[4] != 0 ? p.d[4] : datelogic::currentDateTime();
        result->startdt = start;
        dll_RunForm<TLN_DLL_D_DTF1>(
            [&](TLN_DLL_D_DTF1& f) {
                dll_SetGradient(f.gradient, 8);
                f.Build(dll_PCharToStr(p.s[0]), p.b[0], start);
                dll_FormAtCursor(&f);
            },
            [&](TLN_DLL_D_DTF1& f, int tag) {
                // On cancel abort is true and startdt keeps the seed written above. The fallback
                // lambda also sets abort when the guard fails.
                result->abort = !dll_Confirmed(tag);
                if (!result->abort)
                    result->startdt = f.chosen();
                return 0;
            });
    }, [&] { result->abort = true; });
}
