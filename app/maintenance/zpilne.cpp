/*
 * Shows five lists of events from table ev in an embedded report preview, with a print button and
 * a zoom check box. Unapproved failure reports, unfinished failures, orders in progress, orders
 * due within the alarm days and overdue orders each get a list. The constructor creates the five
 * data sets. On the first show, FormActivate gives each its SQL through SetStatement, opens and
 * fetches it, and then calls buildReport. Lines flattens the lists, in kSections order, into one
 * sequence of heading, column-heading and row entries. A single master band takes each entry's
 * cells and height in its beforePrint handler. The sPodmiot column is calculated per row by
 * ds_calcfields.
 */
#include "app/maintenance/zpilne.h"

#include "app/events/evcodes.h"
#include "app/shell/utd_set.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/report/datasetsource.h"
#include "platform/report/previewwidget.h"
#include "platform/report/previewwindow.h"
#include "platform/report/reportcells.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Serves as the window title, the report name and the report's header text.
const QString kCaption = QStringLiteral("Lista zadań pilnych i przeterminowanych");

// The columns of EV the lists print and name their subjects by.
const QString kEvColumns = QStringLiteral(
    "H.ID, H.timeA, H.name, H.id_m, H.mode, H.OK, H.p_status, H.p_podmiot, H.p_idi, H.p_idw, H.id_t, H.id_op, "
    "H.id_po");

// The first two SELECT lines of a planned list; idColumn is the alias given to the form id. The
// aliases S, S2, T and K it selects from are declared in kDictionaryJoins, so the two must be used
// together.
QStringList plannedHead(const char* idColumn)
{
    return {QStringLiteral("select F.id as ") + QLatin1String(idColumn)
                + QStringLiteral(", F.nazwa ||' [ '||  F.kod1 ||' ]'as forma ,"),
            QStringLiteral("  ") + kEvColumns
                + QStringLiteral(", S.fraza as gIndex , s2.fraza ||' [ '||  s2.kod ||' ]'as wydzial , T.nazwa as "
                                 "narzedzie_n, K.nazwa as karta_n  from ev H")};
}

// The dictionaries, and the tool and the measuring card an order's subject may name.
const QStringList kDictionaryJoins = {QStringLiteral(" Left Join ln_dict S on s.id= H.p_idi "),
                                      QStringLiteral("left join ln_dict S2 on s2.id = h.p_idw"),
                                      QStringLiteral("left join tools T on T.id = H.id_t"),
                                      QStringLiteral("left join pp_karta K on K.id = H.id_op")};

// Layout: A4 portrait, 692 pixels of table in three columns.
constexpr double kLeft = 132, kMiddle = 236, kRight = 324;
// 132 + 236 + 324 = 692.
constexpr double kWidth = kLeft + kMiddle + kRight;
const QColor kMaroon(128, 0, 0);

struct Section {
    TZPILNE::List list;
    const char* heading;
    const char* columns[3];
    bool withTime;      // the left column shows the date and time, else the date
    const char* middle; // the middle column's field
};

// The report's order of the lists.
const Section kSections[] = {
    {TZPILNE::ZA, "Niezatwierdzone zgłoszenia awarii", {"Czas zgłoszenia", "Obiekt", "Zgłoszenie"}, true, "forma"},
    {TZPILNE::NA, "Niezakończone awarie", {"Czas zgłoszenia", "Obiekt", "Awaria"}, true, "forma"},
    {TZPILNE::HT, "Zadania i zlecenia w toku", {"Data", "Podmiot", "Zlecenie"}, false, "spodmiot"},
    {TZPILNE::H, "Zadania i zlecenia zaplanowane na [ld] dni", {"Data", "Podmiot", "Zlecenie"}, false, "spodmiot"},
    {TZPILNE::HP, "Zadania i zlecenia przeterminowane", {"Data", "Podmiot", "Zlecenie"}, false, "spodmiot"},
};

report::Cell textCell(double x, double y, double w, double h, const QString& text)
{
    report::Cell c = report::text(x, y, w, h, text);
    c.plain = true;
    return c;
}

} // namespace

// The printed lines of the report: per list its heading, its column heading
// and its rows, in the report's order of the lists.
class TZPILNE::Lines : public report::DataSource {
public:
    enum class Kind { Heading, Columns, Row };
    struct Entry {
        Kind kind;
        int section;   // index in kSections
        int row;
    };
    // A list's data set with the columns its rows print.
    struct Columns {
        tdb::DataSet* ds = nullptr;
        int time = -1, middle = -1, name = -1;
    };

    // Every section adds its heading and column-heading entries even when it has no rows, so an
    // empty list still prints both. With 2, 0, 3, 0 and 1 rows the report has 10 + 6 = 16 entries.
    // fetchAll comes first so that rowCount is the full count, and column indexes are looked up
    // once per list.
    explicit Lines(TZPILNE& w)
    {
        for (int i = 0; i < int(std::size(kSections)); ++i) {
            const Section& s = kSections[i];
            entries.push_back({Kind::Heading, i, -1});
            entries.push_back({Kind::Columns, i, -1});
            tdb::DataSet& ds = *w.DSA->A[s.list].DS;
            ds.fetchAll();
            columns[i] = {&ds, ds.fieldIndex(QStringLiteral("timea")), ds.fieldIndex(QLatin1String(s.middle)),
                          ds.fieldIndex(QStringLiteral("name"))};
            for (int r = 0; r < ds.rowCount(); ++r)
                entries.push_back({Kind::Row, i, r});
        }
    }

    int rowCount() override { return int(entries.size()); }
    QVariant value(int row, const QString& field) override { return displayText(row, field); }
    // Only c1, c2 and c3, the fields the row band's cells name, give text; any other name gives an
    // empty string.
    QString displayText(int row, const QString& field) override
    {
        if (field == QLatin1String("c1"))
            return text(row, 0);
        if (field == QLatin1String("c2"))
            return text(row, 1);
        if (field == QLatin1String("c3"))
            return text(row, 2);
        return QString();
    }
    // The text of a row's left (0), middle (1) or right (2) cell.
    QString text(int row, int cell) const
    {
        const Entry& e = entries[size_t(row)];
        // Heading and column-heading entries carry their own literal cells, so they have no field
        // text.
        if (e.kind != Kind::Row)
            return QString();
        const Columns& c = columns[e.section];
        switch (cell) {
        case 0: {
            // A time of zero days is taken as no date and leaves the cell empty.
            const double t = c.ds->field(e.row, c.time).asDays();
            if (t == 0)
                return QString();
            if (!kSections[e.section].withTime)
                return Tmytime::DateText(t);
            QString stamp = Tmytime::DateTimeText(t);
            // Drops the last three characters of the stamp.
            stamp.chop(3);   // to the minute
            return stamp;
        }
        case 1: return c.ds->field(e.row, c.middle).asString();
        case 2: return c.ds->field(e.row, c.name).asString();
        default: return QString();
        }
    }

    std::vector<Entry> entries;
    Columns columns[std::size(kSections)];
};

// clock returns the current time as a day count. The same reading sets the query's day boundaries
// and the printed stamp.
TZPILNE::TZPILNE(QWidget* parent) : TFormBase(parent), clock([] { return Tmytime::Now(); })
{
    setObjectName(QStringLiteral("TZPILNE"));
    setWindowTitle(kCaption);
    resize(900, 700);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    XiButton_print = NewSilverButton(this, QStringLiteral("XiButton_print"), QStringLiteral("Drukuj"));
    CheckBox1 = new QCheckBox(QStringLiteral("ZOOM"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    top->addWidget(XiButton_print);
    top->addWidget(CheckBox1);
    top->addStretch();
    main->addLayout(top);
    frxPreview1 = new report::PreviewWidget(this);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    main->addWidget(frxPreview1, 1);
    connect(XiButton_print, &QAbstractButton::clicked, this, [this] { XiButton_printClick(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    // Five data sets without grids; the subject on the planned lists.
    DSA = new TDSARRAY(this);
    DSA->DB = LorkanPlus->CFG->DB.BaseDataBase;
    // Creates every data set from NA to ZA. The subject handler goes only on created sets between
    // H and HT.
    for (int nr = NA; nr <= ZA; ++nr) {
        DSA->CreateDS(nr, nullptr, nullptr, QString());
        if (DSA->A[nr].use && nr >= H && nr <= HT)
            DSA->A[nr].DS->setCalcHandler([this](tdb::DataSet& d, int row) { ds_calcfields(d, row); });
    }
}

TZPILNE::~TZPILNE()
{
    // The preview is detached before the report owned by this window is destroyed, so it never
    // holds a freed report.
    frxPreview1->setReport(nullptr);
    DSA->CloseAll();
}

void TZPILNE::SetStatement(tdb::DataSet& ds, int nr, double now, int alarmDays)
{
    QStringList l;
    switch (nr) {
    case NA:
        l << QStringLiteral("select E.ID, E.timeA, E.name ,F.nazwa ||' [ '||  F.kod1 ||' ]'as forma   from EV E")
          << QStringLiteral("left join formy F on F.id = E.id_m")
          << QStringLiteral("where  E.mode=0 and E.OK = 0 order by timeA desc");
        break;
    case H:
        l << plannedHead("forma_id") << QStringLiteral(" left join formy F on F.id = H.id_m") << kDictionaryJoins
          << QStringLiteral("where  H.mode >6 and H.p_status = 0 and  h.timea>= :day  and h.timea <= :day2 ")
          << QStringLiteral("order by timeA desc");
        break;
    case HP:
        l << plannedHead("formy_id") << QStringLiteral(" left join Formy F on F.id = H.id_m") << kDictionaryJoins
          << QStringLiteral("where  H.mode >6 and H.p_status = 0 and   h.timea <= :day ")
          << QStringLiteral("order by timeA desc");
        break;
    case HT:
        l << plannedHead("forma_id") << QStringLiteral(" left join formy F on F.id = H.id_m") << kDictionaryJoins
          << QStringLiteral("where  H.mode =7 and H.p_status = 1   ") << QStringLiteral("order by timeA desc");
        break;
    case ZA:
        l << QStringLiteral("select F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as forma , trim(u1.nazwisko ||' '|| coalesce(u1.imie, ''))"
                            " as po, u1.id as po_id , ")
          << QStringLiteral(" ") + kEvColumns + QStringLiteral(" from ev H")
          << QStringLiteral(" left join formy F on F.id = H.id_m")
          << QStringLiteral("left join ln_users U1 on u1.id = h.id_po") << QStringLiteral("where H.mode =3 and ok=0")
          << QStringLiteral("order by timeA desc");
        break;
    default: return;
    }
    // Joined with newlines so that fragments without a leading space, such as "left join ln_dict
    // S2", still stay apart from the previous token.
    ds.setSql(l.join(u'\n'));
    if (nr == H) {
        ds.query().setParam(QStringLiteral("day"), tdb::dateTimeFromDays(now));
        ds.query().setParam(QStringLiteral("day2"), tdb::dateTimeFromDays(now + alarmDays + 1));
    } else if (nr == HP) {
        ds.query().setParam(QStringLiteral("day"), tdb::dateTimeFromDays(now));
    }
}

// Null for any nr outside NA..ZA, and for a list FormActivate has not yet read.
report::DataSetSource* TZPILNE::Source(int nr) const { return nr >= NA && nr <= ZA ? sources_[nr].get() : nullptr; }

void TZPILNE::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    FormActivate();
}

void TZPILNE::FormActivate()
{
    // Once first is set, the lists are not read again, so showing the window again keeps the data
    // of its first showing.
    if (first)
        return;
    first = true;
    const double now = clock();
    try {
        for (int nr = NA; nr <= ZA; ++nr) {
            // A data set that could not be created aborts the whole load with the connection
            // message.
            if (!DSA->A[nr].use)
                throw std::runtime_error("brak połączenia z bazą danych");
            tdb::DataSet& ds = *DSA->A[nr].DS;
            ds.close();
            SetStatement(ds, nr, now, td_set.alarm_dni);
            // Cleared before adding, so the data set holds one sPodmiot column at most.
            ds.clearCalcFields();
            if (nr >= H)
                ds.addCalcField(QStringLiteral("sPodmiot"), tdb::FieldKind::Text, 100);
            ds.open();
            ds.fetchAll();
            sources_[nr] = std::make_unique<report::DataSetSource>(ds);
        }
    } catch (const std::exception& e) {
        // Database errors give their own message; any other exception gives what(), read as UTF-8.
        const QString why = dynamic_cast<const tdb::Error*>(&e) ? static_cast<const tdb::Error&>(e).message()
                                                                 : QString::fromUtf8(e.what());
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się odczytać danych raportu<br>") + richtext::escape(why));
        // The reject is queued because this runs inside showEvent; the window finishes showing and
        // then closes.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    CheckBox1->setChecked(false);
    // Built only after every list is fetched, because Lines reads all five data sets.
    buildReport();
    frxPreview1->setReport(frxReport1.get());
}

// Column indexes are cached in subjectColumns_. They are refreshed when another data set calls, or
// at row 0, the first row of a newly opened statement. A missing column is reported by asking ds
// for it by name, which throws the data set's own error.
void TZPILNE::ds_calcfields(tdb::DataSet& ds, int row)
{
    // The columns are looked up once per opened statement.
    SubjectColumns& c = subjectColumns_;
    if (c.ds != &ds || row == 0) {
        const auto index = [&ds, row](const char* name) {
            const int i = ds.fieldIndex(QLatin1String(name));
            if (i < 0)
                ds.field(row, QLatin1String(name));   // throws the data set's own error
            return i;
        };
        c = {&ds, index("p_podmiot"), index("forma"), index("gIndex"), index("narzedzie_n"), index("karta_n"),
             index("sPodmiot")};
    }
    const int podmiot = ds.field(row, c.podmiot).asInt();
    QString text;
    // A subject kind not listed leaves sPodmiot empty. A group of forms shows "GRUPA: " followed
    // by the dictionary phrase.
    switch (podmiot) {
    case ev::podmiot::Forma:
    case ev::podmiot::Ogolne: text = ev::podmiotText(podmiot, ds.field(row, c.forma).asString()); break;
    case ev::podmiot::GrupaForm: text = QStringLiteral("GRUPA: ") + ds.field(row, c.gIndex).asString(); break;
    case ev::podmiot::Narzedzie: text = ev::podmiotText(podmiot, ds.field(row, c.narzedzie).asString()); break;
    case ev::podmiot::Opomiarowanie: text = ev::podmiotText(podmiot, ds.field(row, c.karta).asString()); break;
    default: break;
    }
    ds.setCalcValue(row, c.text, text);
}

void TZPILNE::buildReport()
{
    // The report keeps only a raw pointer to lines_ and the band handler captures one too, so
    // lines_ must live as long as frxReport1.
    lines_ = std::make_unique<Lines>(*this);
    frxReport1 = std::make_unique<report::Report>();
    report::Report& r = *frxReport1;
    r.name = kCaption;
    r.source = lines_.get();
    // The lists stay as read while the window lives: a page is drawn when first shown.
    r.lazyPages = true;
    FR_Tool()->SetStdVariable(&r, kCaption, Tmytime::DateTimeText(clock()), td_set.stopka1);
    // Fills "[ld]" in the heading of the due-orders list with the alarm days.
    r.setVariable(QStringLiteral("ld"), QString::number(td_set.alarm_dni));

    report::Band& title = r.addBand(report::BandKind::Title, 46);
    report::Cell head;
    head.rect = QRectF(0, 0, kWidth, 22);
    head.text = QStringLiteral("[v_header]");
    head.font.setPointSize(12);
    head.font.setBold(true);
    title.cells << head;
    head.rect = QRectF(0, 22, kWidth, 18);
    head.text = QStringLiteral("[v_header2]");
    // Restores the default cell font so the second title line is not bold at 12 points.
    head.font = report::Cell{}.font;
    title.cells << head;

    // One master band serves every entry. Its height of 18 is replaced per entry in beforePrint.
    report::Band& master = r.addBand(report::BandKind::MasterData, 18);
    // Per list its printed bands, made once.
    struct Printed {
        QList<report::Cell> heading, columns, row;
    };
    // Shared so the band handler's copy of the pointer reaches the same vectors, which are built
    // once here.
    auto printed = std::make_shared<std::vector<Printed>>();
    const double widths[] = {kLeft, kMiddle, kRight};
    for (const Section& s : kSections) {
        Printed p;
        report::Cell c;
        c.rect = QRectF(0, 8, kWidth, 20);
        c.text = QString::fromUtf8(s.heading);   // "[ld]": the alarm days
        c.font.setBold(true);
        c.color = Qt::white;
        c.back = kMaroon;
        p.heading << c;
        double x = 0;
        // Cells are placed side by side: x = 0, 132, 368 with widths 132, 236, 324.
        for (int i = 0; i < 3; ++i) {
            report::Cell h = textCell(x, 0, widths[i], 20, QString::fromUtf8(s.columns[i]));
            h.font.setBold(true);
            h.frame = true;
            p.columns << h;
            // A row's cell shows its field: its text is read when it is measured or drawn.
            report::Cell cell = textCell(x, 0, widths[i], 18, QString());
            cell.field = QStringLiteral("c%1").arg(i + 1);
            cell.frame = true;
            cell.wrap = true;   // every row grows to its tallest cell
            p.row << cell;
            x += widths[i];
        }
        // The heading line's thicker bottom frame.
        report::Cell line = textCell(0, 18, kWidth, 2, QString());
        line.back = Qt::black;
        p.columns << line;
        printed->push_back(std::move(p));
    }
    Lines* lines = lines_.get();
    // Cells and height are swapped in per entry. A heading takes 28, its 20-high cell starting at
    // y 8; a column heading takes 20; a row takes 18, which wrapping can grow. A row outside the
    // entries leaves the band unchanged.
    master.beforePrint = [lines, printed](report::Report&, report::Band& b, int row) {
        if (row < 0 || row >= lines->rowCount())
            return;
        const Lines::Entry& e = lines->entries[size_t(row)];
        const Printed& p = (*printed)[size_t(e.section)];
        switch (e.kind) {
        case Lines::Kind::Heading:
            b.cells = p.heading;
            b.height = 28;
            break;
        case Lines::Kind::Columns:
            b.cells = p.columns;
            b.height = 20;
            break;
        case Lines::Kind::Row:
            b.cells = p.row;
            b.height = 18;
            break;
        }
    };
    report::Band& footer = r.addBand(report::BandKind::PageFooter, 22);
    report::Cell f;
    // The footer text takes 692 − 150 = 542 points on the left; the page number takes the last
    // 150, right-aligned.
    f.rect = QRectF(0, 4, kWidth - 150, 16);
    f.text = QStringLiteral("[v_stopka]");
    footer.cells << f;
    f.rect = QRectF(kWidth - 150, 4, 150, 16);
    f.text = QStringLiteral("[Page] z [TotalPages#]");
    f.align = Qt::AlignRight | Qt::AlignVCenter;
    footer.cells << f;
}

void TZPILNE::XiButton_printClick()
{
    if (!frxReport1)
        return;
    // Detached while the separate preview shows the report, then attached again and the zoom
    // setting reapplied.
    frxPreview1->setReport(nullptr);
    FR_Tool()->ShowPreview(frxReport1.get(), this);
    frxPreview1->setReport(frxReport1.get());
    FR_Tool()->Zoom(CheckBox1->isChecked(), frxPreview1);
}

void TZPILNE::CheckBox1Click() { FR_Tool()->Zoom(CheckBox1->isChecked(), frxPreview1); }
