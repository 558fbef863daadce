/*
 * Shows the log1 event log in a grid for one date range and one event type or all types, newest
 * first, with each known type painted in colours passed by the host. Build must run first: it
 * adopts the host's attachment, creates the data set, fills the type box and reads the list once.
 * GetData reruns the query whenever the type box or the date selector changes. Print turns the
 * current data set into a list report. DeleteVisible removes the listed period and type up to the
 * highest id read, then rereads.
 */
#include "dialogs_library/log1view.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/dtrange.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/datasetsource.h"
#include "platform/report/report.h"
#include "platform/richtext/richtext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCzas = QStringLiteral("CZAS");
const QString kUsr = QStringLiteral("USR");
const QString kTypst = QStringLiteral("TYPST");
const QString kEv = QStringLiteral("EV");
// Shared period clause of the list query and the delete, bound through the day and day2 parameters
// from the date selector.
const QString kPeriod = QStringLiteral("and czas>= :day  and czas <= :day2 ");

constexpr int kIconOpen = 26;
constexpr int kIconClosed = 27;
constexpr int kTypstSize = 50;

const QColor kMaroon(0x80, 0, 0);

} // namespace

TLN_DLL_Log1View::TLN_DLL_Log1View()
{
    setObjectName(QStringLiteral("TLN_DLL_Log1View"));
    resize(1000, 600);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(200);
    HTMLComboBox1 = new THTMLComboBox(this);
    HTMLComboBox1->setObjectName(QStringLiteral("HTMLComboBox1"));
    HTMLComboBox1->setMinimumWidth(340);
    XiButton_print = msg_Button(QStringLiteral("Drukuj"), this);
    XiButton_print->setObjectName(QStringLiteral("XiButton_print"));
    XiButton_delete = msg_Button(QStringLiteral("Usuń wszytskie widoczne rekordy"), this);
    XiButton_delete->setObjectName(QStringLiteral("XiButton_delete"));
    // Hidden until Build learns whether the host permits deleting.
    XiButton_delete->setVisible(false);
    XDBGrid1 = new TVXDBGrid(this);
    XDBGrid1->setObjectName(QStringLiteral("XDBGrid1"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(ComboBox1);
    bar->addWidget(HTMLComboBox1);
    bar->addWidget(XiButton_print);
    bar->addStretch();
    bar->addWidget(XiButton_delete);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(XDBGrid1, 1);

    DTSelector1.DateOnly = true;
    // Both the date selector and the type box call GetData, which returns early until Build has
    // created the data set and cleared nosort.
    HTMLComboBox1->OnChange = [this](THTMLComboBox*) { guard([this] { GetData(); }); };
    DTSelector1.Setup(HTMLComboBox1, kIconOpen, kIconClosed);

    connect(ComboBox1, &QComboBox::activated, this, guarded([this](int) { GetData(); }));
    connect(XiButton_print, &QAbstractButton::clicked, this, guarded([this](bool) { Print(); }));
    connect(XiButton_delete, &QAbstractButton::clicked, this, guarded([this](bool) { DeleteVisible(); }));
}

TLN_DLL_Log1View::~TLN_DLL_Log1View()
{
    // The grid's model sits on the data set: detach it first.
    XDBGrid1->setDataSet(nullptr);
}

QString TLN_DLL_Log1View::typeName(int te) const
{
    // Indexes outside 1..lpozycji, including a TE value the host gave no name, yield an empty
    // name, so rname is never read past its filled entries.
    return te >= 1 && te <= lpozycji ? rname[te] : QString();
}

// Item k of the box is type k because item 0 is "wszystko". currentIndex is -1 when the box is
// empty, which maps to 0, all types.
int TLN_DLL_Log1View::chosenType() const { return qMax(0, ComboBox1->currentIndex()); }

void TLN_DLL_Log1View::Build(Firebird::IAttachment* att, const TDLL_ParamsEx& p, bool allowDelete)
{
    db_.adopt(att, 3);
    ds_ = std::make_unique<tdb::DataSet>(db_);
    ds_->addCalcField(kTypst, tdb::FieldKind::Text, kTypstSize);
    // TYPST is computed per row from the TE column, so the grid shows the name for the row's TE
    // number.
    ds_->setCalcHandler([this](tdb::DataSet& ds, int row) {
        ds.setCalcValue(row, kTypst, typeName(ds.field(row, QStringLiteral("TE")).asInt()));
    });
    ds_->setDisplayFormat(kCzas, QStringLiteral("dd.mm.yyyy    hh:mm"));

    XDBGrid1->SetStyl(1, false);
    XDBGrid1->setDataSet(ds_.get());
    XDBGrid1->setColumns({kCzas, kUsr, kTypst, kEv});
    XDBGrid1->Column_As_string(kCzas, QStringLiteral("Czas"), 135, 0, 0);
    XDBGrid1->Column_As_string(kUsr, QStringLiteral("Użytkownik"), 140, 0, 0);
    XDBGrid1->Column_As_string(kTypst, QStringLiteral("Typ zdarzenia"), 180, 180, 180);
    XDBGrid1->Column_As_string(kEv, QStringLiteral("Zdarzenie"), 486, 0, 0);
    // Rows of a known type in its colours; the selected row white on blue.
    XDBGrid1->setDrawColumnCellHandler([this](QPainter* painter, QStyleOptionViewItem& o, const QModelIndex& i) {
        // Every row first gets white-on-blue selection; a known type then replaces only Base and
        // Text, so a selected row still stands out. A TE outside 1..lpozycji keeps the default
        // palette.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            o.palette.setColor(group, QPalette::Highlight, Qt::blue);
            o.palette.setColor(group, QPalette::HighlightedText, Qt::white);
        }
        const int te = ds_->field(i.row(), QStringLiteral("TE")).asInt();
        if (te >= 1 && te <= lpozycji) {
            for (auto group : {QPalette::Active, QPalette::Inactive}) {
                o.palette.setColor(group, QPalette::Base, richtext::fromBgr(quint32(Rcolor[te])));
                o.palette.setColor(group, QPalette::Text, richtext::fromBgr(quint32(Rcolorf[te])));
            }
        }
        XDBGrid1->DefaultDrawColumnCell(painter, o, i);
    });

    // nosort keeps GetData idle while the type box and the selector are reset, so the list is read
    // once, at the end.
    nosort = true;
    // Clamping keeps indexes 1..k inside the arrays of kMaxTypes+1 entries: a host count of 25
    // gives 20 types, a negative one none.
    lpozycji = qBound(0, int(p.i[0]), kMaxTypes);
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("wszystko"));
    for (int k = 1; k <= lpozycji; ++k) {
        rname[k] = dll_PCharToStr(p.s[k]);
        Rcolor[k] = p.c[k];
        // Font colours sit kMaxTypes places after the background ones: type 3 reads its background
        // from c[3] and its font from c[23].
        Rcolorf[k] = p.c[20 + k];
        ComboBox1->addItem(rname[k]);
    }
    setWindowTitle(dll_PCharToStr(p.s[0]));
    ComboBox1->setCurrentIndex(0);
    DTSelector1.SetBM(true);
    nosort = false;
    GetData();
    allowDelete_ = allowDelete;
    XiButton_delete->setVisible(allowDelete);
}

void TLN_DLL_Log1View::GetData()
{
    if (nosort || !ds_)
        return;
    const int te = chosenType();
    // ID>0 gives a fixed where-clause, so the optional type and period lines can each start with
    // "and". Example: type 3 adds TE=:te bound to 3; type 0 adds no type filter.
    QString sql = QStringLiteral("Select * from log1\nwhere ID>0\n");
    if (te != 0)
        sql += QStringLiteral("and TE=:te \n");
    sql += kPeriod + QStringLiteral("\norder by czas desc");
    // Controls are disabled while the query is replaced. The catch re-enables them before
    // rethrowing, so a failed read does not leave the grid frozen.
    ds_->disableControls();
    try {
        ds_->setSql(sql);
        if (te != 0)
            ds_->query().setParam(QStringLiteral("te"), te);
        ds_->query().setDays(QStringLiteral("day"), DTSelector1.DTStart);
        ds_->query().setDays(QStringLiteral("day2"), DTSelector1.DTStop);
        ds_->open();
    } catch (...) {
        ds_->enableControls();
        throw;
    }
    ds_->enableControls();
}

std::unique_ptr<report::Report> TLN_DLL_Log1View::listReport()
{
    auto r = std::make_unique<report::Report>();
    r->name = windowTitle();
    // The event column takes what the two 130-pixel columns leave, so the three columns fill the
    // page width: on a 700-pixel page it is 440 wide.
    const double width = r->pagePixels().width();
    r->setVariable(QStringLiteral("nnn"), windowTitle());

    report::Band& title = r->addBand(report::BandKind::Title, 36);
    report::Cell heading;
    heading.rect = QRectF(0, 0, width, 28);
    heading.text = QStringLiteral("[nnn]");
    heading.font = QFont(QStringLiteral("DejaVu Sans"), 13, QFont::Bold);
    heading.color = kMaroon;
    title.cells = {heading};

    struct Col {
        QString caption, field;
        double width;
    };
    const Col cols[] = {{QStringLiteral("Czas"), kCzas, 130},
                        {QStringLiteral("Użytkownik"), kUsr, 130},
                        {QStringLiteral("Zdarzenie"), kEv, width - 260}};
    QList<report::Cell> captions, values;
    double x = 0;
    for (const Col& c : cols) {
        report::Cell h;
        h.rect = QRectF(x, 0, c.width, 20);
        h.text = c.caption;
        h.plain = true;
        h.frame = true;
        h.font.setBold(true);
        captions.append(h);
        report::Cell v;
        v.rect = QRectF(x, 0, c.width, 18);
        v.field = c.field;
        v.frame = true;
        values.append(v);
        x += c.width;
    }
    // Each band is filled as it is added: adding one may move the others.
    r->addBand(report::BandKind::ColumnHeader, 20).cells = captions;
    r->addBand(report::BandKind::MasterData, 18).cells = values;
    return r;
}

void TLN_DLL_Log1View::Print()
{
    std::unique_ptr<report::Report> r = listReport();
    // The report reads the grid's data set as it stands, so the printout matches the current type
    // and period.
    report::DataSetSource source(*ds_);
    r->source = &source;
    FR_Tool()->Sets(r.get(), 0);
    FR_Tool()->ShowPreview(r.get(), this);
}

void TLN_DLL_Log1View::DeleteVisible()
{
    if (!allowDelete_)
        return;
    if (!dll_YesNo(QStringLiteral("Usunąć wszystkie widoczne rekordy ??  ")))
        return;
    // Rows written after the list was read (by any workstation) have higher ids and stay.
    ds_->fetchAll();
    // fetchAll runs first so that maxid covers every listed row, not only those fetched so far.
    // Example: listed ids 5, 9 and 12 give maxid 12, and a later row 13 stays. An empty list gives
    // 0, and id>0 with id<=0 deletes nothing.
    qint64 maxid = 0;
    for (int row = 0; row < ds_->rowCount(); ++row)
        maxid = std::max(maxid, ds_->field(row, QStringLiteral("ID")).asInt64());
    const int te = chosenType();
    tdb::Transaction tra(db_, tdb::TransactionOptions());
    try {
        tra.start();
        tdb::Query q(db_, tra);
        QString sql = QStringLiteral("delete from log1 where id>0\n");
        if (te != 0)
            sql += QStringLiteral("and TE=:typ \n");
        sql += kPeriod + QStringLiteral("\nand id <= :maxid");
        q.setSql(sql);
        if (te != 0)
            q.setParam(QStringLiteral("typ"), te);
        q.setDays(QStringLiteral("day"), DTSelector1.DTStart);
        q.setDays(QStringLiteral("day2"), DTSelector1.DTStop);
        q.setParam(QStringLiteral("maxid"), maxid);
        q.exec();
        tra.commit();
    } catch (const std::exception& e) {
        tra.rollbackQuietly();
        dll_Message(4, QStringLiteral("Nie udało się usunąć rekordów<br>") + QString::fromUtf8(e.what()).toHtmlEscaped());
    }
    GetData();
}

LRV_EXPORT void QDLLLog1View(Firebird::IAttachment* db, TDLL_ParamsEx p, bool allowDelete)
{
    dll_GuardVoid("QDLLLog1View", [&] {
        if (!db)
            return;
        std::unique_ptr<TLN_DLL_Log1View> f = dll_NewForm<TLN_DLL_Log1View>();
        f->Build(db, p, allowDelete);
        dll_ShowModal(*f);
    });
}
