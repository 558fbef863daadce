/*
 * Implements the time filter's box, its hookup to a change callback, the query condition it adds
 * while on, the custom-range dialog and keeping the range in the local INI file. DTSave and DTLoad
 * share one key scheme per section and number. DTLoad changes nothing until both stored times
 * decode, then rebuilds the list before it selects the saved entry.
 */
#include "framework/core/dtselector.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/registerquery.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/dtrange.h"
#include "platform/db/daycount.h"
#include "platform/ini/meminifile.h"

#include <QDebug>

namespace {

// The application's local INI file from the global configuration; it may be null, and DTSave and
// DTLoad then do nothing and return false.
TMemIniFile* localIni()
{
    return LorkanPlus->CFG->A.AppLIniFile.get();
}

} // namespace

THTMLComboBox* TDTSelector::NewBox(QWidget* parent, int width)
{
    auto* box = new THTMLComboBox(parent);
    box->setObjectName(QStringLiteral("HTMLComboBox_dt"));
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

void TDTSelector::Attach(THTMLComboBox* box, std::function<void()> changed)
{
    Setup(box, 26, 27);
    // The stored callback gets the box, which changed does not take, so it is dropped.
    txe = [changed = std::move(changed)](THTMLComboBox*) { changed(); };
}

void TDTSelector::LoadOrMonth(const QString& section)
{
    // Number 0 is the slot this window keeps; if either time is missing or damaged, it falls back
    // to the current month.
    if (!DTLoad(section, 0))
        SetBM(true);
}

void TDTSelector::AddCondition(TRegisterQuery& q, const QString& sql) const
{
    if (!FActive())
        return;
    q.add(sql);
    // :day2 gets the end of DTStop's day, so rows from the last day of the range are still
    // included.
    q.bind(QStringLiteral("day"), tdb::dateTimeFromDays(DTStart));
    q.bind(QStringLiteral("day2"), tdb::dateTimeFromDays(dtrange::day2(DTStop)));
}

bool TDTSelector::askRange(const QString& caption, double& start, double& stop)
{
    TLN_Dialog& d = *LorkanPlus->D;
    const TDLL_DTR r = DateOnly ? d.GetDateZ(caption, start, stop) : d.GetDateTimeZ(caption, start, stop);
    // On abort, start and stop keep their values.
    if (r.abort)
        return false;
    start = r.startdt;
    stop = r.stopdt;
    return true;
}

void TDTSelector::DTSave(const QString& section, int no)
{
    TMemIniFile* ini = localIni();
    if (!ini)
        return;
    const QString n = QString::number(no);
    ini->writeString(section, QStringLiteral("dts_dtstart") + n, dtrange::code(DTStart));
    ini->writeString(section, QStringLiteral("dts_dtstop") + n, dtrange::code(DTStop));
    // With no box, index 0 is stored.
    ini->writeInteger(section, QStringLiteral("dt_index") + n, Cb ? Cb->ItemIndex() : 0);
    // A failed write is only logged; the caller is not told.
    if (!ini->updateFile())
        qWarning().noquote() << "DTSave:" << ini->fileName() << ini->errorString();
}

bool TDTSelector::DTLoad(const QString& section, int no)
{
    TMemIniFile* ini = localIni();
    if (!ini)
        return false;
    const QString n = QString::number(no);
    const double start = dtrange::decodeStart(ini->readString(section, QStringLiteral("dts_dtstart") + n));
    const double stop = dtrange::decodeStop(ini->readString(section, QStringLiteral("dts_dtstop") + n));
    if (start == 0 || stop == 0)
        return false;
    DTStart = start;
    DTStop = stop;
    int index = ini->readInteger(section, QStringLiteral("dt_index") + n, 0);
    // Rebuild first, so the stored index is checked against the new list; a stored 7 with five
    // entries selects entry 0.
    rebuild();
    if (!Cb || index < 0 || index >= Cb->count())
        index = 0;
    selectEntry(index);
    return true;
}
