#include "framework/core/dtselector.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/dtrange.h"
#include "framework/util/mytime.h"
#include "platform/ini/meminifile.h"

#include <QDebug>
#include <QFont>
#include <cmath>

namespace {

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kBlack = 0x000000;
constexpr quint32 kYellow = 0x00FFFF;
constexpr quint32 kOrange = 0x0080FF;

TMemIniFile* localIni()
{
    return LorkanPlus->CFG->A.AppLIniFile.get();
}

} // namespace

TDTSelector::TDTSelector() : Clock(&Tmytime::Now) {}

void TDTSelector::Setup(THTMLComboBox* hcb, int iconidx, int iconclosed)
{
    Cb = hcb;
    iconid = iconidx;
    iconc = iconclosed != 0 ? iconclosed : iconidx;
    if (!Cb)
        return;
    Cb->setFlat(true);
    Cb->setEditHeight(14);
    Cb->setFont(QFont(QStringLiteral("Arial"), 9));
    Cb->setDropDownHeight(400);
    Cb->setSelectionColors(kYellow, kOrange, kBlack);
    txe = Cb->OnChange;
    Cb->OnChange = [this](THTMLComboBox* s) { ChangeHeader(s); };
    Cb->OnClick = [this](THTMLComboBox* s) { OnClickHeader(s); };
}

void TDTSelector::rebuild()
{
    if (!Cb)
        return;
    cid = Cb->ItemIndex();
    dtrange::ListLook look{iconid, iconc, DateOnly, hideRes};
    Cb->setItems(dtrange::entryTexts(look, Clock(), DTStart, DTStop));
    if (cid >= 0 && cid < Cb->count())
        Cb->setItemIndex(cid);
    Cb->setSelectionColors(kYellow, kOrange, kBlack);
}

void TDTSelector::selectEntry(int index)
{
    if (!Cb)
        return;
    Cb->setItemIndex(index);
    rebuild();
}

void TDTSelector::plainSelection()
{
    if (!Cb)
        return;
    Cb->setSelectionColors(kWhite, kWhite, kBlack);
    Cb->setFocus();
}

bool TDTSelector::pickRange()
{
    const double today = std::floor(Clock());
    if (DTStart == 0)
        DTStart = today;
    if (DTStop == 0)
        DTStop = today;
    const QString caption = QStringLiteral("Podaj zakres czasu");
    TLN_Dialog& d = *LorkanPlus->D;
    const TDLL_DTR r = DateOnly ? d.GetDateZ(caption, DTStart, DTStop) : d.GetDateTimeZ(caption, DTStart, DTStop);
    if (r.abort)
        return false;
    DTStart = r.startdt;
    DTStop = DateOnly ? r.stopdt + dtrange::kDayEnd : r.stopdt;
    return true;
}

void TDTSelector::ChangeHeader(THTMLComboBox* Sender)
{
    if (!Cb)
        return;
    Q_UNUSED(Sender);
    const int index = Cb->ItemIndex();
    if (index == dtrange::kCustom) {
        // A cancelled picker leaves the entry, the range and the window as they were.
        if (!pickRange()) {
            selectEntry(cid);
            return;
        }
    } else {
        dtrange::Range r;
        if (dtrange::entryRange(index, Clock(), DTStart, &r)) {
            DTStart = r.start;
            DTStop = r.stop;
        }
    }
    selectEntry(index);
    if (first_set) {
        first_set = false;
        return;
    }
    const THTMLComboBox::Handler own = Cb->OnChange;
    Cb->OnChange = txe;
    if (txe)
        txe(Cb);
    Cb->OnChange = own;
    plainSelection();
}

void TDTSelector::OnClickHeader(THTMLComboBox* Sender)
{
    Q_UNUSED(Sender);
    rebuild();
}

void TDTSelector::setComputed(int index)
{
    dtrange::Range r;
    if (dtrange::entryRange(index, Clock(), DTStart, &r)) {
        DTStart = r.start;
        DTStop = r.stop;
    }
    rebuild();
    selectEntry(index);
}

void TDTSelector::SetBR(bool) { setComputed(dtrange::kYear); }

void TDTSelector::SetBM(bool) { setComputed(dtrange::kMonth); }

void TDTSelector::SetZ(double dt1, double dt2)
{
    DTStart = dt1;
    DTStop = dt2;
    rebuild();
    selectEntry(dtrange::kCustom);
}

void TDTSelector::SetNone()
{
    rebuild();
    selectEntry(hideRes ? dtrange::kCustom : dtrange::kOff);
}

void TDTSelector::SetOff() { SetNone(); }

bool TDTSelector::FActive() const
{
    return !Cb || Cb->ItemIndex() != dtrange::kOff;
}

QString TDTSelector::RangeAsStr() const
{
    return dtrange::rangeAsStr(DTStart, DTStop, DateOnly);
}

qint64 TDTSelector::RangeAsSec() const
{
    return dtrange::rangeAsSec(DTStart, DTStop, Clock());
}

void TDTSelector::DTSave(const QString& section, int no)
{
    TMemIniFile* ini = localIni();
    if (!ini)
        return;
    const QString n = QString::number(no);
    ini->writeString(section, QStringLiteral("dts_dtstart") + n, dtrange::code(DTStart));
    ini->writeString(section, QStringLiteral("dts_dtstop") + n, dtrange::code(DTStop));
    ini->writeInteger(section, QStringLiteral("dt_index") + n, Cb ? Cb->ItemIndex() : 0);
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
    rebuild();
    if (!Cb || index < 0 || index >= Cb->count())
        index = 0;
    selectEntry(index);
    return true;
}
