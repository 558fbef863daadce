/*
 * Builds and runs the modal editor of one event row. The constructor creates the common controls
 * and, when work is true, the work-part controls, but places only the mould and the person;
 * subclasses place the rest through addLeft, addRight, addBeside, addBottom and layOutWork. On
 * first activation FormActivate either reads row idd into the controls (mode 1) or fills defaults
 * for a new row, then hands an edited row's values to GuardOpened. OK gathers every error line,
 * may fill empty hours from the times, then writes through TEvWriter inside Write, setting idd_out
 * and Tag 10 only on success. Null work-part pointers are the shared sign that an editor has no
 * work part.
 */
#include "app/maintenance/ev_set_base.h"

#include "app/events/evcodes.h"
#include "app/events/evlabels.h"
#include "app/events/evwriter.h"
#include "app/shell/utd_tools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/headinglabel.h"
#include "framework/dataui/memolimit.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/numberboxes.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/charcut.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <exception>

namespace {

// Whole seconds of a day count.
qint64 secondsOf(double days) { return qint64(std::llround(days * 86400.0)); }

// The present moment in whole seconds, as a new event's times are kept.
double nowInWholeSeconds()
{
    // Drops the milliseconds by rebuilding the time from hour, minute and second: 10:15:42.731
    // becomes 10:15:42, so a new report time carries no fraction of a second.
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return Tmytime::FromQDateTime(now);
}

} // namespace

// Texts is copied by value, which copies its five pointers only; the strings they point to are
// read again in FormActivate and Errors, long after construction.
TEV_SET_BASE::TEV_SET_BASE(QWidget* parent, const Texts& texts, bool work) : TEV_EDIT_ROAD(parent), texts_(texts)
{
    setWindowTitle(QString::fromUtf8(texts.caption));
    setModal(true);

    // The heading starts with addHeading; FormActivate replaces it with editHeading when an
    // existing row is opened.
    QVBoxLayout* outer =
        HeadedLayout(Label22, Label23, QString::fromUtf8(texts.addHeading), QString::fromUtf8(texts.secondLine));
    left_ = new QVBoxLayout;
    right_ = new QVBoxLayout;
    left_->setSpacing(2);
    right_->setSpacing(2);
    AddColumns(outer, left_, right_, 1);

    // Mould and person are read-only: their values come only from the pick buttons connected
    // below, and the id each pick stores in the control's Tag is what Errors and CommonValues
    // read.
    MultiEdit1 = NewEdit("MultiEdit1", meString);
    MultiEdit1->setROnly(true);
    MultiEdit2 = NewEdit("MultiEdit2", meString);
    MultiEdit2->setROnly(true);
    MultiEdit3 = NewEdit("MultiEdit3", meString);
    MultiEdit3->setMeButton(false);
    // The typed limit matches the ev::kNameLength that CommonValues passes to leftChars for the
    // description.
    MultiEdit3->edit()->setMaxLength(ev::kNameLength);
    MultiEdit6 = NewEdit("MultiEdit6", meDateTime);
    MultiEdit10 = NewEdit("MultiEdit10", meString);
    MultiEdit10->setMeButton(false);
    MultiEdit10->edit()->setMaxLength(ev::kNameLength);
    AdvMemo1 = NewMemo("AdvMemo1", this);
    connect(MultiEdit1, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit1ButtonClick(); });
    connect(MultiEdit2, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit2ButtonClick(); });

    // Without work every work-part pointer keeps its null default; readRow, prepareNew,
    // RecomputeHours, Errors and CommonValues test MultiEdit9 before touching them, while
    // layOutWork uses them without a test.
    if (work) {
        MultiEdit9 = NewEdit("MultiEdit9", meBool);
        MultiEdit7 = NewEdit("MultiEdit7", meDateTime);
        MultiEdit8 = NewEdit("MultiEdit8", meDateTime);
        MultiEdit16 = NewEdit("MultiEdit16", meFloat);
        MultiEdit17 = NewEdit("MultiEdit17", meFloat);
        MultiEdit14 = NewEdit("MultiEdit14", meFloat);
        MultiEdit15 = NewEdit("MultiEdit15", meFloat);
        CheckBox1 = new QCheckBox(QStringLiteral("Baza Wiedzy"), this);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        CheckBox2 = new QCheckBox(QStringLiteral("Przeliczaj puste wartości  po zamknięciu  okna"), this);
        CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
        // Checked by default, so OK fills hours still at 0 from the times unless the user unticks
        // it.
        CheckBox2->setChecked(true);
        // These three buttons are created unplaced; layOutWork puts the two duration buttons
        // beside the start and end times and the recompute button at the end of the hours row.
        StartDurationButton = NewSilverButton(this, QString(), QStringLiteral("..."));
        EndDurationButton = NewSilverButton(this, QString(), QStringLiteral("..."));
        RecomputeButton = NewSilverButton(this, QString(), QStringLiteral(">"));
        for (TXiButton* b : {StartDurationButton, EndDurationButton, RecomputeButton})
            b->setFixedSize(24, 22);
        // A change of the finished status enables or disables the end time and its button.
        connect(MultiEdit9, &TMultiEdit::OnChangeV, this, [this] { MultiEdit9ChangeV(); });
        connect(StartDurationButton, &QAbstractButton::clicked, this, [this] { StartDurationClick(); });
        connect(EndDurationButton, &QAbstractButton::clicked, this, [this] { EndDurationClick(); });
        // The manual recompute passes false and so overwrites every hour the times yield, unlike
        // the recompute run on OK.
        connect(RecomputeButton, &QAbstractButton::clicked, this, [this] { RecomputeHours(false); });
    }

    // Mould and person are the first two rows of the left column; a subclass's addLeft calls
    // follow them.
    addLeft(QStringLiteral("Forma"), MultiEdit1);
    addLeft(QStringLiteral("Pracownik"), MultiEdit2);

    // addBottom later inserts its controls into this row at positions counted from 0.
    const TOkCancelRow okRow = OkCancelRow(this);
    bottom_ = okRow.row;
    XiButton1 = okRow.ok;
    XiButton2 = okRow.cancel;
    outer->addLayout(bottom_);
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { XiButton2Click(); });
}

// Child widgets and layouts belong to their Qt parents, so nothing is deleted here.
TEV_SET_BASE::~TEV_SET_BASE() = default;

TXiButton* TEV_SET_BASE::newButton(const char* name, const QString& caption)
{
    return NewSilverButton(this, QString::fromLatin1(name), caption);
}

namespace {

// Adds an optional caption label above the control, then a fresh horizontal row holding the
// control; the row is handed back through the reference so addBeside can add to it. An empty
// caption adds no label but still a row.
void addCaptioned(QVBoxLayout* column, QWidget* owner, const QString& caption, QWidget* w, QHBoxLayout*& row)
{
    if (!caption.isEmpty()) {
        auto* l = new QLabel(caption, owner);
        l->setObjectName(w->objectName() + QStringLiteral("_caption"));
        // The buddy makes the caption's mnemonic move focus to the control.
        l->setBuddy(w);
        column->addWidget(l);
    }
    row = new QHBoxLayout;
    // Stretch 1 gives the control the row's spare width, so anything added beside it keeps its
    // natural size.
    row->addWidget(w, 1);
    column->addLayout(row);
}

} // namespace

// Both columns share lastRow_, so addBeside joins whichever row, left or right, was added last.
void TEV_SET_BASE::addLeft(const QString& caption, QWidget* w) { addCaptioned(left_, this, caption, w, lastRow_); }

void TEV_SET_BASE::addRight(const QString& caption, QWidget* w) { addCaptioned(right_, this, caption, w, lastRow_); }

// Before any addLeft or addRight there is no row, and the widget is not placed.
void TEV_SET_BASE::addBeside(QWidget* w)
{
    if (lastRow_)
        lastRow_->addWidget(w);
}

// The stretch after the last row holds the rows at the top; rows added after it would sit below
// the stretch.
void TEV_SET_BASE::leftColumnEnds() { left_->addStretch(1); }

// The post-increment keeps call order: the first control goes to position 0, the second to 1, all
// ahead of what the row already held.
void TEV_SET_BASE::addBottom(QWidget* w) { bottom_->insertWidget(bottomCount_++, w); }

// Only for an editor built with work true: it dereferences the work-part pointers without testing
// them.
void TEV_SET_BASE::layOutWork(const QString& statusCaption, const QString& onText, const QString& offText,
                              const QString& memoCaption)
{
    MultiEdit9->MeOnTxt = onText;
    MultiEdit9->MeOffTxt = offText;
    // Starts unticked; readRow or prepareNew sets the real status on first activation.
    MultiEdit9->setVBool(false);
    addLeft(statusCaption, MultiEdit9);
    addLeft(QStringLiteral("Czas zgłoszenia zdarzenia"), MultiEdit6);
    addLeft(QStringLiteral("Czas rozpoczęcia obsługi zdarzenia"), MultiEdit7);
    addBeside(StartDurationButton);
    addLeft(QStringLiteral("Czas zakończenia obsługi zdarzenia"), MultiEdit8);
    addBeside(EndDurationButton);
    leftColumnEnds();

    addRight(QStringLiteral("Szacowany koszt obsługi zdarzenia"), MultiEdit16);
    auto* hours = new QLabel(QStringLiteral("Szacowany czas    (roboczogodziny)"), this);
    hours->setObjectName(QStringLiteral("Label_hours"));
    right_->addWidget(hours);
    auto* row = new QHBoxLayout;
    // Each hour box gets its own small column of caption over box, so the three stand side by side
    // in one row.
    const std::pair<const char*, TMultiEdit*> cells[] = {
        {"Oczekiwania", MultiEdit17}, {"Pracy", MultiEdit14}, {"Przestoju", MultiEdit15}};
    for (auto [caption, e] : cells) {
        auto* cell = new QVBoxLayout;
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(e->objectName() + QStringLiteral("_caption"));
        l->setBuddy(e);
        e->setMinimumWidth(80);
        cell->addWidget(l);
        cell->addWidget(e);
        row->addLayout(cell);
    }
    RecomputeButton->setParent(this);
    // Aligned to the bottom so the button lines up with the boxes rather than their captions.
    row->addWidget(RecomputeButton, 0, Qt::AlignBottom);
    right_->addLayout(row);
    addRight(memoCaption, AdvMemo1);
    right_->addWidget(CheckBox1);
    addRight(QStringLiteral("Uwagi dla przełożonych"), MultiEdit10);
    right_->addWidget(CheckBox2);
}

// --- Opening ---------------------------------------------------------------------------------------

QStringList TEV_SET_BASE::ReadLines(bool withExploitationId)
{
    // The lines join into one statement that reads one row by :idd, with display texts for the
    // mould, both persons and three dictionaries. The two variants differ only in
    // Teksploatacji_id; readRow asks for it unless EventMode is ev::mode::Awaria.
    return {
        QStringLiteral("select F.id as forma_id, F.nazwa ||' [ '||  F.kod1 ||' ]'as forma , trim(u1.nazwisko ||' '|| coalesce(u1.imie, ''))"
                       " as po, u1.id as po_id , trim(u2.nazwisko ||' '|| coalesce(u2.imie, '')) as pw, u2.id as pw_id,"),
        withExploitationId
            ? QStringLiteral("SK.fraza as kategoria,SK.id as kategoria_id, TA.fraza as Tawarii,TA.id as Tawarii_id, "
                             "TE.fraza as Teksploatacji, TE.id as Teksploatacji_id,  H.* from ev H")
            : QStringLiteral("SK.fraza as kategoria,SK.id as kategoria_id, TA.fraza as Tawarii,TA.id as Tawarii_id, "
                             "TE.fraza as Teksploatacji,  H.* from ev H"),
        QStringLiteral(" left join formy F on F.id = H.id_m"),
        QStringLiteral("left join ln_users U1 on u1.id = h.id_po"),
        QStringLiteral("left join ln_users U2 on u2.id = h.id_pw"),
        QStringLiteral("left join ln_dict SK on SK.id = h.kategoria"),
        QStringLiteral("left join ln_dict TA on TA.id = h.a_typ"),
        QStringLiteral("left join ln_dict TE on TE.id = h.e_typ"),
        QStringLiteral("where H.id = :idd"),
    };
}

// Only a new row (mode 0) opened by a user of profile 4 is refused: mode 1 with profile 4, or mode
// 0 with profile 2, is allowed.
bool TEV_SET_BASE::PersonPickAllowed(int mode, int profil) { return !(mode == 0 && profil == 4); }

// The body runs once: first latches, so later activations keep what the user typed.
void TEV_SET_BASE::FormActivate()
{
    if (first)
        return;
    first = true;
    LorkanPlus->VCL->ADVMemoSet(AdvMemo1);
    // no_set stays on until every control, the subclass's own included through LoadOwn or
    // PrepareOwn, is filled.
    no_set = true;
    if (mode == 1) {
        Label22->setText(QString::fromUtf8(texts_.editHeading));
        QString message;
        // On failure the message goes to ReadFailed and readValues stays empty, so the guard below
        // is skipped.
        if (!readRow(message))
            ReadFailed(message);
    } else {
        prepareNew();
    }
    // Evaluated after loading, for new and edited rows alike.
    MultiEdit2->button()->setEnabled(PersonPickAllowed(mode, LorkanPlus->USR->CU.profil));
    // Brings the end time's enabled state into line with the status just loaded or defaulted.
    if (MultiEdit9)
        MultiEdit9ChangeV();
    no_set = false;
    // The guard receives the update values as loaded, paired with the map from column names to the
    // controls showing them; save later passes rowGuard to updateRow.
    if (mode == 1 && !readValues.isEmpty())
        GuardOpened(Values(true), {{"id_m", MultiEdit1}, {"id_po", MultiEdit2}, {"name", MultiEdit3}, {"timea", MultiEdit6},
                                   {"txt1", AdvMemo1}, {"uwagiw", MultiEdit10}, {"ok", MultiEdit9}, {"timeb", MultiEdit7},
                                   {"timee", MultiEdit8}, {"koszt", MultiEdit16}, {"kosztc", MultiEdit17},
                                   {"godzinp", MultiEdit14}, {"downtime", MultiEdit15}, {"bw", CheckBox1}});
}

bool TEV_SET_BASE::readRow(QString& message)
{
    // ReadOne binds idd to :idd and calls the lambda for the row it reads; a failure comes back in
    // message.
    return ReadOne(ReadLines(EventMode() != ev::mode::Awaria), QStringLiteral("idd"), idd, QStringLiteral("zdarzenia"),
                   [this](const tdb::Query& q) {
        // Kept for FormActivate, which guards the row only when this holds values.
        readValues = RowValues(q);
        MultiEdit1->setVString(q.field(QStringLiteral("forma")).asString());
        // The ids go into Tag, which is what CommonValues writes; the visible text is for display.
        MultiEdit1->Tag = q.field(QStringLiteral("forma_id")).asInt();
        MultiEdit2->setVString(PersonOf(q, QStringLiteral("po"), QStringLiteral("po_id")));
        MultiEdit2->Tag = q.field(QStringLiteral("po_id")).asInt();
        MultiEdit3->setVString(q.field(QStringLiteral("name")).asString());
        MultiEdit6->setVDateTime(q.field(QStringLiteral("timea")).asDays());
        AdvMemo1->setPlainText(q.field(QStringLiteral("txt1")).asString());
        MultiEdit10->setVString(q.field(QStringLiteral("uwagiw")).asString());
        if (MultiEdit9) {
            // Any nonzero ok reads as finished.
            MultiEdit9->setVBool(q.field(QStringLiteral("ok")).asInt() != 0);
            MultiEdit7->setVDateTime(q.field(QStringLiteral("timeb")).asDays());
            MultiEdit8->setVDateTime(q.field(QStringLiteral("timee")).asDays());
            MultiEdit16->setVFloat(q.field(QStringLiteral("koszt")).asDouble());
            MultiEdit17->setVFloat(q.field(QStringLiteral("kosztc")).asDouble());
            MultiEdit14->setVFloat(q.field(QStringLiteral("godzinp")).asDouble());
            MultiEdit15->setVFloat(q.field(QStringLiteral("downtime")).asDouble());
            CheckBox1->setChecked(q.field(QStringLiteral("bw")).asInt() != 0);
        }
        // Called last, so a subclass loads its own fields from the same query after the common
        // ones.
        LoadOwn(q);
    }, message);
}

// Times and hours start at 0, the value the rest of the editor treats as not given.
void TEV_SET_BASE::prepareNew()
{
    const TLN_USR_c& cu = LorkanPlus->USR->CU;
    MultiEdit6->setVDateTime(nowInWholeSeconds());
    MultiEdit2->setVString(cu.user2);
    MultiEdit2->Tag = cu.id;
    if (MultiEdit9) {
        MultiEdit9->setVBool(false);
        MultiEdit7->setVDateTime(0);
        MultiEdit8->setVDateTime(0);
        for (TMultiEdit* e : {MultiEdit16, MultiEdit17, MultiEdit14, MultiEdit15})
            e->setVFloat(0);
    }
    PrepareOwn();
}

// --- Controls ------------------------------------------------------------------------------------------

void TEV_SET_BASE::MultiEdit1ButtonClick()
{
    // A cancelled pick keeps the field's mould.
    TD_Tools->FormaToMultiEdit(MultiEdit1);
}

void TEV_SET_BASE::MultiEdit2ButtonClick()
{
    // A cancelled pick keeps the person.
    TD_Tools->UserToMultiEdit(MultiEdit2, QStringLiteral("Pracownik odpowiedzialny"));
}

// The end time and its button follow the finished status; the start time stays editable either
// way.
void TEV_SET_BASE::MultiEdit9ChangeV()
{
    const bool on = MultiEdit9->vBool();
    MultiEdit8->setEnabled(on);
    EndDurationButton->setEnabled(on);
}

bool TEV_SET_BASE::finished() const { return MultiEdit9 && MultiEdit9->vBool(); }
double TEV_SET_BASE::timea() const { return MultiEdit6->vDateTime(); }
// Without the work part the start and end times read 0, the same as a time not given.
double TEV_SET_BASE::timeb() const { return MultiEdit7 ? MultiEdit7->vDateTime() : 0; }
double TEV_SET_BASE::timee() const { return MultiEdit8 ? MultiEdit8->vDateTime() : 0; }

// Does nothing without the work part. eventHours derives each of the three hours from the times;
// an empty optional leaves its box as it is. With onlyEmpty a box is filled only if it holds
// exactly 0: work hours of 3.5 stay 3.5 while waiting hours of 0 take the derived value.
void TEV_SET_BASE::RecomputeHours(bool onlyEmpty)
{
    if (!MultiEdit9)
        return;
    const ev::TEvHours h = ev::eventHours(timea(), timeb(), timee());
    const auto apply = [onlyEmpty](TMultiEdit* e, const std::optional<double>& v) {
        if (v && (!onlyEmpty || e->vFloat() == 0))
            e->setVFloat(*v);
    };
    apply(MultiEdit17, h.kosztc);
    apply(MultiEdit14, h.godzinp);
    apply(MultiEdit15, h.downtime);
}

// Sets to from the base plus a span the user picks in seconds; a base of 0 only shows noBase. The
// dialog starts from the current span when to is set, else from 0, and a negative span starts at
// 0: base 10:00:00 and to 11:30:00 give 5400, and choosing 7200 sets to 12:00:00.
void TEV_SET_BASE::durationClick(TMultiEdit* from, TMultiEdit* to, const QString& label, const QString& noBase)
{
    const double base = from->vDateTime();
    if (base == 0) {
        LorkanPlus->D->OK_Info(noBase);
        return;
    }
    const double later = to->vDateTime();
    const qint64 start = later == 0 ? 0 : secondsOf(later) - secondsOf(base);
    const int chosen = LorkanPlus->D->DGMToSec(windowTitle(), label, int(std::max<qint64>(start, 0)));
    // The span is added to the base's own date and time of day, milliseconds kept.
    QDate d;
    QTime t;
    // Working in UTC makes addSecs plain arithmetic, with no daylight-saving shift between base
    // and result.
    tdb::dateAndTimeFromDays(base, &d, &t);
    const QDateTime sum = QDateTime(d, t, Qt::UTC).addSecs(chosen);
    to->setVDateTime(tdb::daysFromDate(sum.date(), sum.time()));
}

void TEV_SET_BASE::StartDurationClick()
{
    durationClick(MultiEdit6, MultiEdit7, QStringLiteral("Czas od zgłoszenia do rozpoczęcia"),
                  QStringLiteral("Najpierw podaj czas zgłoszenia zdarzenia"));
}

void TEV_SET_BASE::EndDurationClick()
{
    durationClick(MultiEdit7, MultiEdit8, QStringLiteral("Czas od rozpoczęcia do zakończenia"),
                  QStringLiteral("Najpierw podaj czas rozpoczęcia obsługi zdarzenia"));
}

// --- Saving --------------------------------------------------------------------------------------------------

QStringList TEV_SET_BASE::Errors() const
{
    // Lines are collected in a fixed order: mould, description, the subclass's own, number boxes
    // in error, then the time order, so the caller can show them all at once.
    QStringList lines;
    // Tag 0 means no mould was picked.
    if (MultiEdit1->Tag == 0)
        lines << QString::fromUtf8(texts_.noMouldLine);
    // A description of spaces only counts as missing.
    if (MultiEdit3->vString().trimmed().isEmpty())
        lines << QStringLiteral("imgx3 Nie podano opisu zdarzenia<br>");
    lines << OwnErrors();
    // A number box in error would save a value nobody sees.
    for (const TMultiEdit* e : numberBoxesInError(this))
        lines << QStringLiteral("imgx3 ") + numberErrorLine(e) + QStringLiteral("<br>");
    // Negative hours otherwise.
    if (MultiEdit9) {
        const double a = timea(), b = timeb(), e = timee();
        // Each comparison is skipped when either of its times is 0, that is not given: report 0,
        // start 5 and end 4 give only the first line.
        if (b != 0 && e != 0 && e < b)
            lines << QStringLiteral("imgx3 Czas zakończenia jest wcześniejszy niż czas rozpoczęcia.<br>");
        if (a != 0 && b != 0 && b < a)
            lines << QStringLiteral("imgx3 Czas rozpoczęcia jest wcześniejszy niż czas zgłoszenia.<br>");
        if (a != 0 && e != 0 && e < a)
            lines << QStringLiteral("imgx3 Czas zakończenia jest wcześniejszy niż czas zgłoszenia.<br>");
    }
    return lines;
}

QVariantMap TEV_SET_BASE::CommonValues() const
{
    // id_p and a_kod are written as 0. Texts are cut with leftChars to the column lengths, the
    // remarks using the name length.
    QVariantMap v{
        {QStringLiteral("id_p"), 0},
        {QStringLiteral("id_m"), MultiEdit1->Tag},
        {QStringLiteral("id_po"), MultiEdit2->Tag},
        {QStringLiteral("timea"), TEvWriter::timeValue(timea())},
        {QStringLiteral("name"), leftChars(MultiEdit3->vString(), ev::kNameLength)},
        {QStringLiteral("txt1"), leftChars(AdvMemo1->toPlainText(), ev::kTextLength)},
        {QStringLiteral("a_kod"), 0},
        {QStringLiteral("uwagiw"), leftChars(MultiEdit10->vString(), ev::kNameLength)},
    };
    if (MultiEdit9) {
        // Booleans are written as 1 or 0.
        v.insert(QStringLiteral("ok"), finished() ? 1 : 0);
        v.insert(QStringLiteral("timeb"), TEvWriter::timeValue(timeb()));
        v.insert(QStringLiteral("timee"), TEvWriter::timeValue(timee()));
        v.insert(QStringLiteral("godzinp"), MultiEdit14->vFloat());
        v.insert(QStringLiteral("koszt"), MultiEdit16->vFloat());
        v.insert(QStringLiteral("downtime"), MultiEdit15->vFloat());
        v.insert(QStringLiteral("kosztc"), MultiEdit17->vFloat());
        v.insert(QStringLiteral("bw"), CheckBox1->isChecked() ? 1 : 0);
    }
    return v;
}

bool TEV_SET_BASE::save()
{
    // An edited row is updated under rowGuard by idd; a new one is inserted with the subclass's
    // statement, its mode and the mould's id.
    const bool update = mode == 1;
    int written = 0;
    const bool ok = Write([&](TEvWriter& writer) {
        const bool done = update ? writer.updateRow(rowGuard, Values(true), idd)
                                 : writer.insertRow(InsertLines(), Values(false), EventMode(), MultiEdit1->Tag);
        // The new id is read inside the callback, while the writer that made it is at hand.
        written = update ? idd : writer.newId();
        return done;
    });
    // On failure idd_out keeps the 0 that XiButton1Click set.
    if (!ok)
        return false;
    idd_out = written;
    return true;
}

void TEV_SET_BASE::XiButton1Click()
{
    // Reset first, so every early return leaves 0.
    idd_out = 0;
    // Any error line stops here, before anything is recomputed or written.
    if (ShowErrors(Errors()))
        return;
    // Fills only hours still at 0, before save reads them; CheckBox2 is null in an editor without
    // the work part.
    if (CheckBox2 && CheckBox2->isChecked())
        RecomputeHours(true);
    if (!save())
        return;
    // Tag 10 with accept tells the opener a row was written.
    Tag = 10;
    accept();
}

void TEV_SET_BASE::XiButton2Click() { Cancel(); }
