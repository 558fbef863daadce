/*
 * Implements the insert/update controller. bind fills slots of C with a column and a control
 * adapter, and the statement builders walk the used slots in index order to produce SELECT, UPDATE
 * and INSERT text. GetData reads one row through DS into the adapters and records it in guard_.
 * write runs an update through guard_ or an insert through a query, in the caller's transaction or
 * in Q's own. broken_ is set during binding and makes every statement, read and write fail with
 * its text until create() clears it; lastError_ is cleared at the start of each read or write and
 * set by fail().
 */
#include "framework/core/iuc.h"

#include "framework/core/ln_dictionary.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/captionedcell.h"
#include "framework/dataui/multiedit.h"
#include "framework/util/myfibdatabase.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <exception>
#include <functional>

namespace {

// $8C8CFF: a required box left empty.
const QColor kRequiredEmpty(0xFF, 0x8C, 0x8C);

// Every table and column name goes through TmyFibDataBase::checkedName before it enters statement
// text; values never do, they are always bound as parameters.
const QString& name(const QString& n) { return TmyFibDataBase::checkedName(n); }

// The numbered-dictionary picker of the root object's dictionary service:
// on a choice me shows the entry and its Tag holds the id; 0 when nothing
// was chosen or no service is there.
int pickDictionary(int nr, TMultiEdit* me)
{
    // Gives 0 when the root object or its dictionary service is absent, so slownik then picks
    // nothing.
    return LorkanPlus && LorkanPlus->DIC ? LorkanPlus->DIC->ToMultiEdit(nr, me) : 0;
}

} // namespace

// guard_ starts on an empty table name; GetData replaces it with one for tabela after each
// successful read.
TIUC::TIUC(tdb::Database& db) : Q(db), DS(db), db_(db), guard_(QString()) {}

TIUC::~TIUC() = default;

// Resetting each slot also drops its adapter, so bindings made for a previous table cannot reach
// the statements built after the next BindTable.
void TIUC::create()
{
    for (TCg& c : C)
        c = TCg{};
    mode = 0;
    broken_.clear();
}

// --- Binding -----------------------------------------------------------------------------

TCg* TIUC::bind(int& idx, const QString& field, uint8_t bindingMode, bool no_inc)
{
    // An index outside 0..100 sets broken_ instead of binding and leaves idx unchanged; every
    // later statement, read and write then fails with this message.
    if (idx < 0 || idx >= kBindings) {
        broken_ = QStringLiteral("Pole %1: pozycja %2 kontrolera poza zakresem 0..100.").arg(field).arg(idx);
        return nullptr;
    }
    TCg& c = C[size_t(idx)];
    // Binding an index again replaces the whole slot, its previous adapter included.
    c = TCg{};
    c.use = true;
    c.mode = bindingMode;
    c.field = field;
    // With no_inc the next binding gets the same index and, if made, overwrites this one.
    if (!no_inc)
        ++idx;
    return &c;
}

void TIUC::As_me(int& idx, const QString& field, TMultiEdit* ME, bool no_inc)
{
    if (TCg* c = bind(idx, field, 0, no_inc)) {
        // sl keeps the edit's dictionary number for slownikNr; a null ME still binds the column,
        // but GetData and controlValues then fail on it for lack of a control.
        c->sl = ME ? ME->dbi_sl : 0;
        if (ME)
            c->w = std::make_unique<TMultiEditBinding>(ME, field);
    }
}

void TIUC::As_me_join(int& idx, const QString& field, const QString& fieldj, TMultiEdit* ME, bool no_inc)
{
    // columnName always uses field for binding 0, so a joined binding there could not write its id
    // column; the binding is still made, but the controller is marked broken.
    if (idx == 0)
        broken_ = QStringLiteral("Pole powiązane %1 (%2) nie może być pozycją 0 kontrolera tabeli %3.")
                      .arg(field, fieldj, tabela);
    if (TCg* c = bind(idx, field, 0, no_inc)) {
        c->fieldj = fieldj;
        c->join = true;
        c->sl = ME ? ME->dbi_sl : 0;
        if (ME)
            c->w = std::make_unique<TMultiEditBinding>(ME, field, TMultiEditBinding::Joined, fieldj);
    }
}

void TIUC::As_me_slid(int& idx, const QString& field, TMultiEdit* ME)
{
    if (TCg* c = bind(idx, field, 0, false)) {
        c->slistid = true;
        c->sl = ME ? ME->dbi_sl : 0;
        if (ME)
            c->w = std::make_unique<TMultiEditBinding>(ME, field, TMultiEditBinding::ListId);
    }
}

void TIUC::As_memo(int& idx, const QString& field, QPlainTextEdit* MEMO)
{
    // As_memo and As_advmemo differ only in the mode byte; both read and write through the same
    // memo adapter.
    if (TCg* c = bind(idx, field, 1, false); c && MEMO)
        c->w = std::make_unique<TMemoBinding>(MEMO, field);
}

void TIUC::As_advmemo(int& idx, const QString& field, QPlainTextEdit* MEMO)
{
    if (TCg* c = bind(idx, field, 4, false); c && MEMO)
        c->w = std::make_unique<TMemoBinding>(MEMO, field);
}

// Binds only the column, with no adapter: GetData stores the column's integer in vint and
// controlValues writes vint back.
void TIUC::As_vInt(int& idx, const QString& field) { bind(idx, field, 3, false); }

// --- Statements ------------------------------------------------------------------------------

QString TIUC::columnName(int i) const
{
    if (i < 0 || i >= kBindings)
        return {};
    const TCg& c = C[size_t(i)];
    // Binding 0 ignores join; for 1..100 a joined binding's statement column is fieldj. Example:
    // field NAZWA, fieldj ID_K, joined at index 3, gives ID_K.
    return i >= 1 && c.join ? c.fieldj : c.field;
}

TIUCSql TIUC::statement(const std::function<QStringList()>& lines) const
{
    TIUCSql s;
    // A broken controller returns before lines runs, so names on half-made bindings are never
    // checked.
    if (!broken_.isEmpty()) {
        s.error = broken_;
        return s;
    }
    try {
        // Only tdb::Error becomes the error text; any other exception passes to the caller.
        s.lines = lines();
    } catch (const tdb::Error& e) {
        s.error = e.message();
    }
    return s;
}

QStringList TIUC::boundColumns() const
{
    // Binding 0 is included whether or not it is marked used, matching the first column of
    // UpdateSQL and InsertSQL.
    QStringList columns{columnName(0)};
    for (int i = 1; i < kBindings; ++i)
        if (C[size_t(i)].use)
            columns << columnName(i);
    return columns;
}

TIUCSql TIUC::SelectSQL() const
{
    return statement([this] {
        // A joined binding reads both its text column and its id column, so the adapter can show
        // one and keep the other. Example: binding 0 A, binding 1 NAZWA joined to ID_K, table T
        // gives "select A,NAZWA,ID_K from T where id=:id".
        QString list = name(C[0].field);
        for (int i = 1; i < kBindings; ++i) {
            const TCg& c = C[size_t(i)];
            if (!c.use)
                continue;
            list += u',' + name(c.field);
            if (c.join)
                list += u',' + name(c.fieldj);
        }
        return QStringList{QStringLiteral("select ") + list + QStringLiteral(" from ") + name(tabela)
                           + QStringLiteral(" where id=:id")};
    });
}

TIUCSql TIUC::UpdateSQL() const
{
    return statement([this] {
        const QString n0 = name(columnName(0));
        // Each parameter is named after its column, the same keys controlValues produces. Example:
        // columns A and B on table T give "update T set A = :A,B = :B".
        QString set = QStringLiteral("update ") + name(tabela) + QStringLiteral(" set ") + n0 + QStringLiteral(" = :") + n0;
        for (int i = 1; i < kBindings; ++i) {
            if (!C[size_t(i)].use)
                continue;
            const QString n = name(columnName(i));
            set += u',' + n + QStringLiteral(" = :") + n;
        }
        return QStringList{set, QStringLiteral("WHERE id = :id")};
    });
}

TIUCSql TIUC::InsertSQL() const
{
    return statement([this] {
        const QString n0 = name(columnName(0));
        // With use_g the ID column and :ID come first and runInsert sets ID from idd; without it
        // the database assigns the id and the RETURNING line brings it back.
        QString columns = QStringLiteral("insert into ") + name(tabela) + (use_g ? QStringLiteral(" ( ID,") : QStringLiteral(" ( ")) + n0;
        QString values = (use_g ? QStringLiteral("VALUES (:ID, :") : QStringLiteral("VALUES ( :")) + n0;
        for (int i = 1; i < kBindings; ++i) {
            if (!C[size_t(i)].use)
                continue;
            const QString n = name(columnName(i));
            columns += QStringLiteral(", ") + n;
            values += QStringLiteral(", :") + n;
        }
        // The owner column goes last; fillParams(q, true) fills it from id_key.
        if (!id_key_field.isEmpty()) {
            const QString k = name(id_key_field);
            columns += QStringLiteral(", ") + k;
            values += QStringLiteral(", :") + k;
        }
        QStringList lines{columns + u')', values + u')'};
        if (!use_g)
            lines << QStringLiteral(" RETURNING ID");
        return lines;
    });
}

// --- Reading and writing ----------------------------------------------------------------------

bool TIUC::fail(const QString& message)
{
    lastError_ = message;
    return false;
}

bool TIUC::GetData(bool external_select)
{
    lastError_.clear();
    // Add mode, and any mode other than 1 or 2, has no row to read and counts as success.
    if (mode != 1 && mode != 2)
        return true;
    try {
        if (!broken_.isEmpty())
            return fail(broken_);
        if (!external_select) {
            const TIUCSql s = SelectSQL();
            if (!s.ok())
                return fail(s.error);
            // DS is closed and a leftover read transaction rolled back, so each read starts
            // without one kept from the previous read.
            DS.close();
            if (DS.transaction().isActive())
                DS.transaction().rollbackQuietly();
            DS.setSql(s.text());
            DS.query().setParam(QStringLiteral("id"), idd);
            DS.open(1);
        }
        const int row = DS.currentRow();
        if (!DS.isOpen() || row < 0)
            return fail(QStringLiteral("Brak rekordu o id = %1 w tabeli %2.").arg(idd).arg(tabela));
        // stored keeps the database values of the columns the dialog writes, taken before the
        // controls are filled, for guard_.
        QVariantMap stored;
        for (const QString& column : boundColumns())
            stored.insert(column, DS.field(row, column).asVariant());
        for (int i = 0; i < kBindings; ++i) {
            TCg& c = C[size_t(i)];
            if (!c.use)
                continue;
            // A fixed integer is read straight from its field column. A binding with neither
            // adapter nor fixed integer ends the read with an error, though earlier bindings are
            // already filled.
            if (c.mode == 3)
                c.vint = DS.field(row, c.field).asInt();
            else if (c.w)
                c.w->read(DS, row);
            else
                return fail(QStringLiteral("Pole %1 nie ma kontrolki.").arg(c.field));
        }
        // The guard is rebuilt after every successful read with each control's caption per column,
        // so a refused save can name the fields; opened records both the stored values and what
        // the controls now show.
        guard_ = rowguard::Guard(tabela);
        for (int i = 0; i < kBindings; ++i)
            if (const TCg& c = C[size_t(i)]; c.use && c.w)
                guard_.setCaption(columnName(i), CaptionOf(c.w->widget()));
        guard_.opened(stored, controlValues());
        return true;
    } catch (const tdb::Error& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

bool TIUC::GetDataFrom(const QStringList& select)
{
    lastError_.clear();
    if (mode != 1 && mode != 2)
        return true;
    // OpenFrom fills DS by the caller's statement, then GetData(true) skips its own SELECT and
    // reads from the row DS holds.
    return OpenFrom(select, idd) && GetData(true);
}

bool TIUC::OpenFrom(const QStringList& select, int id)
{
    lastError_.clear();
    try {
        DS.close();
        if (DS.transaction().isActive())
            DS.transaction().rollbackQuietly();
        DS.setSql(select.join(u'\n'));
        DS.query().setParam(QStringLiteral("id"), id);
        DS.open(1);
    } catch (const tdb::Error& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
    return true;
}

void TIUC::fillParams(tdb::Query& q, bool withKey) const
{
    // Every bound column becomes a parameter of the same name, as the statements use.
    const QVariantMap values = controlValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.setParam(it.key(), it.value());
    // The owner key is set only when withKey is true, which only runInsert asks for.
    if (withKey && !id_key_field.isEmpty())
        q.setParam(id_key_field, id_key);
}

QVariantMap TIUC::controlValues() const
{
    QVariantMap values;
    for (int i = 0; i < kBindings; ++i) {
        const TCg& c = C[size_t(i)];
        if (!c.use)
            continue;
        // Throws rather than returning, so GetData and write report it through their tdb::Error
        // handlers.
        if (c.mode != 3 && !c.w)
            throw tdb::Error(QStringLiteral("Pole %1 nie ma kontrolki.").arg(c.field));
        values.insert(columnName(i), c.mode == 3 ? QVariant(c.vint) : c.w->value());
    }
    return values;
}

int TIUC::runUpdate(tdb::Query& q)
{
    const TIUCSql s = UpdateSQL();
    if (!s.ok())
        throw tdb::Error(s.error);
    // The row is written by guard_ in q's transaction; UpdateSQL serves here only to stop on a
    // name the check refuses. A refusal yields guard_'s message in lastError and 0, which makes
    // write roll back its own transaction.
    if (guard_.update(q.transaction(), idd, controlValues()))
        return idd;
    fail(guard_.error());
    return 0;
}

int TIUC::runInsert(tdb::Query& q)
{
    const TIUCSql s = InsertSQL();
    if (!s.ok())
        throw tdb::Error(s.error);
    q.setSql(s.text());
    fillParams(q, true);
    if (use_g)
        q.setParam(QStringLiteral("ID"), idd);
    q.exec();
    // With use_g the id is the one written; otherwise it is read from the RETURNING ID result, so
    // before q is closed.
    const int id = use_g ? idd : q.field(QStringLiteral("ID")).asInt();
    q.close();
    return id;
}

int TIUC::write(tdb::Transaction* tra, bool update)
{
    lastError_.clear();
    if (!broken_.isEmpty()) {
        fail(broken_);
        return 0;
    }
    // Built before any transaction starts: a bad name writes nothing.
    const TIUCSql s = update ? UpdateSQL() : InsertSQL();
    if (!s.ok()) {
        fail(s.error);
        return 0;
    }
    // With a caller's transaction a failure only sets lastError and returns 0; ending the
    // transaction is left to the caller.
    if (tra) {
        try {
            if (!tra->isActive())
                tra->start();
            tdb::Query q(db_, *tra);
            return update ? runUpdate(q) : runInsert(q);
        } catch (const tdb::Error& e) {
            fail(e.message());
        } catch (const std::exception& e) {
            fail(QString::fromLocal8Bit(e.what()));
        }
        return 0;
    }
    tdb::Transaction& t = Q.transaction();
    try {
        Q.close();
        // Q's transaction is restarted so the write never joins work left from an earlier call.
        if (t.isActive())
            t.rollbackQuietly();
        t.start();
        const int id = update ? runUpdate(Q) : runInsert(Q);
        Q.close();
        // A refused update returns 0 without throwing, so it is rolled back here rather than by
        // the handlers below.
        if (id == 0) {
            t.rollbackQuietly();
            return 0;
        }
        t.commit();
        return id;
    } catch (const tdb::Error& e) {
        fail(e.message());
    } catch (const std::exception& e) {
        fail(QString::fromLocal8Bit(e.what()));
    }
    // Reached only after an exception: the query is closed and the transaction rolled back before
    // 0 is returned.
    Q.close();
    t.rollbackQuietly();
    return 0;
}

// Mode 1 updates; mode 0, mode 2 and any other value insert, so a clone writes a new row.
int TIUC::OK(tdb::Transaction* tra) { return write(tra, mode == 1); }

int TIUC::Update() { return write(nullptr, true); }

int TIUC::Insert() { return write(nullptr, false); }

bool TIUC::ME_NotNullTest()
{
    bool empty = false;
    for (const TCg& c : C) {
        // Only bindings whose adapter reports required and empty are marked; fixed integers and
        // filled controls are skipped.
        if (!c.use || !c.w || !c.w->isRequired() || !c.w->isEmpty())
            continue;
        c.w->setBoxColor(kRequiredEmpty);
        empty = true;
    }
    return empty;
}

int TIUC::slownikNr(const TMultiEdit* me) const
{
    if (!me)
        return 0;
    int sl = 0;
    // The loop never stops early, so when two bindings share the control or its object name the
    // last one's number wins; an empty object name never matches by name.
    for (const TCg& c : C) {
        if (!c.use || !c.w)
            continue;
        const QWidget* w = c.w->widget();
        if (w == me || (!me->objectName().isEmpty() && w && w->objectName() == me->objectName()))
            sl = c.sl;
    }
    return sl;
}

int TIUC::slownik(TMultiEdit* me)
{
    if (!me)
        return 0;
    return pickDictionary(slownikNr(me), me);
}
