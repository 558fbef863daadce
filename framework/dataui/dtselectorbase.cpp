/*
 * Drives a THTMLComboBox as a date-time range filter. Setup installs the icons, the styling and
 * the selector's own OnChange and OnClick handlers, and keeps the window's earlier OnChange in
 * txe. A user's choice goes through ChangeHeader, which computes DTStart and DTStop from the entry
 * or asks for a custom range, selects the entry again, and then calls txe unless first_set absorbs
 * that one choice. Every computed range is based on Clock.
 */
#include "framework/dataui/dtselectorbase.h"

#include "framework/util/dtrange.h"
#include "framework/util/mytime.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace {

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kBlack = 0x000000;
constexpr quint32 kYellow = 0x00FFFF;
constexpr quint32 kOrange = 0x0080FF;

} // namespace

TDTSelectorBase::TDTSelectorBase() : Clock(&Tmytime::Now) {}

namespace {

// A 16 x 16 calendar sheet: a white page under a coloured band with its day
// grid; struck out in red when the filter is off.
QPixmap calendarSheet(bool off)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, off ? QColor(0x90, 0x90, 0x90) : QColor(0x20, 0x60, 0xC0));
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            p.fillRect(x, y, 2, 1, QColor(0x60, 0x60, 0x60));
    if (off) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xD0, 0x00, 0x00), 2));
        p.drawLine(2, 14, 14, 2);
    }
    return pm;
}

} // namespace

richtext::IconList TDTSelectorBase::Images(int iconidx, int iconclosed)
{
    // An iconclosed of 0 means both indexes are the same; for example, (2, 0) yields three blank
    // entries with the plain sheet at 2, and no struck-out sheet.
    const int closed = iconclosed != 0 ? iconclosed : iconidx;
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    richtext::IconList list;
    // The list runs up to the larger index, so both assignments below stay in range.
    for (int i = 0; i <= qMax(iconidx, closed); ++i)
        list << blank;
    if (iconidx >= 0)
        list[iconidx] = calendarSheet(false);
    if (closed >= 0 && closed != iconidx)
        list[closed] = calendarSheet(true);
    return list;
}

void TDTSelectorBase::Setup(THTMLComboBox* hcb, int iconidx, int iconclosed)
{
    Cb = hcb;
    iconid = iconidx;
    iconc = iconclosed != 0 ? iconclosed : iconidx;
    if (!Cb)
        return;
    Cb->setIcons(Images(iconid, iconc));
    Cb->setFlat(true);
    Cb->setEditHeight(14);
    Cb->setFont(QFont(QStringLiteral("Arial"), 9));
    Cb->setDropDownHeight(400);
    Cb->setSelectionColors(kYellow, kOrange, kBlack);
    // txe takes whatever OnChange holds at this point, so a second Setup on the same box would
    // save the selector's own handler.
    txe = Cb->OnChange;
    Cb->OnChange = [this](THTMLComboBox* s) { ChangeHeader(s); };
    Cb->OnClick = [this](THTMLComboBox* s) { OnClickHeader(s); };
}

void TDTSelectorBase::rebuild()
{
    if (!Cb)
        return;
    // The selection is saved before setItems replaces the entries, and restored only if that index
    // still exists in the new list.
    cid = Cb->ItemIndex();
    dtrange::ListLook look{iconid, iconc, DateOnly, hideRes};
    Cb->setItems(dtrange::entryTexts(look, Clock(), DTStart, DTStop));
    Cb->fitEntries();
    if (cid >= 0 && cid < Cb->count())
        Cb->setItemIndex(cid);
    Cb->setSelectionColors(kYellow, kOrange, kBlack);
}

void TDTSelectorBase::selectEntry(int index)
{
    if (!Cb)
        return;
    Cb->setItemIndex(index);
    rebuild();
}

void TDTSelectorBase::plainSelection()
{
    if (!Cb)
        return;
    Cb->setSelectionColors(kWhite, kWhite, kBlack);
    Cb->setFocus();
}

bool TDTSelectorBase::pickRange()
{
    // floor drops the time of day, so a missing start or stop becomes today at midnight; for
    // example, a Clock() of 45123.6 gives 45123.
    const double today = std::floor(Clock());
    if (DTStart == 0)
        DTStart = today;
    if (DTStop == 0)
        DTStop = today;
    double start = DTStart, stop = DTStop;
    if (!askRange(QStringLiteral("Podaj zakres czasu"), start, stop))
        return false;
    DTStart = start;
    // Under DateOnly the chosen stop day is moved to kDayEnd, so the range covers that whole day.
    DTStop = DateOnly ? stop + dtrange::kDayEnd : stop;
    return true;
}

void TDTSelectorBase::ChangeHeader(THTMLComboBox* Sender)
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
    // Selecting rebuilds the entries, so their texts show the new range.
    selectEntry(index);
    if (first_set) {
        first_set = false;
        return;
    }
    // While txe runs, OnChange holds txe rather than the selector's handler, so a change raised
    // during it does not re-enter ChangeHeader. The selector's handler is restored afterwards.
    const THTMLComboBox::Handler own = Cb->OnChange;
    Cb->OnChange = txe;
    if (txe)
        txe(Cb);
    Cb->OnChange = own;
    plainSelection();
}

void TDTSelectorBase::OnClickHeader(THTMLComboBox* Sender)
{
    Q_UNUSED(Sender);
    rebuild();
}

void TDTSelectorBase::setComputed(int index)
{
    dtrange::Range r;
    if (dtrange::entryRange(index, Clock(), DTStart, &r)) {
        DTStart = r.start;
        DTStop = r.stop;
    }
    rebuild();
    selectEntry(index);
}

void TDTSelectorBase::SetBR(bool) { setComputed(dtrange::kYear); }

void TDTSelectorBase::SetBM(bool) { setComputed(dtrange::kMonth); }

void TDTSelectorBase::SetZ(double dt1, double dt2)
{
    DTStart = dt1;
    DTStop = dt2;
    rebuild();
    selectEntry(dtrange::kCustom);
}

void TDTSelectorBase::SetNone()
{
    rebuild();
    // With hideRes set, the custom entry is selected instead of the off entry; DTStart and DTStop
    // are left as they were.
    selectEntry(hideRes ? dtrange::kCustom : dtrange::kOff);
}

void TDTSelectorBase::SetOff() { SetNone(); }

bool TDTSelectorBase::FActive() const
{
    // With no combo box, the filter counts as active.
    return !Cb || Cb->ItemIndex() != dtrange::kOff;
}

QString TDTSelectorBase::RangeAsStr() const
{
    return dtrange::rangeAsStr(DTStart, DTStop, DateOnly);
}

qint64 TDTSelectorBase::RangeAsSec() const
{
    return dtrange::rangeAsSec(DTStart, DTStop, Clock());
}
