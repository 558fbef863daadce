/*
 * Implements the shared steps of the add, edit and clone dialogs built on TIUC. BindTable resets
 * IU for a table, the subclass binds its controls, and ReadRow loads row idd by the subclass's
 * statement. The OK path calls InputValid, then Write, whose outcome Saved turns into idd, Tag 10
 * and accept, or into a message with the dialog left open. idd is both the row read and the saved
 * id, and ClearResult zeroes it on cancel.
 */
#include "framework/core/iuc_edit_dialog.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/headinglabel.h"
#include "framework/dataui/numberboxes.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dataset.h"
#include "platform/richtext/richtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <exception>

TIucEditDialog::TIucEditDialog(QWidget* parent, tdb::Database& db) : TReadRoadDialog(parent), IU(db) {}

TIucEditDialog::~TIucEditDialog() = default;

void TIucEditDialog::ClearResult() { idd = 0; }

void TIucEditDialog::XiButton2Click() { Cancel(); }

QString TIucEditDialog::RequiredText() { return QStringLiteral("Oznaczone pola nie mogą być puste!  "); }

bool TIucEditDialog::ReadRow(const QStringList& select, const QString& notFound, const QString& failed)
{
    // OpenFrom runs the caller's statement into IU.DS; a read error skips to the common report
    // below with IU.lastError.
    if (IU.OpenFrom(select, idd)) {
        const tdb::DataSet& ds = IU.DS;
        // A statement that ran but gave no row is reported with notFound, %1 replaced by idd.
        if (ds.currentRow() < 0) {
            ReadFailed(notFound.arg(idd));
            return false;
        }
        // RowFound runs before GetData(true) fills the controls, so a subclass can read extra
        // columns of the same row; an exception from it ends the read with its text escaped for
        // the message box.
        try {
            RowFound(ds, ds.currentRow());
        } catch (const std::exception& e) {
            ReadFailed(failed + richtext::escape(QString::fromUtf8(e.what())));
            return false;
        }
        // GetData(true) takes the values from the row DS already holds; its failure falls through
        // to the report below.
        if (IU.GetData(true))
            return true;
    }
    ReadFailed(failed + richtext::escape(IU.lastError()));
    return false;
}

void TIucEditDialog::RowFound(const tdb::DataSet&, int) {}

void TIucEditDialog::BindTable(const QString& table, bool explicitId)
{
    IU.create();
    IU.tabela = table;
    IU.use_g = explicitId;
}

QString TIucEditDialog::ByMode(const QString& add, const QString& edit, const QString& clone) const
{
    return mode == 1 ? edit : mode == 2 ? clone : add;
}

QLabel* TIucEditDialog::Heading(const QString& text, const QString& name) { return HeadingLabel(this, text, name); }

TMultiEdit* TIucEditDialog::NewEdit(QWidget* parent, const char* name, TMultiEditTyp typ, int maxLength,
                                    int minWidth, bool button)
{
    auto* e = new TMultiEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMeMode(typ);
    e->setMinimumWidth(minWidth);
    e->setFixedHeight(22);
    e->setMeButton(button);
    if (maxLength > 0)
        e->edit()->setMaxLength(maxLength);
    return e;
}

QHBoxLayout* TIucEditDialog::OkButtons()
{
    const TOkCancelRow okRow = OkCancelRow(this);
    XiButton1 = okRow.ok;
    XiButton2 = okRow.cancel;
    connect(XiButton1, &QAbstractButton::clicked, this, &TIucEditDialog::XiButton1Click);
    connect(XiButton2, &QAbstractButton::clicked, this, &TIucEditDialog::XiButton2Click);
    return okRow.row;
}

bool TIucEditDialog::InputValid()
{
    // Empty required boxes are reported before number errors, and only the first kind found is
    // shown.
    if (IU.ME_NotNullTest()) {
        LorkanPlus->D->OK_Info(RequiredText());
        return false;
    }
    if (const QString numbers = numberErrorsMessage(this); !numbers.isEmpty()) {
        LorkanPlus->D->OK_Info(numbers);
        return false;
    }
    return true;
}

bool TIucEditDialog::Write()
{
    const int id = IU.OK();
    // The error text is passed only on failure; a success needs none.
    return Saved(id, id == 0 ? IU.lastError() : QString());
}

bool TIucEditDialog::Saved(int id, const QString& failure)
{
    if (id == 0) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + richtext::escape(failure));
        return false;
    }
    idd = id;
    Tag = 10;
    accept();
    return true;
}
