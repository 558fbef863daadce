/*
 * Sets up the documents register: the constructor gives the select and count statements, the base
 * and mark conditions, the sort map and the filters, and the overrides answer what the register
 * asks for on each query, row and action. DeclareColumns fixes the grid, AddFilters appends the
 * mould and missing-only conditions to each query, and ds1_calcfields fills the calculated status
 * row by row. CardFill builds the card of the current row, and the print and export methods set
 * their own columns. RunEditor opens TDOKUMENTY_EDIT only when EditRefused allows it.
 */
#include "app/parts/dokumenty.h"

#include "app/parts/dokumenty_edit.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_phtml.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/registerhelpers.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multifiltr.h"
#include "platform/db/dataset.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QPainter>

#include <memory>

namespace {

// Shared by the list name and the print heading.
const QString kTitle = QStringLiteral("Dokumenty przypisane do obiektów");

// Escapes database text before it goes into the card's rich text.
QString esc(const QString& s) { return richtext::escape(s); }

} // namespace

TDOKUMENTY::TDOKUMENTY(QWidget* parent) : TDirectRegister(parent)
{
    setObjectName(QStringLiteral("TDOKUMENTY"));
    DirectKey = TRegisterKeys::Dokumenty;
    w_caption = QStringLiteral("Rejestr dokumentów");
    Table = QStringLiteral("dokumenty");
    // The left join keeps a document whose mould is gone, with null mould columns; forma is the
    // mould's name followed by its code in brackets.
    SelectLines = {QStringLiteral("select D.* , F.id as forma_id, F.nazwa ||' [ '||  f.kod1 ||' ]'as forma  from Dokumenty D"),
                   QStringLiteral(" left join formy F on F.id = D.id_m")};
    // The mould joins by its key, one row at the most: the count needs no join.
    CountLines = {QStringLiteral("select count(*) from Dokumenty D")};
    // The mark condition and every filter append clauses that begin with "and", so the base clause
    // must open the where.
    BaseClause = QStringLiteral("where D.id >0");
    MarkCondition = QStringLiteral("and D.M=1");
    DeleteQuestionField = QStringLiteral("nazwa");
    // The names the statement shares with the mould's columns are qualified.
    OrderMap = {{QStringLiteral("jest"), QStringLiteral("D.jest")},
                {QStringLiteral("nazwa"), QStringLiteral("D.nazwa")},
                {QStringLiteral("forma"), QStringLiteral("F.nazwa")},
                {QStringLiteral("uwagi"), QStringLiteral("D.uwagi")}};
    NoLowerPanel = true;
    ColumnResizeUpToProfile = 3;
    UseDebounce = false;
    ListName = kTitle;
    PrintHeading = kTitle;
    FindList = {{QStringLiteral("Nazwa"), QStringLiteral("nazwa")}, {QStringLiteral("Uwagi"), QStringLiteral("uwagi")}};

    // While this filter is on, its idd is the mould id that AddFilters binds.
    MultiFiltr1 = AddMouldFilter("MultiFiltr1");
    CheckBox1 = AddCheckFilter("CheckBox1", QStringLiteral("Tylko brakujące"));
    FiltersLayout->addStretch();
}

TDOKUMENTY::~TDOKUMENTY() = default;

const richtext::IconList& TDOKUMENTY::ImageList2()
{
    // Built once, on the first call, and then shared by every caller; the index of each picture
    // matches a value of column jest.
    static const richtext::IconList list = [] {
        richtext::IconList l;
        // 0: a red disc with a bar (missing); 1: a green disc with a tick (present).
        for (int k = 0; k < 2; ++k) {
            QPixmap p(16, 16);
            p.fill(Qt::transparent);
            QPainter g(&p);
            g.setRenderHint(QPainter::Antialiasing);
            g.setPen(Qt::NoPen);
            g.setBrush(k == 0 ? QColor(0xC8, 0x20, 0x20) : QColor(0x20, 0x90, 0x30));
            g.drawEllipse(1, 1, 14, 14);
            g.setPen(QPen(Qt::white, 2));
            if (k == 0)
                g.drawLine(4, 8, 12, 8);
            else
                g.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 5)}));
            l << p;
        }
        return l;
    }();
    return list;
}

// Any value other than 1 reads BRAK, including the 0 that ds1_calcfields uses for a null or absent
// jest.
QString TDOKUMENTY::StatusText(int jest) { return jest == 1 ? QStringLiteral("JEST") : QStringLiteral("BRAK"); }

// --- Columns and query --------------------------------------------------------------------------------

void TDOKUMENTY::DeclareColumns(TVarlenDataObject& d)
{
    // Each Fas call increments i first, so columns are numbered from 1 in declaration order, and
    // the lambda below keeps the same count going.
    int i = 0;
    d.FasBool(++i, QStringLiteral("M"), QStringLiteral("M"), true, 0);
    d.F[i].Grid1.width = 22;
    // The value of jest picks its picture from ImageList2 instead of being shown as a number.
    d.FasInteger(++i, QStringLiteral("jest"), QStringLiteral("!"), true, 18);
    d.F[i].Grid1.column_as_ico = true;
    d.F[i].Grid1.Img = ImageList2();
    d.F[i].Grid1.use_as_order = true;
    const auto text = [&](const char* field, const char* caption, int width, bool order) {
        d.FasString(++i, QLatin1String(field), QString::fromUtf8(caption), true, width, 0, 0);
        d.F[i].Grid1.use_as_order = order;
    };
    text("nazwa", "Dokument", 200, true);
    text("forma", "Forma", 220, true);
    text("Uwagi", "Uwagi", 200, true);
    text("lokalizacja", "Lokalizacja", 150, false);
    text("lokalizacja2", "Kopia", 150, false);
    // Not read from the query: ds1_calcfields fills JD on each row.
    d.FasCalc(++i, QStringLiteral("JD"), QStringLiteral("Status"), false, vfString, 40, 0);
}

void TDOKUMENTY::AddFilters(TRegisterQuery& q)
{
    // The mould id is bound as a parameter and is not spliced into the statement text.
    if (MultiFiltr1->filtr_on()) {
        q.add(QStringLiteral("and D.id_m= :idm"));
        q.bind(QStringLiteral("idm"), MultiFiltr1->idd);
    }
    AddMarkAndIndexFilters(q);
    if (CheckBox1->isChecked())
        q.add(QStringLiteral("and D.jest=0"));
}

void TDOKUMENTY::ds1_calcfields(tdb::DataSet& ds, int row)
{
    // The field indexes are looked up again only when the dataset object or its field count
    // changes, so the per-row path does no name lookups.
    CalcColumns& c = calc_;
    if (c.data != &ds || c.fields != ds.fieldCount())
        c = {&ds, ds.fieldCount(), ds.fieldIndex(QStringLiteral("jest")), ds.fieldIndex(QStringLiteral("JD"))};
    // A result without a JD column has nothing to fill, while a missing jest column counts as 0.
    if (c.jd < 0)
        return;
    // For example, jest 1 shows JEST, and a null or absent jest gives 0, which shows BRAK.
    const int jest = c.jest >= 0 && !ds.field(row, c.jest).isNull() ? ds.field(row, c.jest).asInt() : 0;
    ds.setCalcValue(row, c.jd, StatusText(jest));
}

// --- Card ----------------------------------------------------------------------------------------------------

void TDOKUMENTY::CardFill()
{
    // Nothing is filled when CardBegin returns false.
    if (!CardBegin())
        return;
    const TLN_PHTML& ph = *LorkanPlus->PH;
    // Every value read from the dataset is escaped; the status line is built from fixed text
    // instead.
    const auto v = [this](const char* field) { return esc(DSA->FBN(1, QLatin1String(field))); };
    int idx = 0;
    ph.DBF_VG(sgvg, QStringLiteral("Dokumant"), v("nazwa"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Dostępność dokumentu"),
              QStringLiteral("<b>") + StatusText(DSA->FBNI(1, QStringLiteral("jest"))) + QStringLiteral("</b>"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Forma"), v("forma"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Grupa"), v("uwagi"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Lokalizacja dokumentu"), v("lokalizacja"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Lokalizacja kopii"), v("lokalizacja2"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("ID"), v("id"), idx);
}

// --- Print and export ----------------------------------------------------------------------------------------

QList<TVDOPrintColumn> TDOKUMENTY::PrintColumns()
{
    // The template gives the last column the rest of the table's width.
    return {{QStringLiteral("nazwa"), QStringLiteral("Dokument"), 170, 0},
            {QStringLiteral("forma"), QStringLiteral("Forma"), 180, 0},
            {QStringLiteral("JD"), QStringLiteral("Status"), 40, 0},
            {QStringLiteral("lokalizacja"), QStringLiteral("Lokalizacja"), 150, 0},
            {QStringLiteral("uwagi"), QStringLiteral("uwagi"), 8, 0}};
}

void TDOKUMENTY::PrintTitles(QString& header, QString& header2)
{
    TRegisterForm::PrintTitles(header, header2);
    // Whatever the base class put in the second heading is replaced by today's date in
    // year-month-day form.
    header2 = QStringLiteral("wygenerowano dnia ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void TDOKUMENTY::ExportColumns()
{
    TLN_WF& wf = *LorkanPlus->WF;
    int idx = 0;
    const std::pair<const char*, const char*> texts[] = {{"Nazwa", "Dokument"},
                                                         {"forma", "Forma"},
                                                         {"jd", "Status"},
                                                         {"lokalizacja", "Lokalizacja"},
                                                         {"uwagi", "Uwagi"}};
    // idx is passed to each DSE_SetString, and its final value becomes the export's c_fields.
    for (const auto& [field, caption] : texts)
        wf.DSE_SetString(idx, QLatin1String(field), QString::fromUtf8(caption));
    wf.DSE.c_fields = idx;
}

// --- Editing ---------------------------------------------------------------------------------------------

bool TDOKUMENTY::EditRefused() const
{
    const TLN_Usr& usr = *LorkanPlus->USR;
    // Editing is refused when no one is logged in or the profile number is above 2, so only
    // profiles 0 to 2 may edit.
    return !usr.CU.zalogowany || usr.CU.profil > 2;
}

int TDOKUMENTY::RunEditor(int mode, int id)
{
    // Checked again at the moment the action runs; a refusal returns 0 without opening the dialog.
    if (EditRefused())
        return 0;
    // The editor is owned here and destroyed when RunRowEditor returns, however the dialog ended.
    const std::unique_ptr<TDOKUMENTY_EDIT> editor(new TDOKUMENTY_EDIT(TFormBase::activeParent()));
    return RunRowEditor(*editor, mode, id);
}
