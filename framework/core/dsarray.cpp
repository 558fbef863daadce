/*
 * Keeps numbered data set slots 1..Slots for the forms: CreateDS gives a slot its data set, grid
 * model, a second transaction and query for commands, its table name and a scroll handler. slot()
 * gates almost every other method, answering only for slots in use that still have a data set.
 * Scroll signals go through scrollHook, which tracks the current and previous ID and arms a
 * delayed callback that Timer1 fires after a set number of 100 ms ticks. The other methods read
 * fields of the current row, set display formats, show record counts, delete the current row after
 * a question, write marker columns and edit keyword links through the dialog service's check list.
 */
#include "framework/core/dsarray.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/ln_tools.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/util/rowguard.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QBrush>
#include <QLinearGradient>
#include <QPalette>
#include <QSet>
#include <QTimer>

namespace {

// Shown instead of a date, date-time or number when a slot is not active, and for a date that
// reads as 0.
const QString kNoValue = QStringLiteral("------");

QString esc(const QString& s) { return richtext::escape(s); }

// A vertical gradient of two $00BBGGRR colours as the label's opaque background.
void paintGradient(QWidget* w, quint32 from, quint32 to)
{
    // With ObjectBoundingMode the points (0,0) and (0,1) span the widget from top to bottom at
    // whatever size it has.
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, richtext::fromBgr(from));
    g.setColorAt(1, richtext::fromBgr(to));
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, QBrush(g));
    w->setPalette(p);
    // Auto-fill makes the widget paint the Window brush, so the gradient is seen behind the
    // label's text.
    w->setAutoFillBackground(true);
}

} // namespace

// --- Slot ----------------------------------------------------------------------

TDSARRAYI::~TDSARRAYI() { freeParts(); }

bool TDSARRAYI::freeParts()
{
    try {
        // The cursor ends before its transaction, as every reader here does.
        if (DS)
            DS->close();
        if (T && T->isActive())
            T->rollbackQuietly();
        DS.reset();
        // T points at the data set's own transaction, so it is cleared once DS has been released.
        T = nullptr;
        Q.reset();
        TQ.reset();
        DSR.reset();
        return true;
    } catch (...) {
        // Any exception while tearing down is swallowed and reported only as false.
        return false;
    }
}

// --- Array -----------------------------------------------------------------------

TDSARRAY::TDSARRAY(QObject* parent) : QObject(parent), Timer1(new QTimer(this))
{
    // Every 100 ms tick counts toward each slot's ScrollTimerSet delay.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TDSARRAY::Timer1Timer);
}

TDSARRAY::~TDSARRAY() { CloseAll(); }

TDSARRAYI* TDSARRAY::slot(int nr)
{
    // Slots are indexed by their number, so entry 0 of A is never used; a slot whose parts were
    // freed fails the DS test and is refused.
    if (nr < 1 || nr > Slots || !A[size_t(nr)].use || !A[size_t(nr)].DS)
        return nullptr;
    return &A[size_t(nr)];
}

// The const form goes through the non-const one, which only looks the slot up and changes nothing.
const TDSARRAYI* TDSARRAY::slot(int nr) const { return const_cast<TDSARRAY*>(this)->slot(nr); }

void TDSARRAY::CreateDS(int nr, ScrollHandler AScroll, TVXDBGrid* xdbgrid, const QString& table)
{
    if (nr < 1 || nr > Slots || !DB)
        return;
    TDSARRAYI& s = A[size_t(nr)];
    // Creating over a slot already in use frees its old data set, transactions and query first.
    s.freeParts();
    s.DS = std::make_unique<tdb::DataSet>(*DB);
    s.DS->setObjectName(QStringLiteral("ADS") + QString::number(nr));
    // T is the data set's own transaction; commands later run on TQ through Q instead.
    s.T = &s.DS->transaction();
    Vsys->myFib.DefaultsDataSet(*s.DS);
    s.DSR = std::make_unique<DataSetModel>(s.DS.get());
    // The handler captures the slot number, so each data set's afterScroll reaches the entry for
    // that number.
    connect(s.DS.get(), &tdb::DataSet::afterScroll, this, [this, nr](int) { scrollHook(nr); });
    sa[size_t(nr)] = std::move(AScroll);
    if (xdbgrid)
        xdbgrid->setDataModel(s.DSR.get());
    s.use = true;
    s.TQ = std::make_unique<tdb::Transaction>(*DB);
    s.Q = std::make_unique<tdb::Query>(*DB, *s.TQ);
    s.table = table;
}

void TDSARRAY::CloseAll()
{
    // use stays set after freeParts, but slot() refuses such a slot from then on because DS is
    // gone.
    for (int nr = 1; nr <= Slots; ++nr)
        if (A[size_t(nr)].use && A[size_t(nr)].DS)
            A[size_t(nr)].freeParts();
}

// --- Scroll control ------------------------------------------------------------------

void TDSARRAY::D_SEvent(int nr)
{
    if (TDSARRAYI* s = slot(nr)) {
        // Stops afterScroll and detaches the controls until ESE or E_SEvent turns them back on.
        s->DS->setScrollEvents(false);
        s->DS->disableControls();
    }
}

void TDSARRAY::DSE(int nr) { D_SEvent(nr); }

void TDSARRAY::ESE(int nr)
{
    if (TDSARRAYI* s = slot(nr)) {
        s->DS->setScrollEvents(true);
        s->DS->enableControls();
    }
}

void TDSARRAY::E_SEvent(int nr, bool scroll_after)
{
    TDSARRAYI* s = slot(nr);
    if (!s)
        return;
    ESE(nr);
    // Scrolls made while silenced are caught up in one call, so handlers and IDx see the row that
    // was reached.
    if (scroll_after) {
        s->fl_beof = true;
        scrollHook(nr);
    }
}

void TDSARRAY::ScrollEvent(int nr)
{
    if (slot(nr))
        scrollHook(nr);
}

// There is no slot check here: it is reached only from the data set's own signal or from callers
// that already checked the slot.
void TDSARRAY::scrollHook(int nr)
{
    TDSARRAYI& s = A[size_t(nr)];
    if (onScrollName)
        onScrollName(QStringLiteral("master scroll:") + QString::number(nr));
    if (Beep_BeforeScroll)
        QApplication::beep();
    ++s.Scroll_Count;
    // OldID is taken before IDx is refreshed, so it holds the previous row's ID, which
    // deleteCurrent later stores as LockId.
    s.OldID = s.IDx;
    s.IDx = ID(nr);
    if (const ScrollHandler& handler = sa[size_t(nr)]) {
        if (onScrollName)
            onScrollName(QStringLiteral("scroll A:%1 lp:%2 ID%3").arg(nr).arg(s.Scroll_Count).arg(s.IDx));
        handler(s.DS.get());
    }
    // Each scroll restarts the delay. With ScrollTimerSet 5 the counter climbs 0 to 5 over five
    // ticks and the callback fires on the sixth, about 600 ms after the last scroll.
    s.ScrollTimerCount = 0;
    s.ScrollTimerFlag = true;
}

void TDSARRAY::ScrollTimerSet(int nr, NotifyEvent AScroll, int aDelay)
{
    if (nr < 1 || nr > Slots)
        return;
    A[size_t(nr)].OnScrollTimer = std::move(AScroll);
    A[size_t(nr)].ScrollTimerSet = aDelay;
    // Timer1 is shared by all slots and is not stopped by any method shown here.
    Timer1->start();
}

void TDSARRAY::Timer1Timer()
{
    for (int nr = 1; nr <= Slots; ++nr) {
        TDSARRAYI& s = A[size_t(nr)];
        // Only slots with a callback and an armed flag count; each arming fires the callback once,
        // with a null argument.
        if (!s.OnScrollTimer || !s.ScrollTimerFlag)
            continue;
        if (s.ScrollTimerCount < s.ScrollTimerSet) {
            ++s.ScrollTimerCount;
        } else {
            s.ScrollTimerFlag = false;
            s.OnScrollTimer(nullptr);
        }
    }
}

// --- Navigation and ids ---------------------------------------------------------------

void TDSARRAY::DSNawigate(int nr, int nrc)
{
    TDSARRAYI* s = slot(nr);
    if (!s)
        return;
    switch (nrc) {
    // Codes 1 first, 2 prior, 3 next and 4 last; first and last also set fl_beof, and any other
    // code does nothing.
    case 1: s->fl_beof = true; s->DS->first(); break;
    case 2: s->DS->prior(); break;
    case 3: s->DS->next(); break;
    case 4: s->fl_beof = true; s->DS->last(); break;
    default: break;
    }
}

std::optional<tdb::Field> TDSARRAY::currentField(int nr, const QString& name) const
{
    const TDSARRAYI* s = slot(nr);
    // Nothing is returned when the slot is inactive, the data set is closed or there is no current
    // row (-1).
    if (!s || !s->DS->isOpen() || s->DS->currentRow() < 0)
        return std::nullopt;
    return s->DS->field(s->DS->currentRow(), name);
}

int TDSARRAY::ID(int nr) const
{
    const TDSARRAYI* s = slot(nr);
    // A data set without an ID column gives 0 without reading any field.
    if (!s || s->DS->fieldIndex(QStringLiteral("ID")) < 0)
        return 0;
    return GetID(nr, QStringLiteral("ID"));
}

int TDSARRAY::GetID(int nr, const QString& aName) const
{
    const std::optional<tdb::Field> f = currentField(nr, aName);
    return f ? f->asInt() : 0;
}

void TDSARRAY::LockId(int nr)
{
    // Stores the current ID, or 0 when the slot is inactive, for LocateLockId to return to later.
    if (nr >= 1 && nr <= Slots)
        A[size_t(nr)].LockId = ID(nr);
}

bool TDSARRAY::LocateId(int nr, int idd)
{
    TDSARRAYI* s = slot(nr);
    return s && Vsys->myFib.LocateTable(*s->DS, idd);
}

bool TDSARRAY::LocateLockId(int nr) { return nr >= 1 && nr <= Slots && LocateId(nr, A[size_t(nr)].LockId); }

bool TDSARRAY::NoRecord(int nr) const
{
    const TDSARRAYI* s = slot(nr);
    // An inactive slot counts as having no record.
    return !s || !s->DS->isOpen() || s->DS->rowCount() == 0;
}

// --- Field readers -----------------------------------------------------------------------

QString TDSARRAY::FBN(int nr, const QString& name) const
{
    const std::optional<tdb::Field> f = currentField(nr, name);
    // An empty string when there is no current row.
    return f ? f->asString() : QString();
}

int TDSARRAY::FBNI(int nr, const QString& name) const
{
    const std::optional<tdb::Field> f = currentField(nr, name);
    return f ? f->asInt() : 0;
}

QString TDSARRAY::FBNIasS(int nr, const QString& name) const
{
    // An inactive slot gives "", while an active slot with no current row gives "0".
    return slot(nr) ? QString::number(FBNI(nr, name)) : QString();
}

bool TDSARRAY::FBNL(int nr, const QString& name) const { return TmyFibDataBase::SQLBool(FBNI(nr, name)); }

QString TDSARRAY::FBNDate(int nr, const QString& name) const
{
    const std::optional<tdb::Field> f = currentField(nr, name);
    const double d = f ? f->asDays() : 0;
    // A missing row reads as 0 days, so it shows the no-value text as well.
    return d == 0 ? kNoValue : Tmytime::DateText(d);
}

QString TDSARRAY::FBNDateTime(int nr, const QString& name) const
{
    if (!slot(nr))
        return kNoValue;
    const std::optional<tdb::Field> f = currentField(nr, name);
    // An active slot with no current row formats 0 days rather than the no-value text.
    return Vsys->myTime.CzasToStr(f ? f->asDays() : 0, 11);
}

QString TDSARRAY::FBNFloat(int nr, const QString& name, const QString& aformat) const
{
    if (!slot(nr))
        return kNoValue;
    const std::optional<tdb::Field> f = currentField(nr, name);
    return tdb::formatFloat(f ? f->asDouble() : 0, aformat);
}

// --- Formats and the count label ------------------------------------------------------------

void TDSARRAY::NumericFormat(int nr, const QString& field, const QString& format)
{
    if (TDSARRAYI* s = slot(nr))
        s->DS->setDisplayFormat(field, format);
}

void TDSARRAY::TimeFormat(int nr, int mode, const QString& field)
{
    static const QString formats[] = {QStringLiteral("yyyy-mm-dd  hh:mm:ss"), QStringLiteral("yyyy-mm-dd"),
                                      QStringLiteral("hh:mm:ss")};
    TDSARRAYI* s = slot(nr);
    // Mode 0 sets date and time, 1 the date only, 2 the time only; any other mode leaves the
    // format as it was.
    if (s && mode >= 0 && mode <= 2)
        s->DS->setDisplayFormat(field, formats[mode]);
}

void TDSARRAY::LabelCount(int nr, THTMLabel* hl, int idx)
{
    TDSARRAYI* s = slot(nr);
    if (!s || !hl)
        return;
    tdb::DataSet& ds = *s->DS;
    qint64 count = 0;
    if (ds.isOpen()) {
        // rowCount counts only rows fetched so far; when more can be fetched the server is asked
        // for the total. If that fails, a warning is logged and the fetched count is shown.
        count = ds.rowCount();
        if (ds.canFetchMore()) {
            try {
                count = ds.serverCount();
            } catch (const tdb::Error& e) {
                qWarning("Liczba rekordów %s: %s", qPrintable(ds.objectName()), qPrintable(e.message()));
            }
        }
    }
    LabelCount(nr, hl, idx, count);
}

void TDSARRAY::LabelCount(int nr, THTMLabel* hl, int idx, qint64 count)
{
    TDSARRAYI* s = slot(nr);
    if (!s || !hl)
        return;
    tdb::DataSet& ds = *s->DS;
    // A caller's silenced bracket stays silenced.
    const bool scrollEvents = ds.scrollEvents();
    DSE(nr);
    hl->setHTMLText(QStringLiteral("&nbsp;<IMG isrc=\"idx:") + QString::number(idx) + QStringLiteral("\"> <b>")
                    + tdb::formatFloat(double(count), QStringLiteral("### ##0")) + QStringLiteral("</b> rec."));
    // The colour follows the fetched rows, not the count passed in: one gradient when rows are
    // present, another when the data set is empty or closed.
    if (ds.isOpen() && ds.rowCount() > 0)
        paintGradient(hl, 0xB3FFB3, 0x00F200);
    else
        paintGradient(hl, 0x8A8AFF, 0x3535FF);
    hl->setToolTip(LorkanPlus->Tools->pomiar_stop_txt());
    ds.enableControls();
    ds.setScrollEvents(scrollEvents);
}

// --- Deleting -----------------------------------------------------------------------------------

bool TDSARRAY::deleteCurrent(int nr, const QString& question_field, const QString* question2,
                             const std::function<std::optional<QString>(TDSARRAYI& s, int id)>& remove)
{
    TLN_Dialog& D = *LorkanPlus->D;
    TDSARRAYI* s = slot(nr);
    if (!s) {
        D.OK_Stop(QStringLiteral("DS nieaktywny"));
        return false;
    }
    if (s->table.isEmpty()) {
        D.OK_Stop(QStringLiteral("nie zdefiniowana tabela"));
        return false;
    }
    // LockId takes the ID from before the last scroll, so LocateLockId after the delete goes to
    // that row.
    s->LockId = s->OldID;
    // With no record nothing is asked or reported, and false is returned.
    if (NoRecord(nr))
        return false;
    // The row's own value is escaped for the rich-text question, while question2 is added as
    // given, so it may carry markup.
    QString question = QStringLiteral("Usunąć rekord<br><b>") + esc(FBN(nr, question_field)) + QStringLiteral("</b>");
    if (question2)
        question += QStringLiteral("<br>") + *question2;
    if (!D.YesNo(question, true))
        return false;
    // The helpers report nothing themselves: a refused delete is told here.
    if (const std::optional<QString> error = remove(*s, ID(nr))) {
        D.OK_Stop(QStringLiteral("Nie udało się usunąć rekordu<br>") + esc(*error));
        return false;
    }
    return true;
}

namespace {

std::optional<QString> helperError(bool ok)
{
    if (ok)
        return std::nullopt;
    // A helper's false is turned into Vsys->myFib's last error text.
    return Vsys->myFib.lastError();
}

} // namespace

namespace {

// Statement sql (":p" or ":id" the row) and inside in one transaction of
// their own on db; the error's message when it failed (rolled back whole).
std::optional<QString> deleteWith(tdb::Database& db, const QString& sql, int id,
                                  const std::function<void(tdb::Transaction&)>& inside)
{
    tdb::Query q(db);
    try {
        q.transaction().start();
        q.setSql(sql);
        // The parameter is bound by position 0, so its name in sql does not matter.
        q.setParam(0, id);
        q.exec();
        q.close();
        // inside runs on the same transaction as the statement, so a failure in it also undoes the
        // delete.
        inside(q.transaction());
        q.transaction().commit();
        return std::nullopt;
    } catch (const tdb::Error& e) {
        // Any database error closes the query, rolls everything back and returns the error's
        // message.
        q.close();
        q.transaction().rollbackQuietly();
        return e.message();
    }
}

} // namespace

bool TDSARRAY::RecordDelete(int nr, const QString& question_field, const std::function<void(tdb::Transaction&)>& inside)
{
    return deleteCurrent(nr, question_field, nullptr, [&inside](TDSARRAYI& s, int id) {
        if (inside) {
            try {
                // checkedName can throw for a name it refuses; the catch turns that into a
                // message, so nothing is deleted.
                return deleteWith(s.Q->database(), QStringLiteral("delete from ") + TmyFibDataBase::checkedName(s.table)
                                      + QStringLiteral(" where id = :id"), id, inside);
            } catch (const tdb::Error& e) {
                return std::optional<QString>(e.message());
            }
        }
        // Without inside, the slot's query runs the delete through the DeleteRecords helper.
        return helperError(Vsys->myFib.DeleteRecords(*s.Q, id, s.table));
    });
}

bool TDSARRAY::RecordDeleteProcedure(int nr, const QString& procedure_name, const QString& question_field,
                                     const QString& guestion2, const std::function<void(tdb::Transaction&)>& inside)
{
    return deleteCurrent(nr, question_field, &guestion2, [&procedure_name, &inside](TDSARRAYI& s, int id) {
        try {
            // The procedure gets the row's ID as its single parameter; a refused procedure name is
            // reported like any other failure.
            const QString sql = QStringLiteral("Execute Procedure ") + TmyFibDataBase::checkedName(procedure_name)
                + QStringLiteral("(:p)");
            if (inside)
                return deleteWith(s.Q->database(), sql, id, inside);
            return helperError(Vsys->myFib.CommandSQL_ID(*s.Q, sql, id));
        } catch (const tdb::Error& e) {
            return std::optional<QString>(e.message());
        }
    });
}

// --- Markers ------------------------------------------------------------------------------------------

void TDSARRAY::MarkerChange_before(int nr, const QString& afield)
{
    TDSARRAYI* s = slot(nr);
    if (!s)
        return;
    // The current ID is locked first, so MarkerChange_end can return to this row after the
    // re-query.
    LockId(nr);
    // The toggle holds over the marker shown: one another workstation
    // changed meanwhile, or a row it deleted, is told (the re-query then
    // shows the true state).
    const QVariant shown = s->DS->field(s->DS->currentRow(), afield).asVariant();
    // The new value is the toggle of what is shown. If 1 is shown, 0 is written only while the row
    // still holds 1; a row changed or deleted meanwhile makes writeAlone return a message.
    const QString failure = rowguard::writeAlone(s->Q->database(), s->table, s->LockId,
                                                 {{afield, shown, FBNL(nr, afield) ? 0 : 1}});
    if (!failure.isEmpty())
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + failure);
    // Scroll events stay silenced even after a failed write; MarkerChange_end turns them back on.
    DSE(nr);
}

void TDSARRAY::MarkerChange_end(int nr)
{
    if (!slot(nr))
        return;
    LocateLockId(nr);
    // Re-enables with scroll_after, so the scroll handler runs for the row that was located again.
    E_SEvent(nr, true);
}

void TDSARRAY::MarkerReset_before(int nr, const QString& afield)
{
    TDSARRAYI* s = slot(nr);
    if (!s)
        return;
    LockId(nr);
    try {
        // Only marked rows get a new version.
        const QString field = TmyFibDataBase::checkedName(afield);
        // A CommandSQL failure is not checked; only a name refused by checkedName is caught below.
        Vsys->myFib.CommandSQL(*s->Q, QStringLiteral(" UPDATE ") + TmyFibDataBase::checkedName(s->table)
                                          + QStringLiteral("  SET ") + field + QStringLiteral("=0 WHERE ") + field
                                          + QStringLiteral(" <> 0"));
    } catch (const tdb::Error&) {
        // A refused name writes nothing; marker writes stay silent.
    }
    // Like MarkerChange_before, it ends with the slot silenced.
    DSE(nr);
}

// --- Dictionary keywords -----------------------------------------------------------------------------------

struct TDSARRAY::KeywordList {
    // Statement with one parameter, the dictionary type; capacity is the most keywords it reads,
    // and text renders one row as a check-list line.
    QString sql;
    int capacity;
    std::function<QString(const tdb::Query& q)> text;
};

bool TDSARRAY::keywords(int nr, int idd, int nr_sl, const QString& L_Table, const QString& f_s, const QString& f_m,
                        const QString& htmlname, const KeywordList& list)
{
    TDSARRAYI* s = slot(nr);
    if (!s)
        return false;
    TLN_Dialog& D = *LorkanPlus->D;
    tdb::Query& q = *s->Q;
    tdb::Transaction& t = q.transaction();
    // Closes the slot's command query and rolls back any open transaction. It runs before each
    // read, so a statement left open by an earlier caller does not carry over.
    const auto endTransaction = [&q, &t] {
        q.close();
        if (t.isActive())
            t.rollbackQuietly();
    };

    Tcheck_list_set& cls = D.check_list_set;
    // The shared check-list settings are reset, so nothing from an earlier list remains.
    cls = Tcheck_list_set{};
    cls.windowname = QStringLiteral("Indeks");
    cls.htmltxt = htmlname;

    // The keywords, up to the check list's capacity; a read error keeps the rows read so far.
    std::vector<int> ids;
    endTransaction();
    try {
        t.start();
        q.setSql(list.sql);
        q.setParam(0, nr_sl);
        q.exec();
        const int idCol = q.fieldIndex(QStringLiteral("id"));
        // The read stops at capacity, so with 101 the names fill indexes 0..100; an error stops it
        // and keeps the rows read so far.
        for (; !q.eof() && int(ids.size()) < list.capacity; q.next()) {
            cls.names[ids.size()] = list.text(q);
            ids.push_back(q.field(idCol).asInt());
        }
    } catch (const tdb::Error&) {
    }
    endTransaction();
    // count is the index of the last entry, so an empty list gives -1.
    cls.count = int(ids.size()) - 1;

    // The row's links, in one statement.
    QString sqlInsert, sqlDelete;
    QSet<int> linked;
    try {
        const QString table = TmyFibDataBase::checkedName(L_Table);
        const QString fs = TmyFibDataBase::checkedName(f_s);
        const QString fm = TmyFibDataBase::checkedName(f_m);
        // Parameter 0 is the keyword's id (f_s) and parameter 1 the record idd (f_m), matching the
        // binding in the write loop below.
        sqlInsert = "Insert into " + table + " (" + fs + "," + fm + ") values(:" + fs + ",:" + fm + ")";
        sqlDelete = "delete from " + table + " where " + fs + " = :" + fs + " and " + fm + "=:" + fm;
        t.start();
        q.setSql("select " + fs + " from " + table + " where " + fm + " = :" + fm);
        q.setParam(0, idd);
        for (q.exec(); !q.eof(); q.next())
            linked.insert(q.field(0).asInt());
        endTransaction();
    } catch (const tdb::Error& e) {
        endTransaction();
        // A failed link read is reported, and the list is not shown.
        D.OK_Stop(QStringLiteral("Nie udało się odczytać indeksu<br>") + esc(e.message()));
        return false;
    }
    std::vector<bool> before(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        before[i] = cls.ch[i] = linked.contains(ids[i]);

    // A cancelled list writes nothing.
    if (!D.CheckList(400, 500))
        return false;

    // Each change in a transaction of its own; a failed one is rolled back.
    bool changed = false, failed = false;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (cls.ch[i] == before[i])
            continue;
        changed = true;
        try {
            t.start();
            q.setSql(cls.ch[i] ? sqlInsert : sqlDelete);
            q.setParam(0, ids[i]);
            q.setParam(1, idd);
            q.exec();
            q.close();
            t.commit();
        } catch (const tdb::Error&) {
            endTransaction();
            failed = true;
        }
    }
    if (failed)
        D.OK_Stop(QStringLiteral("Nie udało się zapisać wszystkich zmian indeksu"));
    // True when anything was toggled, even if some of those writes failed.
    return changed;
}

bool TDSARRAY::Indeks_SetD(int nr, int idd, int nr_sl, const QString& L_Table, const QString& f_s,
                           const QString& f_m, const QString& htmlname)
{
    // Up to 501 keywords from ln_dict, each with its phrase in bold and its remarks in italics
    // when they are not empty.
    return keywords(nr, idd, nr_sl, L_Table, f_s, f_m, htmlname,
                    {QStringLiteral("select * from ln_dict where typ = :typ order by upper(fraza)"), 501,
                     [](const tdb::Query& q) {
                         const QString uwagi = q.field(QStringLiteral("uwagi")).asString();
                         return QStringLiteral("<b>") + esc(q.field(QStringLiteral("fraza")).asString())
                             + QStringLiteral("</b> ")
                             + (uwagi.isEmpty() ? QString() : QStringLiteral("<i>") + esc(uwagi) + QStringLiteral("</i>"));
                     }});
}

bool TDSARRAY::Indeks_Set(int nr, int idd, int nr_sl, const QString& L_Table, const QString& f_s, const QString& f_m,
                          const QString& htmlname)
{
    // Up to 101 keywords from slownik, each shown as its plain escaped phrase.
    return keywords(nr, idd, nr_sl, L_Table, f_s, f_m, htmlname,
                    {QStringLiteral("select * from slownik where typ = :typ order by upper(fraza)"), 101,
                     [](const tdb::Query& q) { return esc(q.field(QStringLiteral("fraza")).asString()); }});
}

bool TDSARRAY::Indeks_SetDK(int nr, int idd, int nr_sl, const QString& L_Table, const QString& f_s,
                            const QString& f_m, const QString& htmlname)
{
    // The left join keeps keywords that have no parent, with an empty category; rows are ordered
    // by category, then phrase.
    return keywords(nr, idd, nr_sl, L_Table, f_s, f_m, htmlname,
                    {QStringLiteral("select s2.fraza as kategoria, S1.id,  s1.fraza as fraza from ln_dict S1 ")
                         + QStringLiteral(" left join ln_dict S2 on s2.id = s1.id_o ")
                         + QStringLiteral(" where s1.typ = :typ order  by upper (s2.fraza), upper( s1.fraza)"),
                     501, [](const tdb::Query& q) {
                         return QStringLiteral("<b>") + esc(q.field(QStringLiteral("kategoria")).asString())
                             + QStringLiteral("</b><ind=\"120\">") + esc(q.field(QStringLiteral("fraza")).asString());
                     }});
}

// --- Sorting and sort texts ----------------------------------------------------------------------------------

void TDSARRAY::LocalSort(int nr, TVXDBGrid* Grid)
{
    TDSARRAYI* s = slot(nr);
    if (!s || !Grid || !s->DS->isOpen())
        return;
    s->LocalOrdrFields.clear();
    s->LocalOrderDirect.clear();
    std::vector<tdb::SortKey> keys;
    for (const TVXDBGrid::OrderItem& item : Grid->orderItems()) {
        const int col = s->DS->fieldIndex(item.field);
        // Grid order fields the data set lacks are skipped.
        if (col < 0)
            continue;
        s->LocalOrdrFields.push_back(col);
        s->LocalOrderDirect.push_back(item.descending);
        keys.push_back({col, item.descending});
    }
    // The kept columns and directions are stored even when no key is left and no sort is done.
    if (!keys.empty())
        s->DS->sortRows(keys);
}

void TDSARRAY::OrderStringsLoad(int nr, const QString& inikey)
{
    if (nr < 1 || nr > Slots)
        return;
    const TMemIniFile* ini = LorkanPlus->CFG ? LorkanPlus->CFG->A.AppLIniFile.get() : nullptr;
    TDSARRAYI& s = A[size_t(nr)];
    // Without a configuration both strings become empty.
    s.SortString = ini ? ini->readString(inikey, QStringLiteral("order1A"), QString()) : QString();
    s.OrderString = ini ? ini->readString(inikey, QStringLiteral("order1B"), QString()) : QString();
}

void TDSARRAY::OrderStringsSave(int nr, const QString& inikey)
{
    TMemIniFile* ini = LorkanPlus->CFG ? LorkanPlus->CFG->A.AppLIniFile.get() : nullptr;
    if (nr < 1 || nr > Slots || !ini)
        return;
    // An empty or inactive slot saves empty strings, so the next load brings no order.
    const bool empty = NoRecord(nr);
    const TDSARRAYI& s = A[size_t(nr)];
    ini->writeString(inikey, QStringLiteral("order1A"), empty ? QString() : s.SortString);
    ini->writeString(inikey, QStringLiteral("order1B"), empty ? QString() : s.OrderString);
}

QString TDSARRAY::OrderStringRemoveUpper(const QString& OldS, const QString& aField)
{
    // A string that does not mention aField comes back unchanged, case ignored.
    if (!OldS.contains(aField, Qt::CaseInsensitive))
        return OldS;
    QString s = OldS;
    // Every "upper(" and every ')' in the whole string is removed, not only those around aField:
    // "upper(NAZWA) desc" with "nazwa" gives "NAZWA desc".
    s.remove(QStringLiteral("upper("), Qt::CaseInsensitive);
    s.remove(u')');
    return s;
}

// --- Text of several columns ---------------------------------------------------------------------------------------

void TDSARRAY::HTML_FIELD_LIST(int nr, uint8_t mode, QString& result, const QStringList& labels,
                               const QStringList& fields, uint8_t indent) const
{
    const QString ind = QStringLiteral("<ind=\"") + QString::number(indent) + QStringLiteral("\">");
    // Mode 0 puts an indent between label and value, mode 1 a line break and then an indent, any
    // other mode nothing.
    const QString separator = mode == 0 ? ind : mode == 1 ? QStringLiteral("<br>") + ind : QString();
    result.clear();
    // Pairs run to the shorter list; labels go in as given, values escaped. Mode 1 with indent 80
    // gives a blue label, "<br><ind=\"80\">" and the value.
    for (qsizetype i = 0; i < qMin(labels.size(), fields.size()); ++i) {
        if (i > 0)
            result += QStringLiteral("<br>");
        result += QStringLiteral("<font color=\"clBlue\">") + labels[i] + QStringLiteral("</font>") + separator
            + esc(FBN(nr, fields[i]));
    }
}
