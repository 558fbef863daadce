/*
 * Builds and drives the modal dialog for one activity definition's name, category and remarks,
 * plus static helpers that save an edit through a row guard. EditAndWrite keeps opening a fresh
 * dialog, filled with the user's last input, until the user cancels or the write callback returns
 * an empty string. EditGuard records the stored nazwa, id_w and uwagi of the data set's current
 * row next to the values being edited. WriteGuarded then hands that guard to a main-database
 * transaction, where the update is accepted or refused. The category's id travels in
 * MultiEdit2->Tag: setFields or the dictionary picker set it, and fields() reads it back.
 */
#include "app/maintenance/slownik_dcp_edit.h"

#include "app/shell/maindatabase.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/core/lnconfig.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kCategoryDictionary = 16;

// Only the three stored columns; kategoria is display text and is never written. These keys decide
// both the snapshot in EditGuard and the update in WriteGuarded, so a column added here joins
// both.
QVariantMap fieldValues(const TDcpFields& f)
{
    return {{QStringLiteral("nazwa"), f.nazwa}, {QStringLiteral("id_w"), f.id_w}, {QStringLiteral("uwagi"), f.uwagi}};
}

} // namespace

TSLOWNIK_DCP_EDIT::TSLOWNIK_DCP_EDIT(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TSLOWNIK_DCP_EDIT"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont hf = Label4->font();
    hf.setBold(true);
    Label4->setFont(hf);
    lay->addWidget(Label4);
    // Each caption label is the buddy of its box, so the label's mnemonic moves focus to the box.
    const auto edit = [this, lay](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        auto* e = new TMultiEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMeMode(meString);
        e->setMinimumWidth(420);
        e->setFixedHeight(22);
        l->setBuddy(e);
        lay->addWidget(l);
        lay->addWidget(e);
        return e;
    };
    MultiEdit1 = edit("MultiEdit1", QStringLiteral("Nazwa czynności"));
    MultiEdit1->setMeButton(false);
    MultiEdit1->edit()->setMaxLength(kNameLength);
    MultiEdit2 = edit("MultiEdit2", QStringLiteral("Kategoria"));
    // The category can change only through its button, which sets the text and Tag together, so
    // the shown text cannot drift from the id.
    MultiEdit2->setROnly(true);
    MultiEdit3 = edit("MultiEdit3", QStringLiteral("Uwagi"));
    MultiEdit3->setMeButton(false);
    MultiEdit3->edit()->setMaxLength(kRemarksLength);
    lay->addStretch();
    const TOkCancelRow row = OkCancelRow(this);
    XiButton1 = row.ok;
    XiButton2 = row.cancel;
    lay->addLayout(row.row);
    connect(MultiEdit2, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit2ButtonClick(); });
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { XiButton2Click(); });
}

void TSLOWNIK_DCP_EDIT::setFields(const TDcpFields& f)
{
    // Cut to the same limits as setMaxLength so an over-long stored value still fits; a
    // 250-character name shows its first 200.
    MultiEdit1->setVString(f.nazwa.left(kNameLength));
    MultiEdit2->setVString(f.kategoria);
    MultiEdit2->Tag = f.id_w;
    MultiEdit3->setVString(f.uwagi.left(kRemarksLength));
}

TDcpFields TSLOWNIK_DCP_EDIT::fields() const
{
    return {MultiEdit1->vString(), MultiEdit2->Tag, MultiEdit2->vString(), MultiEdit3->vString()};
}

void TSLOWNIK_DCP_EDIT::MultiEdit2ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kCategoryDictionary, MultiEdit2); }

void TSLOWNIK_DCP_EDIT::XiButton1Click()
{
    // Trimmed, so a name made only of spaces counts as empty; after the stop message the dialog
    // stays open.
    if (MultiEdit1->vString().trimmed().isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie podano <b>NAZWY</b> czynności"));
        return;
    }
    if (MultiEdit2->Tag == 0) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie wybrano <b>Kategorii</b>"));
        return;
    }
    // EditAndWrite checks for 10; closing the dialog any other way leaves Tag at 0.
    Tag = 10;
    accept();
}

void TSLOWNIK_DCP_EDIT::XiButton2Click()
{
    Tag = 0;
    reject();
}

bool TSLOWNIK_DCP_EDIT::EditAndWrite(QWidget* parent, const QString& caption, const QString& heading,
                                     const TDcpFields& f, const std::function<QString(const TDcpFields&)>& write)
{
    TDcpFields current = f;
    // Each pass builds a new dialog from current, which after a failed write holds what the user
    // typed, so a retry loses no input.
    for (;;) {
        TSLOWNIK_DCP_EDIT dlg(parent);
        dlg.setWindowTitle(caption);
        dlg.Label4->setText(heading);
        dlg.setFields(current);
        // Tag starts at 0, so closing the window by its frame counts as a cancel.
        dlg.Tag = 0;
        dlg.exec();
        if (dlg.Tag != 10)
            return false;
        current = dlg.fields();
        const QString error = write(current);
        if (error.isEmpty())
            return true;
        // The error is escaped because the message is shown as rich text; the loop then reopens
        // the dialog.
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać czynności<br>") + richtext::escape(error));
    }
}

rowguard::Guard TSLOWNIK_DCP_EDIT::EditGuard(const QString& table, const tdb::DataSet& ds, const TDcpFields& f)
{
    rowguard::Guard guard(table);
    QVariantMap stored;
    // The stored values come from ds's current row, so ds must stand on the row being edited.
    for (const QString& column : fieldValues(f).keys())
        stored.insert(column, ds.field(ds.currentRow(), column).asVariant());
    guard.setCaption(QStringLiteral("nazwa"), QStringLiteral("Nazwa czynności"));
    guard.setCaption(QStringLiteral("id_w"), QStringLiteral("Kategoria"));
    guard.setCaption(QStringLiteral("uwagi"), QStringLiteral("Uwagi"));
    guard.opened(stored, fieldValues(f));
    return guard;
}

QString TSLOWNIK_DCP_EDIT::WriteGuarded(rowguard::Guard& guard, int id, const TDcpFields& v, bool* missing)
{
    // The database update goes through the guard. Rollback is reported back to it through
    // guard.rolledBack.
    return InMainTransaction(
        [&](tdb::Query& q, QString& error) {
            if (guard.update(q.transaction(), id, fieldValues(v)))
                return true;
            // *missing is written only on a refused update, never on success, so the caller must
            // initialise it.
            if (missing)
                *missing = guard.outcome() == rowguard::Outcome::Missing;
            error = guard.error();
            return false;
        },
        [&guard] { guard.rolledBack(); });
}
