/*
 * Sets up the parts import window on the clipboard import form and supplies its two hooks.
 * PrepareRun runs before the row loop: it requires a default category and reads the set of known
 * category ids. InsertRow then converts each grid row against that set and inserts it into czesci.
 * The default-category edit is filled by the dictionary picker and keeps the chosen id in its Tag.
 * The check box decides whether each new row also gets a main bar code built from its own id.
 */
#include "app/parts/czesci_load.h"

#include "app/parts/czesci_import.h"
#include "app/shell/maindatabase.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/dataui/multiedit.h"
#include "framework/util/code_ean.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include <exception>

namespace {

// The ln_dict typ used both by the category picker and by the query for known ids, so the two see
// the same entries.
constexpr int kCategoryDictionary = 13;
} // namespace

// Delegates to the other constructor with the database MainDatabase gives.
TCZESCI_LOAD::TCZESCI_LOAD(QWidget* parent) : TCZESCI_LOAD(parent, MainDatabase()) {}

TCZESCI_LOAD::TCZESCI_LOAD(QWidget* parent, tdb::Database& db)
    : TClipboardImportForm(parent, QStringLiteral("Import rekordów części"), czesci_import::Titles(),
                           czesci_import::Widths()),
      db_(db)
{
    setObjectName(QStringLiteral("CZESCI_LOAD"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Domyślna kategoria"), this));
    MultiEdit1 = new TMultiEdit(this);
    MultiEdit1->setObjectName(QStringLiteral("MultiEdit1"));
    MultiEdit1->setMeMode(meString);
    MultiEdit1->setROnly(true);
    MultiEdit1->setMeButton(true);
    MultiEdit1->setFixedSize(220, 22);
    top->addWidget(MultiEdit1);
    CheckBox1 = new QCheckBox(QStringLiteral("ID jako głowny BarKod (EAN13) "), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    top->addWidget(CheckBox1);
    top->addStretch();
    TopArea->addLayout(top);
    Label_warning = new QLabel(QStringLiteral("UWAGA! Sprawdz poprawność tabeli przed dodaniem"), this);
    Label_warning->setObjectName(QStringLiteral("Label_warning"));
    BelowButtons->addWidget(Label_warning);
    connect(MultiEdit1, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit1ButtonClick(); });
    resize(1000, 640);
}

TCZESCI_LOAD::~TCZESCI_LOAD() = default;

// The picker writes the choice into MultiEdit1, and PrepareRun later reads its Tag as the default
// category.
void TCZESCI_LOAD::MultiEdit1ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kCategoryDictionary, MultiEdit1); }

// --- Inserting -----------------------------------------------------------------------------------

QSet<int> TCZESCI_LOAD::categoryIds(QString& error) const
{
    // On a read failure this may already hold some ids, so callers must test error, not the set.
    QSet<int> ids;
    tdb::Query q(db_);
    try {
        // A read-only, read-committed transaction, so the ids are the committed ones at the time
        // of the run.
        q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
        q.setSql(QStringLiteral("select id from ln_dict where typ = :typ"));
        q.setParam(QStringLiteral("typ"), kCategoryDictionary);
        q.exec();
        for (; !q.eof(); q.next())
            ids.insert(q.field(0).asInt());
        q.close();
        q.transaction().commit();
    } catch (const std::exception& e) {
        q.close();
        q.transaction().rollbackQuietly();
        error = QString::fromUtf8(e.what());
    }
    return ids;
}

bool TCZESCI_LOAD::InsertRow(int row, QString& error)
{
    QStringList cells;
    for (int c = 0; c < czesci_import::kColumns; ++c)
        cells << Cell(row, c);
    // categories_ is the set PrepareRun read, so PrepareRun must run before any InsertRow; a Tag
    // of 0 never reaches here because PrepareRun refuses it.
    const TCzesciImportRow r = czesci_import::ConvertRow(cells, MultiEdit1->Tag, categories_);
    // A conversion error fails the row before any transaction is started.
    if (!r.ok()) {
        error = r.error;
        return false;
    }
    tdb::Query q(db_);
    tdb::Transaction& t = q.transaction();
    try {
        t.start(tdb::TransactionOptions());
        q.setSql(QStringLiteral(
            "INSERT INTO czesci (m,not_use,id_foto,nazwa,symbol,kodz,jm,id_k,ile,cena,cena2,imin,iopt,barkod2 )\n"
            "VALUES (1,0,0,:nazwa,:symbol,:kodz,:jm,:id_k,:ile,:cena,:cena2,:imin,:iopt,:barkod2 )\n"
            "RETURNING ID"));
        q.setParam(QStringLiteral("nazwa"), r.nazwa);
        q.setParam(QStringLiteral("symbol"), r.symbol);
        q.setParam(QStringLiteral("kodz"), r.kodz);
        q.setParam(QStringLiteral("jm"), r.jm);
        q.setParam(QStringLiteral("id_k"), r.id_k);
        q.setParam(QStringLiteral("ile"), r.ile);
        q.setParam(QStringLiteral("cena"), r.cena);
        q.setParam(QStringLiteral("cena2"), r.cena2);
        q.setParam(QStringLiteral("imin"), r.imin);
        q.setParam(QStringLiteral("iopt"), r.iopt);
        q.setParam(QStringLiteral("barkod2"), r.barkod2);
        q.exec();
        // The RETURNING ID value is the first field of the executed insert.
        const int id = q.field(0).asInt();
        q.close();
        // The new row's own id gives its code, whatever other workstations insert meanwhile.
        if (CheckBox1->isChecked())
            WriteRecordCode(q, QStringLiteral("czesci"), QStringLiteral("barkod"), id);
        // The insert and the bar code commit together; a failure in either rolls both back, and
        // the message goes back to the row loop.
        t.commit();
        return true;
    } catch (const std::exception& e) {
        q.close();
        t.rollbackQuietly();
        error = QString::fromUtf8(e.what());
        return false;
    }
}

bool TCZESCI_LOAD::PrepareRun()
{
    // A Tag of 0 means no category was picked, so the run stops before any row is touched.
    if (MultiEdit1->Tag == 0) {
        LorkanPlus->D->OK_Info(QStringLiteral("Nie wybrano domyślnej kategorii dla importowanych rekordów"));
        return false;
    }
    QString error;
    // The ids are read again on every run, so categories added since the window opened are
    // accepted.
    categories_ = categoryIds(error);
    if (!error.isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się odczytać kategorii<br>") + richtext::escape(error));
        return false;
    }
    return true;
}
