/*
 * A range picker with two TDateHalf controls, from and to. Build sets the title, whether the time
 * parts are shown and both values. The "Zmiany" menu gets one action per entry of
 * datelogic::shiftPresets, and each action sets both ends from the from-date. The year view sets a
 * whole-day range. The export seeds startdt and stopdt from p.d[4] and p.d[5], so a cancelled
 * dialog reports the values it was given.
 */
#include "dialogs_library/get_dtz.h"

#include "dialogs_library/date_half.h"
#include "dialogs_library/get_year.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

TLN_DLL_D_DTF2::TLN_DLL_D_DTF2()
{
    setObjectName(QStringLiteral("TLN_DLL_D_DTF2"));
    setWindowFlag(Qt::Tool);
    resize(599, 365);
    gradient = new TDllGradient(this);

    from = new TDateHalf(TDateHalf::fromNames, false, no_change, this);
    to = new TDateHalf(TDateHalf::toNames, true, no_change, this);

    auto* ok = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = msg_Button(QStringLiteral("Anuluj"), this);
    auto* year = msg_Button(QStringLiteral("Rok "), this);
    m_shifts = msg_Button(QStringLiteral("Zmiany"), this);
    connect(ok, &QAbstractButton::clicked, this, [this] {
        from->commitYear();
        to->commitYear();
        endWithTag(dll_TagConfirmed);
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    connect(year, &QAbstractButton::clicked, this, &TLN_DLL_D_DTF2::pickInYearView);

    shiftMenu = new QMenu(this);
    shiftMenu->setObjectName(QStringLiteral("shiftMenu"));
    // n is captured by value, so each action calls applyShift with its own preset index.
    for (int n = 0; n < int(datelogic::shiftPresets.size()); ++n) {
        QAction* a = shiftMenu->addAction(QString::fromUtf8(datelogic::shiftPresets[n].caption));
        connect(a, &QAction::triggered, this, [this, n] { applyShift(n); });
    }
    connect(m_shifts, &QAbstractButton::clicked, this, [this] { Vsys->mySystem.GoPopup(shiftMenu); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("od"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("do"), this), 0, 1);
    grid->addWidget(from, 1, 0);
    grid->addWidget(to, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(year);
    buttons->addWidget(m_shifts);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

void TLN_DLL_D_DTF2::Build(const QString& title, bool withTime, double fromDt, double toDt)
{
    with_time = withTime;
    setWindowTitle(title);
    from->setTimeVisible(withTime);
    to->setTimeVisible(withTime);
    // The shift presets are offered only when the time part is shown.
    m_shifts->setVisible(withTime);
    // no_change is set before and cleared after both setValue calls, so neither half reacts while
    // the pair is half-updated. User edits afterwards are handled normally again.
    no_change = true;
    from->setValue(fromDt);
    to->setValue(toDt);
    no_change = false;
}

double TLN_DLL_D_DTF2::chosenFrom() const { return from->value(with_time); }
double TLN_DLL_D_DTF2::chosenTo() const { return to->value(with_time); }

void TLN_DLL_D_DTF2::applyShift(int n)
{
    // Indexes outside shiftPresets are ignored, and both values stay as they were.
    if (n < 0 || n >= int(datelogic::shiftPresets.size()))
        return;
    // The range is computed from the from-date alone, so the current to value is replaced
    // entirely.
    const datelogic::DayTimeRange r = datelogic::applyShift(from->date(), datelogic::shiftPresets[n]);
    no_change = true;
    from->setValue(r.from);
    to->setValue(r.to);
    no_change = false;
}

void TLN_DLL_D_DTF2::pickInYearView()
{
    QDate start, end;
    from->commitYear();
    // Cancel leaves both ends unchanged. For example, a selection of the 3rd to the 5th gives from
    // at the 3rd's day start and to at the 5th's day end.
    if (!pickInYear(from->year(), true, start, end))
        return;
    no_change = true;
    from->setValue(datelogic::dayStart(start));
    to->setValue(datelogic::dayEnd(end));
    no_change = false;
}

LRV_EXPORT void QDLLdialog_get_dtz(TDLL_DTR* result, TDLL_Params p)
{
    dll_GuardVoid("QDLLdialog_get_dtz", [&] {
        // The seed values stay in result if the user cancels.
        result->startdt = p.d[4];
        result->stopdt = p.d[5];
        dll_RunForm<TLN_DLL_D_DTF2>(
            [&](TLN_DLL_D_DTF2& f) {
                dll_SetGradient(f.gradient, 8);
                f.Build(dll_PCharToStr(p.s[0]), p.b[0], p.d[4], p.d[5]);
                dll_FormAtCursor(&f);
            },
            [&](TLN_DLL_D_DTF2& f, int tag) {
                // Both ends are overwritten only on confirmation.
                result->abort = !dll_Confirmed(tag);
                if (!result->abort) {
                    result->startdt = f.chosenFrom();
                    result->stopdt = f.chosenTo();
                }
                return 0;
            });
    }, [&] { result->abort = true; });
}
