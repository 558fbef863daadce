/*
 * Keeps slot 3 of a register's data-set array in step with the current row's linked moulds. Build
 * places the grid and buttons and creates the slot. Load re-queries with the row id bound to
 * links_.ownerColumn. The add and delete handlers write the link table through slot 3's query and
 * then call Load again. The filter button copies the current mould into the register's filter and
 * refreshes the register.
 */
#include "app/shell/mouldlinkstab.h"

#include "app/shell/utd_fo.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/registerform.h"
#include "framework/core/registerquery.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QAbstractButton>
#include <QBoxLayout>

#include <exception>

namespace {
// The slot every DSA access below uses; Build creates the data set here.
constexpr int kSlot = 3;
QString esc(const QString& s) { return richtext::escape(s); }
} // namespace

void TMouldLinksTab::Build(TRegisterForm& r, Links links, TMultiFiltr* filter, std::function<bool()> mayEdit)
{
    r_ = &r;
    links_ = std::move(links);
    filter_ = filter;
    mayEdit_ = std::move(mayEdit);
    QWidget* page = r.AdvTabSheet_indeks;
    grid = new TVXDBGrid(page);
    grid->setObjectName(QStringLiteral("XDBGrid_IndeksM"));
    addButton = r.NewButton(page, "XiButton_MAdd", QStringLiteral("Dodaj "));
    delButton = r.NewButton(page, "XiButton_MDel", QStringLiteral("Usuń"));
    filterButton = r.NewButton(page, "XiButton_MFilter", QStringLiteral("Zastosuj jako filtr"));
    // The grid and buttons are laid out only when the tab page already has a box layout; otherwise
    // they exist but are not placed.
    if (auto* il = qobject_cast<QBoxLayout*>(page->layout())) {
        il->addWidget(grid, 1);
        auto* mb = new QVBoxLayout;
        mb->addWidget(addButton);
        mb->addWidget(delButton);
        mb->addWidget(filterButton);
        mb->addStretch();
        il->addLayout(mb);
    }
    r.EditButtons << addButton << delButton;
    r.DSA->CreateDS(kSlot, nullptr, grid, links_.slotTable);
    QObject::connect(addButton, &QAbstractButton::clicked, &r, [this] { AddClick(); });
    QObject::connect(delButton, &QAbstractButton::clicked, &r, [this] { DelClick(); });
    QObject::connect(filterButton, &QAbstractButton::clicked, &r, [this] { FilterClick(); });
}

void TMouldLinksTab::SetColumns(const QString& nameCaption)
{
    grid->SetStyl(1, true);
    grid->setColumns({QStringLiteral("Nazwa"), QStringLiteral("kod1")});
    grid->Column_As_string(QStringLiteral("Nazwa"), nameCaption, 200, 0, 0);
    grid->Column_As_string(QStringLiteral("kod1"), QStringLiteral("Oznaczenie"), 120, 0, 0);
}

void TMouldLinksTab::Load()
{
    TDSARRAY* DSA = r_->DSA;
    // While the array is flagged, or the slot is off or has selects disabled, the list keeps its
    // current contents.
    if (DSA->flag || !DSA->A[kSlot].use || DSA->A[kSlot].SelectDisable)
        return;
    tdb::DataSet& ds = *DSA->A[kSlot].DS;
    RegisterHandlerGuard([&] {
        TRegisterQuery q;
        for (const QString& line : links_.listLines)
            q.add(line);
        // The owner is slot 1's current row.
        q.bind(links_.ownerColumn, DSA->ID(1));
        q.applyTo(ds);
        ds.open();
    });
}

void TMouldLinksTab::AddClick()
{
    TDSARRAY* DSA = r_->DSA;
    if (!mayEdit_() || DSA->NoRecord(1))
        return;
    const int owner = DSA->ID(1);
    // The picked mould's id; zero or less adds nothing.
    const int mould = TD_FO->GetForm(0);
    if (mould <= 0)
        return;
    tdb::Query& q = *DSA->A[kSlot].Q;
    // The owner and idf pair is looked up first, so a mould is linked to a row at most once from
    // here.
    if (Vsys->myFib.IsIdAndIdInTable(q, owner, mould, links_.table, links_.ownerColumn, QStringLiteral("idf"))) {
        LorkanPlus->D->OK_Info(QStringLiteral("Forma jest już na liście"));
        return;
    }
    if (!Vsys->myFib.InsertIntegerAndInteger(q, owner, mould, links_.table, links_.ownerColumn,
                                             QStringLiteral("idf")))
        LorkanPlus->D->OK_Info(QStringLiteral("Nie udało się dodać formy do listy<br>")
                               + esc(Vsys->myFib.lastError()));
    // Re-read whatever the insert's outcome.
    Load();
}

void TMouldLinksTab::DelClick()
{
    TDSARRAY* DSA = r_->DSA;
    if (!mayEdit_() || DSA->NoRecord(1) || DSA->NoRecord(kSlot))
        return;
    tdb::Query& q = *DSA->A[kSlot].Q;
    const int owner = DSA->ID(1);
    const int mould = DSA->ID(kSlot);
    const auto rollback = [&q] {
        q.close();
        q.transaction().rollbackQuietly();
    };
    try {
        // An open transaction on the slot's query is rolled back first, so the delete commits in a
        // transaction of its own.
        if (q.transaction().isActive())
            q.transaction().rollbackQuietly();
        q.transaction().start();
        q.setSql(links_.deleteSql);
        q.setParam(links_.ownerColumn, owner);
        q.setParam(QStringLiteral("idf"), mould);
        q.exec();
        q.close();
        q.transaction().commit();
    } catch (const std::exception& e) {
        rollback();
        if (!links_.deleteFailText.isEmpty())
            LorkanPlus->D->OK_Info(links_.deleteFailText + esc(QString::fromUtf8(e.what())));
    } catch (...) {
        rollback();
    }
    Load();
}

void TMouldLinksTab::FilterClick()
{
    TDSARRAY* DSA = r_->DSA;
    if (DSA->NoRecord(kSlot))
        return;
    // The caption is the mould's name and code, e.g. "Lid [F12]", escaped as mini-HTML; the
    // mould's id is the filter value.
    filter_->set_filtr(esc(DSA->FBN(kSlot, QStringLiteral("nazwa")) + QStringLiteral(" [")
                           + DSA->FBN(kSlot, QStringLiteral("kod1")) + QStringLiteral("]")),
                       DSA->ID(kSlot));
    r_->GoRefresh();
}
