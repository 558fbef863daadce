#include "framework/core/ln_filtry.h"

#include "framework/core/ln_filtry_filtrbox1.h"
#include "framework/core/ln_filtry_findbox1.h"
#include "framework/dataui/xibutton.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace {

// Keeps its window over the active one, which is not its parent.
void overActiveWindow(QWidget& f)
{
    f.winId();
    QWidget* owner = TFormBase::activeParent();
    if (owner && owner != &f && f.windowHandle() && owner->window()->windowHandle())
        f.windowHandle()->setTransientParent(owner->window()->windowHandle());
}

// The key, the data set and the columns of a box; the highest index in use
// is the number of columns - 1, at most the box's own.
template <class Box>
void setColumns(Box& f, int idx, tdb::DataSet& DS, const QStringList& names, const QStringList& fields)
{
    f.idx = idx;
    f.FIBDS = &DS;
    const int n = int(qMin(names.size(), fields.size()));
    f.max_fields = qBound(0, n - 1, int(Box::kMaxFields));
    for (int i = 0; i <= Box::kMaxFields; ++i) {
        f.fields[i] = i < n ? fields[i] : QString();
        f.fields_name[i] = i < n ? names[i] : QString();
    }
}

} // namespace

void TLN_Filtry::FindBox(int idx, tdb::DataSet& DS, int sl, const QStringList& names, const QStringList& fields)
{
    if (!findbox_)
        findbox_ = new TLN_Filtry_Findbox1(nullptr);
    TLN_Filtry_Findbox1& f = *findbox_;
    setColumns(f, idx, DS, names, fields);
    f.sl = sl;
    f.buduj();
    // Kept without a parent, so each opening stays over the window that opened it.
    overActiveWindow(f);
    f.exec();
}

void TLN_Filtry::filtrBox(int idx, tdb::DataSet& DS, const QStringList& names, const QStringList& fields,
                          const QStringList& modes, const QList<int>& sls)
{
    TLN_Filtry_Filtrbox1 f(TFormBase::activeParent());
    setColumns(f, idx, DS, names, fields);
    for (int i = 0; i <= TLN_Filtry_Filtrbox1::kMaxFields; ++i) {
        f.fields_mode[i] = modes.value(i, QStringLiteral("S"));
        f.fields_sl[i] = sls.value(i, 0);
    }
    f.buduj();
    f.exec();
}

void TLN_Filtry::filtrBoxButton(QWidget* control, TXiButton* button, int idx, tdb::DataSet& DS,
                                const QStringList& names, const QStringList& fields, const QStringList& modes,
                                const QList<int>& sls)
{
    QPointer<tdb::DataSet> ds(&DS);
    filtrBox(idx, DS, names, fields, modes, sls);
    if (control)
        control->setToolTip(filter_label);
    if (!button)
        return;
    const bool on = ds && ds->filtered();
    button->setEnabled(on);
    if (on)
        button->setColorScheme(csNeoRose);
}

void TLN_Filtry::filtrButtonReset(QWidget* bF, TXiButton* bR, tdb::DataSet* FIBDS)
{
    if (bF)
        bF->setToolTip(QString());
    if (FIBDS)
        FIBDS->setFiltered(false);
    if (bR)
        bR->setEnabled(false);
}
