/*
 * The activity dictionary register, built on TDirectRegister. The constructor sets the table,
 * select lines, base clause, order map and grid layout, then adds a category multi-filter, a name
 * search box and a panel of the template's edit buttons. AddFilters turns those controls into
 * conditions on the register query. In select mode the marks live only in marks_, which
 * setPickSelect and AddFilters turn into an SQL expression over parameters mk0, mk1 and so on.
 * Double-clicking the M column toggles a mark and re-reads the list on the same row. RunEditor
 * opens TSLOWNIK_DCP_EDIT and writes through writeDefinition: a guarded update for an edit, an
 * insert for an add or a clone.
 */
#include "app/maintenance/slownik_dcp.h"

#include "app/maintenance/slownik_dcp_edit.h"
#include "app/shell/maindatabase.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/winxp.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/rowguard.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <exception>

TSLOWNIK_DCP* SLOWNIK_DCP = nullptr;

namespace {

// The dictionary number passed to K_ToMultiFiltr to fill the category filter.
constexpr int kCategoryDictionary = 16;

const QString kSelectHead = QStringLiteral("select SC.*, s1.fraza as kategoria  from slownik_dcp SC");
// A left join, so a definition with no matching ln_dict row is still listed, with kategoria NULL.
const QString kJoin = QStringLiteral("left join ln_dict s1 on s1.id = SC.id_w");

// The parameter names of the marks.
QString markName(int k) { return QStringLiteral("mk%1").arg(k); }

// Example: 3 gives ":mk0,:mk1,:mk2". The same count is used wherever this list is built, so the
// names always match the values AddFilters binds.
QString markList(int count)
{
    QStringList names;
    for (int k = 0; k < count; ++k)
        names << u':' + markName(k);
    return names.join(u',');
}

// Runs the definition's INSERT, or its UPDATE through guard, in a
// transaction of its own; the row's id (the one the insert returned), or the
// error in *error.
int writeDefinition(rowguard::Guard* guard, int idd, const TDcpFields& f, QString* error)
{
    // A guarded write that finds its row missing returns kRowNotRead with an empty error, keeping
    // it apart from an ordinary failure. Otherwise it returns idd on success and 0 with the error.
    if (guard) {
        bool missing = false;
        *error = TSLOWNIK_DCP_EDIT::WriteGuarded(*guard, idd, f, &missing);
        if (missing) {
            error->clear();
            return TRegisterForm::kRowNotRead;
        }
        return error->isEmpty() ? idd : 0;
    }
    int id = 0;
    *error = InMainTransaction([&](tdb::Query& q, QString&) {
        q.setSql(QStringLiteral(
            "Insert into slownik_dcp (m,nazwa,id_w,uwagi ) Values ( 0,:nazwa,:id_w,:uwagi ) RETURNING ID"));
        q.setParam(QStringLiteral("nazwa"), f.nazwa);
        q.setParam(QStringLiteral("id_w"), f.id_w);
        q.setParam(QStringLiteral("uwagi"), f.uwagi);
        q.exec();
        id = q.field(0).asInt();
        q.close();
        return true;
    });
    return error->isEmpty() ? id : 0;
}

} // namespace

// BaseClause keeps every query to rows with id above 0. MarkCondition is the outside-select-mode
// mark test, which uses the stored M column.
TSLOWNIK_DCP::TSLOWNIK_DCP(QWidget* parent) : TDirectRegister(parent)
{
    setObjectName(QStringLiteral("TSLOWNIK_DCP"));
    WinXP1 = new TWinXP(this);
    Table = QStringLiteral("slownik_dcp");
    SelectLines = {kSelectHead, kJoin};
    BaseClause = QStringLiteral("where SC.id >0");
    MarkCondition = QStringLiteral("and M=1");
    DirectKey = TRegisterKeys::SlownikDcp;
    OrderMap = {{QStringLiteral("kategoria"), QStringLiteral("s1.fraza")},
                {QStringLiteral("uwagi"), QStringLiteral("sc.uwagi")}};
    DefaultOrder = QStringLiteral("nazwa");
    CompactLayout = true;
    UseDebounce = false;
    UpperTabHeights = {72, 55, 73};
    ListName = Title();
    FindList = {{QStringLiteral("Nazwa czynności"), QStringLiteral("Nazwa")}};

    // The category filter and the name box after the count.
    MultiFiltr1 = new TMultiFiltr(AdvTabSheet_nav);
    MultiFiltr1->setObjectName(QStringLiteral("MultiFiltr1"));
    MultiFiltr1->setFCaption(QStringLiteral("Kategoria"));
    MultiFiltr1->setFixedSize(260, 20);
    MultiEdit1 = new QLineEdit(AdvTabSheet_nav);
    MultiEdit1->setObjectName(QStringLiteral("MultiEdit1"));
    MultiEdit1->setFixedWidth(200);
    MultiEdit1->setPlaceholderText(QStringLiteral("Nazwa czynności"));
    RegisterTextFilter(MultiEdit1, TSLOWNIK_DCP_EDIT::kNameLength);
    FiltersLayout->insertWidget(1, MultiFiltr1);
    FiltersLayout->insertWidget(2, MultiEdit1);

    // The edit panel: the template's four edit buttons beside the navigation.
    Panel_Edit = new QWidget(AdvTabSheet_nav);
    Panel_Edit->setObjectName(QStringLiteral("Panel_Edit"));
    auto* pe = new QHBoxLayout(Panel_Edit);
    pe->setContentsMargins(0, 0, 0, 0);
    // addWidget reparents the four template buttons into Panel_Edit, so AfterBuild hides all four
    // by hiding the panel.
    for (TXiButton* b : {XiButton_Add, XiButton_edit, XiButton_Clone, XiButton_delete})
        pe->addWidget(b);
    FiltersLayout->addWidget(Panel_Edit);
    FiltersLayout->addStretch();

    MultiFiltr1->OnB1Click = [this](QObject*) { MultiFiltr1B1Click(); };
    MultiFiltr1->OnB2Click = [this](QObject*) { MultiFiltr1B2Click(); };
    // Every edit of the name box calls GetData_1 at once.
    connect(MultiEdit1, &QLineEdit::textChanged, this, [this] { MultiEdit1ChangeV(); });
    SLOWNIK_DCP = this;
}

TSLOWNIK_DCP::~TSLOWNIK_DCP()
{
    if (SLOWNIK_DCP == this)
        SLOWNIK_DCP = nullptr;
}

QString TSLOWNIK_DCP::Title() { return QStringLiteral("Słownik czynności dla przeglądów (działań) okresowych"); }

// In select mode the select lines are replaced before the base BuildForm runs, so the list is
// built with the computed M column from the start.
void TSLOWNIK_DCP::BuildForm()
{
    w_caption = Title() + QStringLiteral("        ") + LorkanPlus->CFG->A.Title;
    if (SelectMode())
        setPickSelect();
    TDirectRegister::BuildForm();
    Panel_header->setText(Title());
}

void TSLOWNIK_DCP::DeclareColumns(TVarlenDataObject& d)
{
    int i = 0;
    d.FasBool(++i, QStringLiteral("m"), QStringLiteral("M"), true, 0);
    d.F[i].Grid1.width = 22;
    d.FasString(++i, QStringLiteral("nazwa"), QStringLiteral("Nazwa czynności"), true, 200, 0, 0);
    d.F[i].Grid1.width = 250;
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("kategoria"), QStringLiteral("Kategoria"), true, 200, 0, 0);
    d.F[i].Grid1.width = 180;
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("Uwagi"), QStringLiteral("Uwagi"), true, 500, 0, 0);
    d.F[i].Grid1.width = 250;
    d.F[i].Grid1.use_as_order = true;
}

void TSLOWNIK_DCP::AfterBuild()
{
    Panel_Edit->setVisible(!EditRefused());
    XDBGrid1->ColumnResizeEnable();
}

// In select mode the mark parameters are bound even with the checkbox off, because setPickSelect's
// CASE expression uses the same names. With the checkbox on and no marks, "SC.id is null" cannot
// hold together with the base clause SC.id >0, so the list is empty.
void TSLOWNIK_DCP::AddFilters(TRegisterQuery& q)
{
    if (MultiFiltr1->filtr_on()) {
        q.add(QStringLiteral("and id_W= :idw"));
        q.bind(QStringLiteral("idw"), MultiFiltr1->idd);
    }
    if (CheckBox_Mark->isChecked()) {
        if (!SelectMode())
            q.add(MarkCondition);
        else if (marks_.isEmpty())
            q.add(QStringLiteral("and SC.id is null"));
        else
            q.add(QStringLiteral("and SC.id in (") + markList(int(marks_.size())) + u')');
    }
    if (SelectMode())
        for (int k = 0; k < marks_.size(); ++k)
            q.bind(markName(k), marks_[k]);
    if (!MultiEdit1->text().isEmpty()) {
        q.add(QStringLiteral("and upper(nazwa) containing upper(:sn)"));
        q.bind(QStringLiteral("sn"), MultiEdit1->text());
    }
}

// Explicit columns replace SC.*, so the stored m is replaced by the computed one. Example: marks_
// {5, 9} gives "case when SC.id in (:mk0,:mk1) then 1 else 0 end as m"; with no marks, every row
// shows 0.
void TSLOWNIK_DCP::setPickSelect()
{
    const QString m = marks_.isEmpty()
        ? QStringLiteral("0")
        : QStringLiteral("case when SC.id in (") + markList(int(marks_.size())) + QStringLiteral(") then 1 else 0 end");
    SelectLines = {QStringLiteral("select SC.id, SC.nazwa, SC.id_w, SC.uwagi, ") + m
                       + QStringLiteral(" as m, s1.fraza as kategoria  from slownik_dcp SC"),
                   kJoin};
}

void TSLOWNIK_DCP::ResetFilters()
{
    MultiFiltr1->reset_filtr();
    MultiEdit1->clear();
}

bool TSLOWNIK_DCP::EditRefused() const { return !LorkanPlus->DIC->EditAllowed(); }

// The list is read again only when K_ToMultiFiltr returns non-zero.
void TSLOWNIK_DCP::MultiFiltr1B1Click()
{
    if (LorkanPlus->DIC->K_ToMultiFiltr(kCategoryDictionary, MultiFiltr1) != 0)
        GetData_1(false);
}

void TSLOWNIK_DCP::MultiFiltr1B2Click() { GetData_1(false); }

void TSLOWNIK_DCP::MultiEdit1ChangeV() { GetData_1(false); }

// mode 0 adds from empty fields; modes 1 and 2 start from the current row. A clone (2) is written
// as a new row. Any other mode is captioned as an add, but the fields are still read from the
// current row. Only mode 1 builds a guard from that row, and the others pass no guard. The return
// is the written id, 0, or kRowNotRead.
int TSLOWNIK_DCP::RunEditor(int mode, int id)
{
    TDcpFields f;
    if (mode != 0) {
        f.nazwa = DSA->FBN(1, QStringLiteral("nazwa"));
        f.id_w = DSA->FBNI(1, QStringLiteral("id_w"));
        f.kategoria = DSA->FBN(1, QStringLiteral("kategoria"));
        f.uwagi = DSA->FBN(1, QStringLiteral("uwagi"));
    }
    static const char* const captions[] = {"Dodaj", "Edytuj", "Klonuj"};
    static const char* const headings[] = {"Dodaj czynność dla przeglądów (czynności) okresowych",
                                           "Edytuj czynność dla przeglądów (czynności) okresowych",
                                           "Klonuj czynność dla przeglądów (czynności) okresowych"};
    const int k = mode >= 0 && mode <= 2 ? mode : 0;
    // An edit writes only what was changed, over the row as the list showed it.
    rowguard::Guard guard = mode == 1 ? TSLOWNIK_DCP_EDIT::EditGuard(QStringLiteral("slownik_dcp"), *DSA->A[1].DS, f)
                                      : rowguard::Guard(QStringLiteral("slownik_dcp"));
    int written = 0;
    TSLOWNIK_DCP_EDIT::EditAndWrite(this, QString::fromUtf8(captions[k]), QString::fromUtf8(headings[k]), f,
                                    [&](const TDcpFields& v) {
                                        QString error;
                                        written = writeDefinition(mode == 1 ? &guard : nullptr, id, v, &error);
                                        return error;
                                    });
    return written;
}

// Positioning is disabled around the re-read and the locate; ScrollEvent then runs once for the
// row that ended up current.
void TSLOWNIK_DCP::requeryOn(int id)
{
    XDBGrid1->DisablePosition();
    GetData_1(true);
    if (tdb::DataSet* ds = DSA->A[1].DS.get(); ds && ds->isOpen())
        ds->locate(QStringLiteral("ID"), id);
    XDBGrid1->EnablePosition();
    DSA->ScrollEvent(1);
}

// Example: id 5 marked becomes unmarked, and an unmarked id is appended; the select is rebuilt
// before the list is read again.
void TSLOWNIK_DCP::XDBGrid1DblClick()
{
    if (!SelectMode()) {
        TDirectRegister::XDBGrid1DblClick();
        return;
    }
    if (click_field.compare(QLatin1String("M"), Qt::CaseInsensitive) != 0 || DSA->NoRecord(1))
        return;
    const int id = DSA->ID(1);
    if (!marks_.removeOne(id))
        marks_ << id;
    setPickSelect();
    requeryOn(id);
}

void TSLOWNIK_DCP::XiButton_MResetClick()
{
    if (!SelectMode()) {
        TDirectRegister::XiButton_MResetClick();
        return;
    }
    // The current id is taken before the marks are cleared, so the re-read can return to the same
    // row.
    const int id = DSA->ID(1);
    marks_.clear();
    setPickSelect();
    DSA->flag = true;
    CheckBox_Mark->setChecked(false);
    DSA->flag = false;
    requeryOn(id);
}

void TSLOWNIK_DCP::XiButton_yesClick()
{
    if (SelectMode()) {
        // The marked rows still listed; the current row stays current.
        if (tdb::DataSet* ds = DSA->A[1].DS.get(); ds && ds->isOpen()) {
            const int row = ds->currentRow();
            // Collects the ids of rows whose M column is set into WF->ID_LIST; with no open set
            // the list is emptied instead.
            LorkanPlus->WF->GetIdToIDList(*ds, QStringLiteral("M"), false);
            if (row >= 0)
                ds->setCurrentRow(row);
        } else {
            LorkanPlus->WF->ID_LIST = TIDList{};
        }
    }
    TDirectRegister::XiButton_yesClick();
}

// Leaves the maximized or minimized state and centres the window on its screen's available area.
void TSLOWNIK_DCP::XiButton_wdefaultClick()
{
    setWindowState(Qt::WindowNoState);
    if (const QScreen* sc = screen())
        move(sc->availableGeometry().center() - rect().center());
}
