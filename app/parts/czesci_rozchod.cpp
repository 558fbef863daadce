/*
 * Runs the parts-issue dialog: it records a new issue of a part as a czesci_r row, or edits an
 * existing one, and a new issue can also lower the part's stock in czesci. FO_Preset stores the
 * mode, issue kind, ids and default date before the dialog opens. FormActivate then reads the
 * issue and the part, sets the captions for a general, history or schedule issue, and for an edit
 * hands the read row to guard_. A new issue is saved by saveNew, which repeats insertOnce after a
 * retryable conflict or an accepted negative stock; an edit is saved through guard_ in saveEdit.
 * Each save writes its log line in the same transaction, and FO_Result returns the saved issue's
 * id from idd_out.
 */
#include "app/parts/czesci_rozchod.h"

#include "app/parts/czesci_edit.h"
#include "app/shell/maindatabase.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_usr.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/captionedcell.h"
#include "framework/dataui/headinglabel.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/numberboxes.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/daycount.h"
#include "platform/db/dataset.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iberror.h>

namespace {

// Shown when the issue or its part no longer exists at read or save time.
const QString kDeleted = QStringLiteral("Rekord został usunięty przez innego użytkownika");
// The columns of an issue an edit writes, with their fields' captions.
const std::pair<const char*, const char*> kIssueColumns[] = {
    {"id_c", "Część"}, {"id_m", "Forma"}, {"id_ev", "Zdarzenie"}, {"ile", "Pobrana ilość"},
    {"data", "Data"}, {"cena", "koszt"}, {"rpodmiot", "Powód rozchodu"},
};
const QString kNotSaved = QStringLiteral("Nie udało się zapisać rekordu<br>");
constexpr int kStockDecimals = 4;

QString esc(const QString& s) { return richtext::escape(s); }

// An update conflict after waiting for a transaction that committed; a
// time-out carries the lock codes as well.
bool waitedForACommit(const tdb::Error& e) { return e.hasCode(isc_update_conflict) && !e.hasCode(isc_lock_timeout); }

} // namespace

// The unit is escaped because the question is rich text, and the stock is shown in the "0.##"
// format.
QString TCZESCI_RZOCHOD::NegativeStockQuestion(double stock, const QString& jm)
{
    return QStringLiteral("Stan części po rozchodzie będzie ujemny: <b>") + TCZESCI_EDIT::Quantity(stock)
        + QStringLiteral(" ") + esc(jm) + QStringLiteral("</b><br>Zapisać rozchód ?");
}

// Delegates to the other constructor with the database MainDatabase gives.
TCZESCI_RZOCHOD::TCZESCI_RZOCHOD(QWidget* parent) : TCZESCI_RZOCHOD(parent, MainDatabase()) {}

TCZESCI_RZOCHOD::TCZESCI_RZOCHOD(QWidget* parent, tdb::Database& db) : TReadRoadDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("CZESCI_RZOCHOD"));
    setWindowTitle(QStringLiteral("Rozchód części"));
    setModal(true);
    build();
}

TCZESCI_RZOCHOD::~TCZESCI_RZOCHOD() = default;

// Only stores values; nothing is read until FormActivate. emode 1 edits issue idr, and any other
// value adds one. zmode 0 is a general issue, 2 a schedule issue, and any other value a history
// issue.
void TCZESCI_RZOCHOD::FO_Preset(const TFoPreset& p)
{
    emode = uint8_t(p.mode);
    zmode = uint8_t(p.id(0));
    idr = p.id(1);
    idc = p.id(2);
    id_ev = p.id(3);
    new_date = p.date;
}

// idd_out holds the id of the saved issue, set only after a successful save.
TFoResult TCZESCI_RZOCHOD::FO_Result() const
{
    TFoResult r;
    r.id_out = idd_out;
    return r;
}

// --- Building ------------------------------------------------------------------------------------

void TCZESCI_RZOCHOD::build()
{
    // Every field has the same fixed height and minimum width; side decides whether the field
    // shows its button.
    const auto edit = [this](const char* name, TMultiEditTyp typ, bool side) {
        auto* e = new TMultiEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMeMode(typ);
        e->setMinimumWidth(260);
        e->setFixedHeight(22);
        e->setMeButton(side);
        return e;
    };
    auto* outer = new QVBoxLayout(this);
    Label1 = HeadingLabel(this, QStringLiteral("Rozchód części"), QStringLiteral("Label1"));
    HTMLabel1 = new THTMLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setWordWrap(true);
    outer->addWidget(Label1);
    outer->addWidget(HTMLabel1);

    MultiEdit1 = edit("MultiEdit1", meString, false);
    MultiEdit1->edit()->setMaxLength(200);
    MultiEdit2 = edit("MultiEdit2", meString, true);
    // The part cannot be typed; it comes from the preset, from the issue being edited, or from its
    // button.
    MultiEdit2->setROnly(true);
    MultiEdit4 = edit("MultiEdit4", meDate, true);
    MultiEdit4->setROnly(true);
    MultiEdit3 = edit("MultiEdit3", meFloat, true);
    MultiEdit5 = edit("MultiEdit5", meFloat, true);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    CheckBox1 = new QCheckBox(QStringLiteral("Zdejmij pobraną ilość ze stanu"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);

    Panel_powod = new QWidget(this);
    Panel_powod->setObjectName(QStringLiteral("Panel_powod"));
    auto* pg = new QGridLayout(Panel_powod);
    pg->setContentsMargins(0, 0, 0, 0);
    AddCaptionedCell(pg, 0, 0, QStringLiteral("Powód rozchodu"), MultiEdit1);
    outer->addWidget(Panel_powod);

    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    AddCaptionedCell(g, 0, 0, QStringLiteral("Część"), MultiEdit2);
    AddCaptionedCell(g, 1, 0, QStringLiteral("Data"), MultiEdit4);
    AddCaptionedCell(g, 2, 0, QStringLiteral("Pobrana ilość"), MultiEdit3);
    AddCaptionedCell(g, 3, 0, QStringLiteral("koszt"), MultiEdit5);
    outer->addLayout(g);
    outer->addWidget(Label6);
    outer->addWidget(CheckBox1);
    outer->addStretch();

    const TOkCancelRow okRow = OkCancelRow(this);
    XiButton1 = okRow.ok;
    XiButton2 = okRow.cancel;
    outer->addLayout(okRow.row);

    connect(XiButton1, &QAbstractButton::clicked, this, &TCZESCI_RZOCHOD::XiButton1Click);
    connect(XiButton2, &QAbstractButton::clicked, this, &TCZESCI_RZOCHOD::XiButton2Click);
    connect(MultiEdit2, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit2ButtonClick(); });
    // Changing the quantity recomputes the cost, except while FormActivate fills the fields with
    // no_set raised.
    connect(MultiEdit3, &TMultiEdit::OnChangeV, this, [this] { MultiEdit3ChangeV(); });
    resize(480, 420);
}

// --- Opening -------------------------------------------------------------------------------------

void TCZESCI_RZOCHOD::ClearResult() { idd_out = 0; }

// first stays set after the first call, so the set-up below runs only once per dialog.
void TCZESCI_RZOCHOD::FormActivate()
{
    if (first)
        return;
    first = true;
    // no_set keeps MultiEdit3ChangeV from replacing a loaded issue's stored cost when its quantity
    // is filled in.
    no_set = true;
    if (emode == 1) {
        // ReadFailed has already reported the failure, and the rest of the set-up is skipped.
        if (!GetRC()) {
            no_set = false;
            return;
        }
        GetCP();
        // This is the issue's text before editing; the edit's log line adds it in braces.
        s_log_old = MultiEdit2->vString() + QStringLiteral(" ilość:") + TCZESCI_EDIT::Quantity(MultiEdit3->vFloat());
    } else {
        // A new_date of 0 means no preset date, so today's day count is used.
        MultiEdit4->setVDate(new_date != 0 ? new_date : tdb::daysFromDate(QDate::currentDate()));
        MultiEdit3->setVFloat(0);
        // With no preset part the field stays empty, and checks() refuses the save until a part is
        // picked.
        if (idc != 0)
            GetCP();
    }
    tdb::Query q(db_);
    // A general issue has no event or mould (id_formy 0), shows the reason panel and hides the
    // part button.
    if (zmode == 0) {
        Label1->setText(QStringLiteral("Rozchód części ogólny"));
        HTMLabel1->setHTMLText(QStringLiteral(
            "Rozchód na wszelkie zdarzenia nie zwiazane z historią czy harmonogramem np likwidacja, odsprzedaż etc."));
        Panel_powod->setVisible(true);
        MultiEdit2->setMeButton(false);
        s_log = QStringLiteral("R ogólny");
        id_formy = 0;
    } else {
        // The event's name and its mould id come from table ev, and the mould's name from formy;
        // checks() refuses a save while id_formy is -1.
        const QString evName = Vsys->myFib.GetString(q, id_ev, QStringLiteral("ev"), QStringLiteral("name"));
        id_formy = Vsys->myFib.GetInteger(q, id_ev, QStringLiteral("ev"), QStringLiteral("id_m"));
        const QString mould = Vsys->myFib.GetString(q, id_formy, QStringLiteral("formy"), QStringLiteral("nazwa"));
        q.close();
        // The lookups may leave a transaction open; it is rolled back, since nothing was written.
        if (q.transaction().isActive())
            q.transaction().rollbackQuietly();
        Label1->setText(zmode == 2 ? QStringLiteral("Rozchód części dla harmonogramu")
                                   : QStringLiteral("Rozchód części dla historii"));
        HTMLabel1->setHTMLText((zmode == 2 ? QStringLiteral("dla zlecenia:") : QStringLiteral("dla zdarzenia:"))
                               + QStringLiteral("<ind=\"80\"><b>") + esc(evName)
                               + QStringLiteral("</b><br>dla obiektu:<ind=\"80\"><b>") + esc(mould)
                               + QStringLiteral("</b>"));
        Panel_powod->setVisible(false);
        s_log = evName + QStringLiteral(" ") + mould;
    }
    // Runs after every field and id_formy are set, so guard_ gets both the row as read and the
    // values as loaded.
    if (emode == 1) {
        for (const auto& [column, caption] : kIssueColumns)
            guard_.setCaption(QLatin1String(column), QString::fromUtf8(caption));
        guard_.opened(readRow_, editValues());
    }
    no_set = false;
}

// Fills the part field and the cached price, stock and unit. If the row is missing the fields stay
// as they were, and a database error goes to SQLError.
void TCZESCI_RZOCHOD::GetCP()
{
    if (idc == 0)
        return;
    tdb::Query q(db_);
    try {
        q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
        q.setSql(QStringLiteral("select * from czesci where id = :id "));
        q.setParam(QStringLiteral("id"), idc);
        q.exec();
        if (!q.eof()) {
            MultiEdit2->setVString(q.field(QStringLiteral("nazwa")).asString() + QStringLiteral(" [")
                                   + q.field(QStringLiteral("symbol")).asString() + QStringLiteral("]"));
            // The Tag is the part id that checks() and the saves use; it changes only when the row
            // is found.
            MultiEdit2->Tag = idc;
            czesc_cena = q.field(QStringLiteral("cena")).asDouble();
            czesc_stan = q.field(QStringLiteral("ile")).asDouble();
            czesc_jm = q.field(QStringLiteral("jm")).asString();
            Label6->setText(QStringLiteral("Aktualna ilość: ") + TCZESCI_EDIT::Quantity(czesc_stan) + QStringLiteral(" ")
                            + czesc_jm + QStringLiteral("  Aktualna cena: ")
                            + tdb::formatFloat(czesc_cena, QStringLiteral("0.00")));
        }
        q.close();
        q.transaction().commit();
    } catch (const tdb::Error& e) {
        q.close();
        q.transaction().rollbackQuietly();
        LorkanPlus->D->SQLError(e.message(), e.isConnectionLost());
    }
}

// Collects one failure text and reports it once, after the transaction has ended.
bool TCZESCI_RZOCHOD::GetRC()
{
    tdb::Query q(db_);
    QString failure;
    try {
        q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
        q.setSql(QStringLiteral("select * from czesci_r where id = :id "));
        q.setParam(QStringLiteral("id"), idr);
        q.exec();
        if (q.eof()) {
            failure = kDeleted;
        } else {
            MultiEdit1->setVString(q.field(QStringLiteral("rpodmiot")).asString());
            MultiEdit4->setVDate(q.field(QStringLiteral("data")).asDays());
            MultiEdit3->setVFloat(q.field(QStringLiteral("ile")).asDouble());
            MultiEdit5->setVFloat(q.field(QStringLiteral("cena")).asDouble());
            // The issue's part id, so that FormActivate's GetCP then loads that part.
            idc = q.field(QStringLiteral("id_c")).asInt();
            // Cleared first, so the read row holds only this read's values.
            readRow_.clear();
            for (const auto& column : kIssueColumns)
                readRow_.insert(QLatin1String(column.first), q.field(QLatin1String(column.first)).asVariant());
        }
        q.close();
        q.transaction().commit();
    } catch (const tdb::Error& e) {
        q.close();
        q.transaction().rollbackQuietly();
        failure = QStringLiteral("Nie udało się odczytać rekordu<br>") + esc(e.message());
    }
    if (failure.isEmpty())
        return true;
    ReadFailed(failure);
    return false;
}

// --- Editing -------------------------------------------------------------------------------------

void TCZESCI_RZOCHOD::MultiEdit2ButtonClick()
{
    // A general issue's part cannot be changed here.
    if (zmode == 0)
        return;
    // A cancelled pick leaves the current part as it is.
    if (!TD_FO->MCzesci_Get(0))
        return;
    idc = TD_FO->RV.rID;
    GetCP();
}

void TCZESCI_RZOCHOD::MultiEdit3ChangeV()
{
    // Cost is the quantity times the price GetCP read: 3 x 12.50 gives 37.50. The cost field can
    // still be typed over afterwards.
    if (!no_set)
        MultiEdit5->setVFloat(MultiEdit3->vFloat() * czesc_cena);
}

// --- Saving --------------------------------------------------------------------------------------

QString TCZESCI_RZOCHOD::checks() const
{
    QString out;
    if (MultiEdit2->Tag == 0)
        out += QStringLiteral("imgx3 Nie wybrano części<br>");
    // Only 0 is refused, so a negative quantity passes this check.
    if (MultiEdit3->vFloat() == 0)
        out += QStringLiteral("imgx3 Nie podano ilosci<br>");
    if (zmode != 0 && id_formy == -1)
        out += QStringLiteral("imgx3 Nie odnaleziono zdarzenia<br>");
    return out;
}

void TCZESCI_RZOCHOD::XiButton1Click()
{
    // Number-format errors come first, then content checks; Tag 10 and accept() follow only a
    // successful save.
    if (const QString numbers = numberErrorsMessage(this); !numbers.isEmpty()) {
        LorkanPlus->D->OK_Info(numbers);
        return;
    }
    if (const QString wrong = checks(); !wrong.isEmpty()) {
        LorkanPlus->D->InfoBox(wrong, QStringLiteral("Niepoprawne dane"), 0xFFFFFF);
        return;
    }
    if (!(emode == 1 ? saveEdit() : saveNew()))
        return;
    Tag = 10;
    accept();
}

void TCZESCI_RZOCHOD::XiButton2Click()
{
    // Tag 0 tells the caller nothing was saved.
    Tag = 0;
    reject();
}

// lowest is the stock level below which the user is asked. stockAfter returns the stock after the
// issue so that saveNew can show it in the question.
TCZESCI_RZOCHOD::SaveResult TCZESCI_RZOCHOD::insertOnce(double lowest, double& stockAfter)
{
    const double qty = MultiEdit3->vFloat();
    const int part = MultiEdit2->Tag;
    // A new transaction on each call, so a retry starts from the current committed data.
    tdb::Transaction tra(db_);
    tdb::Query q(db_, tra);
    QString failure;
    bool lock = false;
    try {
        tra.start();
        // The stock is lowered where it is stored, so that an issue another
        // workstation saved meanwhile is not overwritten; the row stays locked
        // until the commit. Without the stock change the part must still exist.
        // The stock is kept to kStockDecimals, so that issuing it down in
        // fractions ends at 0, not at a binary remainder.
        if (CheckBox1->isChecked()) {
            // Example: stock 5 and quantity 0.3 store round(4.7, 4) = 4.7. RETURNING gives the
            // stock after this issue and after any issues already committed by others.
            q.setSql(QStringLiteral("UPDATE czesci SET ile = round(ile - :ile, %1) WHERE id = :id RETURNING ile")
                         .arg(kStockDecimals));
            q.setParam(QStringLiteral("ile"), qty);
            q.setParam(QStringLiteral("id"), part);
            q.exec();
            // No affected row means the part is gone.
            const bool found = q.rowsAffected() > 0;
            stockAfter = found ? q.field(0).asDouble() : 0;
            q.close();
            if (!found) {
                tra.rollback();
                LorkanPlus->D->OK_Stop(kDeleted);
                return SaveResult::Failed;
            }
            // Example: with lowest 0, stock 2 and quantity 3 give -1, so the change is rolled back
            // and the user is asked. After "Tak" lowest is -1, so the next attempt saves unless
            // others issued more meanwhile. Only a positive quantity can lead to the question.
            if (qty > 0 && stockAfter < lowest) {
                tra.rollback();
                return SaveResult::AskNegative;
            }
        } else {
            q.setSql(QStringLiteral("select id from czesci where id = :id"));
            q.setParam(QStringLiteral("id"), part);
            q.exec();
            const bool found = !q.eof();
            q.close();
            if (!found) {
                tra.rollback();
                LorkanPlus->D->OK_Stop(kDeleted);
                return SaveResult::Failed;
            }
        }
        // The issue row goes into the same transaction as the stock change, so both commit or
        // neither does.
        q.setSql(QStringLiteral("Insert into CZESCI_R\n"
                                " (typ,id_c,id_m,id_ev,ido,ile,data,cena,rpodmiot )\n"
                                "Values (:typ,:id_c,:id_m,:id_ev,:ido,:ile,:data,:cena,:rpodmiot )\n"
                                " RETURNING ID"));
        q.setParam(QStringLiteral("typ"), int(zmode));
        q.setParam(QStringLiteral("id_c"), part);
        q.setParam(QStringLiteral("id_m"), id_formy);
        q.setParam(QStringLiteral("id_ev"), id_ev);
        q.setParam(QStringLiteral("ido"), LorkanPlus->USR->CU.id);
        q.setParam(QStringLiteral("ile"), qty);
        q.setDays(QStringLiteral("data"), MultiEdit4->vDate());
        q.setParam(QStringLiteral("cena"), MultiEdit5->vFloat());
        q.setParam(QStringLiteral("rpodmiot"), MultiEdit1->vString());
        q.exec();
        const int id = q.field(0).asInt();
        q.close();
        // Log type 4 text: the event and mould (or "R ogólny"), then the part and the quantity.
        LorkanPlus->LOG->DoLogu1(tra, 4, LorkanPlus->USR->CU.user2, s_log + QStringLiteral(" ") + logPartText());
        // Called while the transaction is still open, just before the commit.
        if (OnBeforeCommit)
            OnBeforeCommit();
        tra.commit();
        // idd_out is set only after the commit succeeds.
        idd_out = id;
        return SaveResult::Saved;
    } catch (const tdb::Error& e) {
        q.close();
        tra.rollbackQuietly();
        // No message here; saveNew decides whether to try again.
        if (waitedForACommit(e))
            return SaveResult::Retry;
        // After a lock conflict the part is read again, so its caption shows the current stock.
        lock = e.isLockConflict();
        failure = lock ? tdb::Error::lockConflictMessage() : kNotSaved + esc(e.message());
    }
    LorkanPlus->D->OK_Stop(failure);
    if (lock)
        GetCP();
    return SaveResult::Failed;
}

bool TCZESCI_RZOCHOD::saveNew()
{
    // A stock below 0 is asked about; after "Tak" only a stock lower than
    // the one the user accepted (another workstation issued meanwhile) is
    // asked about again.
    double lowest = 0;
    // Only one restart: a second Retry is reported as a lock conflict, with the part read again.
    bool restarted = false;
    for (;;) {
        double stockAfter = 0;
        const SaveResult r = insertOnce(lowest, stockAfter);
        if (r == SaveResult::Failed)
            return false;
        if (r == SaveResult::Retry) {
            if (restarted) {
                LorkanPlus->D->OK_Stop(tdb::Error::lockConflictMessage());
                GetCP();
                return false;
            }
            restarted = true;
            continue;
        }
        if (r == SaveResult::AskNegative) {
            if (!LorkanPlus->D->YesNo(NegativeStockQuestion(stockAfter, czesc_jm)))
                return false;
            // The stock the user accepted becomes the new threshold for the next attempt.
            lowest = stockAfter;
            continue;
        }
        break;
    }
    return true;
}

QString TCZESCI_RZOCHOD::logPartText() const
{
    return MultiEdit2->vString() + QStringLiteral(" ilość:") + TCZESCI_EDIT::Quantity(MultiEdit3->vFloat());
}

// Uses the same keys as kIssueColumns, with the date turned from a day count into a date-time.
QVariantMap TCZESCI_RZOCHOD::editValues() const
{
    return {{QStringLiteral("id_c"), MultiEdit2->Tag},
            {QStringLiteral("id_m"), id_formy},
            {QStringLiteral("id_ev"), id_ev},
            {QStringLiteral("ile"), MultiEdit3->vFloat()},
            {QStringLiteral("data"), tdb::dateTimeFromDays(MultiEdit4->vDate())},
            {QStringLiteral("cena"), MultiEdit5->vFloat()},
            {QStringLiteral("rpodmiot"), MultiEdit1->vString()}};
}

bool TCZESCI_RZOCHOD::saveEdit()
{
    tdb::Transaction tra(db_);
    QString failure;
    try {
        tra.start();
        // Only what was changed here, and only while another workstation has
        // not changed the same field; the issuing user goes with it.
        const bool written = guard_.update(tra, idr, editValues(), {{QStringLiteral("ido"), LorkanPlus->USR->CU.id}});
        if (written) {
            // Log type 5: the new text followed by the old one in braces, e.g. "R ogólny Śruba
            // [S1] ilość:3 {Śruba [S1] ilość:2}".
            LorkanPlus->LOG->DoLogu1(tra, 5, LorkanPlus->USR->CU.user2,
                                     s_log + QStringLiteral(" ") + logPartText() + QStringLiteral(" {") + s_log_old
                                         + QStringLiteral("}"));
            tra.commit();
        } else {
            tra.rollback();
            // Missing means the issue row no longer exists; any other refusal shows guard_'s own
            // error text.
            failure = guard_.outcome() == rowguard::Outcome::Missing ? kDeleted : kNotSaved + esc(guard_.error());
        }
    } catch (const tdb::Error& e) {
        tra.rollbackQuietly();
        // guard_ is told the transaction ended without a commit.
        guard_.rolledBack();
        failure = e.isLockConflict() ? tdb::Error::lockConflictMessage() : kNotSaved + esc(e.message());
    }
    if (!failure.isEmpty()) {
        LorkanPlus->D->OK_Stop(failure);
        return false;
    }
    // On success the result is the edited issue's own id.
    idd_out = idr;
    return true;
}
