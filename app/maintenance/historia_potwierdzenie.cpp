/*
 * Builds a modal dialog that confirms a finished piece of work. It stacks a title, a date edit, a
 * formula edit, a hidden warning label and an OK/cancel row in one vertical layout. exec runs
 * FormActivate before showing the dialog, and FormActivate presets the date once from the
 * replaceable clock. OK requires a non-blank formula that passes StoredTextsFit, then leaves Tag
 * at 10. Cancel leaves Tag at 0.
 */
#include "app/maintenance/historia_potwierdzenie.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/storedtext.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kFormulaDictionary = 20;

} // namespace

// clock defaults to Tmytime::Now. A caller can assign another function before the first exec to
// choose the preset date.
THISTORIA_POTWIERDZENIE::THISTORIA_POTWIERDZENIE(QWidget* parent)
    : TFormBase(parent), clock([] { return Tmytime::Now(); })
{
    setObjectName(QStringLiteral("THISTORIA_POTWIERDZENIE"));
    setWindowTitle(QStringLiteral("Potwierdzenie"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Formalne potwierdzenie zakończenia pracy"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont hf = Label1->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 2);
    Label1->setFont(hf);
    lay->addWidget(Label1);
    // Creates a caption label, makes it the buddy of a one-line edit of the given mode, adds both
    // to the layout in that order and returns the edit.
    const auto edit = [this, lay](const char* name, const QString& caption, TMultiEditTyp typ) {
        auto* l = new QLabel(caption, this);
        auto* e = new TMultiEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMeMode(typ);
        e->setMinimumWidth(320);
        e->setFixedHeight(22);
        l->setBuddy(e);
        lay->addWidget(l);
        lay->addWidget(e);
        return e;
    };
    MultiEdit1 = edit("MultiEdit1", QStringLiteral("Data potwierdzenia"), meDate);
    MultiEdit2 = edit("MultiEdit2", QStringLiteral("Formuła potwierdzenia"), meString);
    Label3 = new QLabel(QStringLiteral("Zdarzenie zostało już potwierdzone !!"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: maroon;"));
    // Label3 starts hidden, and nothing in this dialog shows it.
    Label3->hide();
    lay->addWidget(Label3);
    lay->addStretch();
    const TOkCancelRow row = OkCancelRow(this);
    XiButton1 = row.ok;
    XiButton2 = row.cancel;
    lay->addLayout(row.row);
    connect(MultiEdit2, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit2ButtonClick(); });
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { XiButton2Click(); });
}

THISTORIA_POTWIERDZENIE::~THISTORIA_POTWIERDZENIE() = default;

int THISTORIA_POTWIERDZENIE::exec()
{
    // FormActivate has to run before the base exec, because exec blocks until the dialog closes.
    FormActivate();
    return TFormBase::exec();
}

void THISTORIA_POTWIERDZENIE::FormActivate()
{
    // first makes the preset happen once, so a second exec keeps whatever date the user left in
    // the edit.
    if (first)
        return;
    first = true;
    // floor drops the fraction of the day count, for example 45000.63 becomes 45000, which is the
    // start of the current day.
    MultiEdit1->setVDate(std::floor(clock()));
}

void THISTORIA_POTWIERDZENIE::MultiEdit2ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kFormulaDictionary, MultiEdit2); }

void THISTORIA_POTWIERDZENIE::XiButton1Click()
{
    // A formula made only of spaces counts as empty and keeps the dialog open.
    if (MultiEdit2->vString().trimmed().isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Formuła jest wymagana"));
        return;
    }
    // When StoredTextsFit returns false, the method returns without setting Tag, so the dialog
    // stays open.
    if (!StoredTextsFit({{QStringLiteral("Formuła potwierdzenia"), MultiEdit2->vString(), MultiEdit2}}))
        return;
    Tag = 10;
    accept();
}

void THISTORIA_POTWIERDZENIE::XiButton2Click()
{
    Tag = 0;
    reject();
}
