/*
 * A year-planner picker for a single day or a range of days. pickInYear runs it in-process and is
 * also used by the date pickers. The export converts the selected dates with encodeDateTime.
 */
#include "dialogs_library/get_year.h"

#include "dialogs_library/date_logic.h"
#include "dialogs_library/formkit.h"
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"
#include "framework/dataui/yearplanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TLN_DLL_D_YEAR::TLN_DLL_D_YEAR()
{
    setObjectName(QStringLiteral("TLN_DLL_D_YEAR"));
    setWindowTitle(QStringLiteral("Rok"));
    setWindowFlag(Qt::Tool);
    resize(834, 439);

    yp1 = new TYearPlanner(this);
    yp1->setObjectName(QStringLiteral("yp1"));
    Label1 = new QLabel(QStringLiteral("Zaznacz zakres czasu"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* ok = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = msg_Button(QStringLiteral("Anuluj"), this);
    connect(ok, &QAbstractButton::clicked, this, [this] { endWithTag(dll_TagConfirmed); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(yp1, 1);
    lay->addLayout(buttons);
}

void TLN_DLL_D_YEAR::Build(int year, bool rangeMode)
{
    yp1->setYear(year);
    yp1->setRangeSelection(rangeMode);
    // The "Zaznacz zakres czasu" label is shown only in range mode.
    Label1->setVisible(rangeMode);
    dll_CenterOnScreen(this);
}

// Runs the form modally. On cancel it returns false and leaves start and end untouched.
bool pickInYear(int year, bool rangeMode, QDate& start, QDate& end)
{
    return dll_RunForm<TLN_DLL_D_YEAR>(
        [&](TLN_DLL_D_YEAR& f) { f.Build(year, rangeMode); },
        [&](TLN_DLL_D_YEAR& f, int tag) {
            if (!dll_Confirmed(tag))
                return false;
            start = f.yp1->selectionStart();
            end = f.yp1->selectionEnd();
            return true;
        });
}

LRV_EXPORT void QDLLdialog_get_year(TDLL_DTR* result, TDLL_Params p)
{
    dll_GuardVoid("QDLLdialog_get_year", [&] {
        const bool range = p.b[0];
        QDate start, end;
        // Only the low 16 bits of p.i[0] are used as the year. For example, 2024 stays 2024, while
        // -1 becomes 65535.
        if (!pickInYear(int(uint16_t(p.i[0])), range, start, end)) {
            result->abort = true;
            return;
        }
        result->startdt = datelogic::encodeDateTime(start);
        // stopdt is written only in range mode. Otherwise it keeps whatever the caller put there.
        if (range)
            result->stopdt = datelogic::encodeDateTime(end);
        result->abort = false;
    }, [&] { result->abort = true; });
}
