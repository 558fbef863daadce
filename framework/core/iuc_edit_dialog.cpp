#include "framework/core/iuc_edit_dialog.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/xibutton.h"
#include "platform/richtext/richtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TIucEditDialog::TIucEditDialog(QWidget* parent, tdb::Database& db) : TFormBase(parent), IU(db) {}

TIucEditDialog::~TIucEditDialog() = default;

int TIucEditDialog::exec()
{
    FormActivate();
    if (readFailed_) {
        LorkanPlus->D->OK_Stop(readMessage_);
        Tag = 0;
        idd = 0;
        return QDialog::Rejected;
    }
    return TFormBase::exec();
}

void TIucEditDialog::XiButton2Click()
{
    idd = 0;
    Tag = 0;
    reject();
}

QString TIucEditDialog::RequiredText() { return QStringLiteral("Oznaczone pola nie mogą być puste!  "); }

void TIucEditDialog::ReadFailed(const QString& message)
{
    readFailed_ = true;
    readMessage_ = message;
}

QLabel* TIucEditDialog::Heading(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont hf = label->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 4);
    label->setFont(hf);
    return label;
}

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

bool TIucEditDialog::Write()
{
    const int id = IU.OK();
    if (id == 0) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + richtext::escape(IU.lastError()));
        return false;
    }
    idd = id;
    Tag = 10;
    accept();
    return true;
}
