/*
 * The contact memo form, holding one text in row kRow of table PLK. The first show reads that row
 * once in a short transaction of its own, notes whether the row existed and keeps its stored
 * value. It fills the memo, read-only for users who may not write, and from then on typing sets
 * m_change. OK writes only a changed text for a permitted user: a missing row is inserted through
 * InsertStringAndInteger, and an existing one is updated through rowguard against the value first
 * read. Success sets Tag 10 and closes; failure is reported and the window stays open.
 */
#include "app/maintenance/lpk.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/rowguard.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

TLPK* LPK = nullptr;

namespace {

constexpr int kRow = 1;
const QString kTable = QStringLiteral("PLK");
const QString kColumn = QStringLiteral("memo");

} // namespace

TLPK::TLPK(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TLPK"));
    setWindowTitle(QStringLiteral("Podręczna lista kontaktów "));
    resize(640, 560);
    auto* lay = new QVBoxLayout(this);
    AdvMemo1 = new QPlainTextEdit(this);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    lay->addWidget(AdvMemo1, 1);
    auto* row = new QHBoxLayout;
    XiButton1 = NewSilverButton(this, QStringLiteral("XiButton1"), QStringLiteral("OK"));
    XiButton1->setMinimumWidth(110);
    row->addStretch(1);
    row->addWidget(XiButton1);
    lay->addLayout(row);
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    LPK = this;
}

TLPK::~TLPK()
{
    if (LPK == this)
        LPK = nullptr;
}

// No user id is required here, only a login and profil 1 or 2.
bool TLPK::MayWrite()
{
    const TLN_USR_c& cu = LorkanPlus->USR->CU;
    return cu.zalogowany && (cu.profil == 1 || cu.profil == 2);
}

void TLPK::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    FormActivate();
}

// If the read throws tdb::Error, hadRow_ stays false and stored_ invalid, so the memo starts empty
// and a later OK takes the insert path.
void TLPK::FormActivate()
{
    if (first)
        return;
    first = true;
    LorkanPlus->VCL->ADVMemoSet(AdvMemo1);
    // What a save compares with: whether the row was there and its text as stored.
    stored_ = QVariant();
    hadRow_ = false;
    if (tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase) {
        tdb::Query q(*db);
        try {
            q.transaction().start();
            q.setSql(QStringLiteral("select memo from PLK where id = :id"));
            q.setParam(QStringLiteral("id"), kRow);
            q.exec();
            hadRow_ = !q.eof();
            if (hadRow_)
                stored_ = q.field(0).asVariant();
            q.close();
            q.transaction().commit();
        } catch (const tdb::Error&) {
            q.transaction().rollbackQuietly();
        }
    }
    // An invalid QVariant (NULL or no row) converts to an empty string.
    AdvMemo1->setPlainText(stored_.toString());
    AdvMemo1->setReadOnly(!MayWrite());
    AdvMemo1->moveCursor(QTextCursor::Start);
    // m_change is cleared after setPlainText, and the textChanged connection is made only then, so
    // loading the text is not counted as a change.
    m_change = false;
    connect(AdvMemo1, &QPlainTextEdit::textChanged, this, [this] { m_change = true; });
}

// With nothing changed, or for a user who may not write, the window just closes and Tag is left as
// it was. The update path returns through saveOver, which closes or reports on its own.
void TLPK::XiButton1Click()
{
    if (m_change && MayWrite()) {
        tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
        bool ok = false;
        if (db) {
            tdb::Query q(*db);
            const QString text = AdvMemo1->toPlainText();
            if (hadRow_)
                return saveOver(q, text);
            ok = Vsys->myFib.InsertStringAndInteger(q, kRow, text, kTable, kColumn, QStringLiteral("id"));
            // Any transaction InsertStringAndInteger left open is rolled back; the result already
            // sits in ok.
            if (q.transaction().isActive())
                q.transaction().rollbackQuietly();
        }
        if (!ok) {
            const QString error = db ? Vsys->myFib.lastError() : QStringLiteral("Baza danych nie jest podłączona.");
            LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać listy kontaktów<br>")
                                   + richtext::escape(error));
            return;
        }
        m_change = false;
        Tag = 10;
    }
    accept();
}

// stored_ is the expected current value, so the write is refused when row 1 no longer holds the
// text read at the start. A refusal gets refusalText and a tdb::Error gets its escaped message.
// Any transaction still active after either is rolled back before the failure is shown, and the
// window stays open.
void TLPK::saveOver(tdb::Query& q, const QString& text)
{
    QString failure;
    try {
        q.transaction().start();
        const rowguard::Result r = rowguard::writeChanged(q, kTable, kRow, {{kColumn, stored_, text}});
        if (r.outcome == rowguard::Outcome::Written)
            q.transaction().commit();
        else
            failure = rowguard::refusalText(r.outcome, {});
    } catch (const tdb::Error& e) {
        failure = richtext::escape(e.message());
    }
    if (q.transaction().isActive())
        q.transaction().rollbackQuietly();
    if (!failure.isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać listy kontaktów<br>") + failure);
        return;
    }
    m_change = false;
    Tag = 10;
    accept();
}
