/*
 * Lists the history of cycle-counter changes on the register template. The constructor sets the
 * table, a select that joins in each row's mould name, codes and count mode, the default order and
 * the two filter widgets. DeclareColumns defines the grid columns, ds1_calcfields turns each row's
 * count mode into text, and AddFilters adds the mould and time-range conditions to every query.
 * Command 33 locks the mould filter, which ResetFilters then leaves in place, and BeforeClose
 * stores the grid order under inikey.
 */
#include "app/moulds/counter_hist.h"

#include "app/shell/utd_tools.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/field.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>

namespace {

constexpr qint32 kBlue = 0x00FF0000;   // $00BBGGRR

} // namespace

TCOUNTER_HIST::TCOUNTER_HIST(QWidget* parent) : TRegisterForm(parent, Variant::Registry)
{
    setObjectName(QStringLiteral("TCOUNTER_HIST"));
    DO_CH = WDO;
    Table = QStringLiteral("formy_liczniki");
    SelectLines = {
        QStringLiteral("select L.*, F.nazwa as jNazwa, F.kod1 as jOznaczenie, F.kod2 as jSymbol, F.CountMode as cmode "
                       "from FORMY_LICZNIKI L"),
        QStringLiteral(" left join formy  F on F.id = L.id_F"),
    };
    // The join is a left join, but a row without its mould has a null F.id, which fails F.id > 0,
    // so only rows with an existing mould are listed.
    BaseClause = QStringLiteral("where F.id >0");
    DefaultOrder = QStringLiteral("tchange ASC");
    CompactLayout = true;
    UseDebounce = false;
    UpperTabHeights = {72, 55, 73};

    HTMLComboBox_dt = TDTSelector::NewBox(AdvTabSheet_nav, 220);
    MultiFiltr1 = new TMultiFiltr(AdvTabSheet_nav);
    MultiFiltr1->setObjectName(QStringLiteral("MultiFiltr1"));
    MultiFiltr1->setFCaption(QStringLiteral("FORMA"));
    MultiFiltr1->setFixedSize(300, 20);
    FiltersLayout->insertWidget(1, HTMLComboBox_dt);
    FiltersLayout->insertWidget(2, MultiFiltr1);
    FiltersLayout->addStretch();
    // B1 lets the user pick a mould; B2 only refreshes the list.
    MultiFiltr1->OnB1Click = [this](QObject*) { MultiFiltr1B1Click(); };
    MultiFiltr1->OnB2Click = [this](QObject*) { MultiFiltr1B2Click(); };
    // Lets eventFilter see the mouse entering the grid's viewport.
    XDBGrid1->viewport()->installEventFilter(this);
}

void TCOUNTER_HIST::DeclareColumns(TVarlenDataObject& d)
{
    // Column numbers follow the order of declaration through ++i, so a column inserted here shifts
    // the numbers of every later one; column 0, id, is not shown.
    int i = 0;
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasDateTime(++i, QStringLiteral("tchange"), QStringLiteral("Czas"), true);
    d.F[i].Grid1.use_as_order = true;
    // The three mould columns come from the fields joined in from formy, each sortable and with
    // the same width in the grid and in PESet.
    const struct {
        const char* field;
        const char* caption;
        int width;
    } mould[] = {{"jNazwa", "Forma", 190}, {"joznaczenie", "Oznaczenie", 100}, {"jsymbol", "Symbol", 100}};
    for (const auto& m : mould) {
        d.FasString(++i, QLatin1String(m.field), QString::fromUtf8(m.caption), true, m.width, 0, 0);
        d.F[i].Grid1.use_as_order = true;
        d.PESet(i, true, true, true, m.width, 0);
    }
    d.FasInteger(++i, QStringLiteral("stan"), QStringLiteral("Licznik"), true, 80);
    d.F[i].Grid1.font_color = kBlue;
    d.F[i].Grid1.font_boold = true;
    d.FasInteger(++i, QStringLiteral("ostan"), QStringLiteral("Poprzedni"), true, 70);
    // Calculated column, filled row by row in ds1_calcfields.
    d.FasCalc(++i, QStringLiteral("cCmode"), QStringLiteral("Aktualizacja"), true, vfString, 100, 0);
    d.F[i].Grid1.fName = QStringLiteral("Aktualizacja");
    d.FasString(++i, QStringLiteral("opis"), QStringLiteral("Opis"), true, 200, 0, 0);
}

void TCOUNTER_HIST::ds1_calcfields(tdb::DataSet& ds, int row)
{
    // The columns are looked up on every row; if either is missing the row's text is left unset.
    const int cmode = ds.fieldIndex(QStringLiteral("cmode"));
    const int ccmode = ds.fieldIndex(QStringLiteral("cCmode"));
    if (cmode < 0 || ccmode < 0)
        return;
    const tdb::Field f = ds.field(row, cmode);
    // A null mode becomes -1 and so an empty text, as does any value other than 0 or 1; for
    // example 2 gives an empty cell.
    const int mode = f.isNull() ? -1 : f.asInt();
    ds.setCalcValue(row, ccmode,
                    mode == 0   ? QStringLiteral("Ręczna")
                    : mode == 1 ? QStringLiteral("Zorvan")
                                : QString());
}

void TCOUNTER_HIST::AddFilters(TRegisterQuery& q)
{
    // The mould condition is added only while the filter is on, bound to the chosen mould's idd.
    if (MultiFiltr1->filtr_on()) {
        q.add(QStringLiteral("and L.id_f= :idf"));
        q.bind(QStringLiteral("idf"), MultiFiltr1->idd);
    }
    // The time-range condition goes through DTSelect1 with the placeholders :day and :day2.
    DTSelect1.AddCondition(q, QStringLiteral("and L.tchange >= :day  and L.tchange <= :day2 "));
}

void TCOUNTER_HIST::ResetFilters()
{
    // A mould filter locked by command 33 stays.
    if (MultiFiltr1->isEnabled())
        MultiFiltr1->reset_filtr();
}

void TCOUNTER_HIST::AfterBuild()
{
    CheckBox_Mark->hide();
    XiButton_MReset->hide();
    LorkanPlus->DIC->S.master_edit = true;
    // Changing the range in HTMLComboBox_dt refreshes the list.
    DTSelect1.Attach(HTMLComboBox_dt, [this] { Button_GoRefreshClick(); });
    DTSelect1.LoadOrMonth(inikey);
}

void TCOUNTER_HIST::BeforeClose()
{
    // The grid's current order is copied into slot 1 before the order strings are saved under
    // inikey.
    DSA->A[1].OrderString = XDBGrid1->orderFields();
    DSA->OrderStringsSave(1, inikey);
}

int TCOUNTER_HIST::CommandGetSet(int n1, int n2)
{
    // Only command 33 with a valid slot in Tag does anything; every command returns 0.
    if (n1 == 33 && TLN_WF::validSlot(Tag)) {
        MultiFiltr1->set_filtr(richtext::escape(LorkanPlus->WF->L[Tag].OutText), n2);
        // Disabling the filter is what makes ResetFilters keep it.
        MultiFiltr1->setEnabled(false);
    }
    return 0;
}

void TCOUNTER_HIST::MultiFiltr1B1Click()
{
    // The list is refreshed only when a mould was actually put into the filter.
    if (TD_Tools->FormaToMultiFiltr(MultiFiltr1))
        Button_GoRefreshClick();
}

void TCOUNTER_HIST::MultiFiltr1B2Click() { Button_GoRefreshClick(); }

bool TCOUNTER_HIST::eventFilter(QObject* watched, QEvent* event)
{
    // Focus moves to the grid as soon as the mouse enters it; every event still reaches the base
    // filter.
    if (watched == XDBGrid1->viewport() && event->type() == QEvent::Enter)
        XDBGrid1->setFocus();
    return TRegisterForm::eventFilter(watched, event);
}
