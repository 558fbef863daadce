/*
 * Computes the dates of a serial copy of an order and passes them on through the shared table
 * TD_Tools->thm instead of through a result object. exec runs FormActivate before the modal loop,
 * and FormActivate fills the defaults only once. "Generuj liste dni" clears every flag, fills
 * entries from index 1 upward from the page shown, and lists the flagged entries in the read-only
 * memo. "OK" accepts only once that list holds text, setting Tag to 10. FO_Result is empty, so a
 * caller reads Tag and the table.
 */
#include "app/maintenance/harmonogram_seria.h"
#include "framework/dataui/numberspin.h"

#include "app/maintenance/dateseries.h"
#include "app/shell/utd_tools.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A TWholeSpin returned through its QSpinBox base, with an inclusive range and the object name the
// form's widgets are looked up by.
QSpinBox* spin(QWidget* owner, const char* name, int min, int max)
{
    auto* s = new TWholeSpin(owner);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    return s;
}

} // namespace

THARMONOGRAM_SERIA::THARMONOGRAM_SERIA(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("THARMONOGRAM_SERIA"));
    setWindowTitle(QStringLiteral("Seryjne klonowanie zleceń"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    lay->addWidget(Panel1);
    auto* startRow = new QHBoxLayout;
    auto* startLabel = new QLabel(QStringLiteral("Odliczaj od:"), this);
    MultiEdit1 = new TMultiEdit(this);
    MultiEdit1->setObjectName(QStringLiteral("MultiEdit1"));
    MultiEdit1->setMeMode(meDate);
    MultiEdit1->setFixedHeight(22);
    startLabel->setBuddy(MultiEdit1);
    startRow->addWidget(startLabel);
    startRow->addWidget(MultiEdit1, 1);
    lay->addLayout(startRow);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* pageN = new QWidget;
    auto* pn = new QVBoxLayout(pageN);
    auto* rowN = new QHBoxLayout;
    // The "every N days" page: a repeat count from 1 to 20 and an interval from 1 to 9999 days.
    SpinEdit1 = spin(pageN, "SpinEdit1", 1, 20);
    SpinEdit2 = spin(pageN, "SpinEdit2", 1, 9999);
    rowN->addWidget(new QLabel(QStringLiteral("Powtórz"), pageN));
    rowN->addWidget(SpinEdit1);
    rowN->addWidget(new QLabel(QStringLiteral("razy co "), pageN));
    rowN->addWidget(SpinEdit2);
    rowN->addWidget(new QLabel(QStringLiteral("dni"), pageN));
    rowN->addStretch();
    pn->addLayout(rowN);
    CheckBox1 = new QCheckBox(QStringLiteral("Pomiń soboty i niedziele"), pageN);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    pn->addWidget(CheckBox1);
    pn->addStretch();
    PageControl1->addTab(pageN, QStringLiteral("Generuj co N dni"));

    auto* pageT = new QWidget;
    auto* pt = new QVBoxLayout(pageT);
    auto* rowT = new QHBoxLayout;
    // The weekly/monthly page: a repeat count from 1 to 20. ComboBox3 lists the days starting from
    // Sunday, so the index plus one passed on is 1 for Sunday and 2 for Monday.
    SpinEdit3 = spin(pageT, "SpinEdit3", 1, 20);
    ComboBox2 = new QComboBox(pageT);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("Tydzień"), QStringLiteral("Miesiąc")});
    ComboBox3 = new QComboBox(pageT);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems({QStringLiteral("Niedziela"), QStringLiteral("Poniedziałek"), QStringLiteral("Wtorek"),
                         QStringLiteral("Środa"), QStringLiteral("Czwartek"), QStringLiteral("Piątek"),
                         QStringLiteral("Sobota")});
    rowT->addWidget(new QLabel(QStringLiteral("Powtórz"), pageT));
    rowT->addWidget(SpinEdit3);
    rowT->addWidget(new QLabel(QStringLiteral("razy co "), pageT));
    rowT->addWidget(ComboBox2);
    rowT->addWidget(new QLabel(QStringLiteral("w"), pageT));
    rowT->addWidget(ComboBox3);
    rowT->addStretch();
    pt->addLayout(rowT);
    pt->addStretch();
    PageControl1->addTab(pageT, QStringLiteral("Generuj co tydzień / miesiac"));
    lay->addWidget(PageControl1);

    XiButton1 = NewSilverButton(this, QStringLiteral("XiButton1"), QStringLiteral("Generuj liste dni"));
    lay->addWidget(XiButton1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    lay->addWidget(Memo1, 1);

    const TOkCancelRow row = OkCancelRow(this);
    XiButton2 = row.ok;
    XiButton3 = row.cancel;
    XiButton2->setObjectName(QStringLiteral("XiButton2"));
    XiButton3->setObjectName(QStringLiteral("XiButton3"));
    lay->addLayout(row.row);

    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { XiButton2Click(); });
    connect(XiButton3, &QAbstractButton::clicked, this, [this] { XiButton3Click(); });
}

// Only the preset's first id is taken; FormActivate looks up the order's name from it.
void THARMONOGRAM_SERIA::FO_Preset(const TFoPreset& p) { idd = p.id(0); }

TFoResult THARMONOGRAM_SERIA::FO_Result() const { return {}; }

// Activation runs before the modal loop so the defaults and the order's name are in place when the
// dialog appears.
int THARMONOGRAM_SERIA::exec()
{
    FormActivate();
    return TFormBase::exec();
}

void THARMONOGRAM_SERIA::FormActivate()
{
    // first makes a later exec keep the user's settings; the flags, however, are cleared again on
    // every generation.
    if (first)
        return;
    first = true;
    for (auto& e : TD_Tools->thm)
        e.inUse = false;
    SpinEdit1->setValue(2);
    SpinEdit2->setValue(30);
    CheckBox1->setChecked(false);
    SpinEdit3->setValue(2);
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(1);
    // floor of Now drops the time of day, so the series counts from midnight today.
    MultiEdit1->setVDate(std::floor(Tmytime::Now()));
    QString name;
    // The name is looked up only for a positive id and while the TOOLIBQ connection exists;
    // otherwise the panel shows the label with an empty name.
    if (idd > 0 && LorkanPlus->CFG->DB.TOOLIBQ)
        name = Vsys->myFib.GetStrOnID(*LorkanPlus->CFG->DB.TOOLIBQ, idd, QStringLiteral("name"), QStringLiteral("ev"));
    Panel1->setText(QStringLiteral(" zlecenie: ") + name);
}

void THARMONOGRAM_SERIA::store(const QList<double>& dates)
{
    // Dates go to entries 1, 2, …, leaving entry 0 untouched, and the loop stops at whichever runs
    // out first, so a table of n entries takes at most n−1 dates and any further dates are
    // dropped.
    for (int k = 0; k < dates.size() && k + 1 < int(TD_Tools->thm.size()); ++k) {
        TD_Tools->thm[size_t(k + 1)].date = dates[k];
        TD_Tools->thm[size_t(k + 1)].inUse = true;
    }
}

void THARMONOGRAM_SERIA::SetN()
{
    store(dateseries::everyNDays(MultiEdit1->vDate(), SpinEdit1->value(), SpinEdit2->value(), CheckBox1->isChecked()));
}

void THARMONOGRAM_SERIA::SetTM()
{
    // ComboBox2's index 1 ("Miesiąc") asks for a monthly series and index 0 for a weekly one.
    store(dateseries::weekdays(MultiEdit1->vDate(), SpinEdit3->value(), ComboBox3->currentIndex() + 1,
                               ComboBox2->currentIndex() == 1));
}

void THARMONOGRAM_SERIA::Wpisz()
{
    QStringList lines;
    // The flagged entries are listed in table order, each date followed by its weekday text.
    for (const auto& e : TD_Tools->thm)
        if (e.inUse)
            lines << Tmytime::DateText(e.date) + QStringLiteral("  ") + Vsys->myTime.DateToDzienT(e.date);
    Memo1->setPlainText(lines.join(u'\n'));
}

void THARMONOGRAM_SERIA::XiButton1Click()
{
    // The flags are cleared before generating so that a shorter series does not leave dates from
    // the previous one flagged.
    for (auto& e : TD_Tools->thm)
        e.inUse = false;
    if (PageControl1->currentIndex() == 0)
        SetN();
    else
        SetTM();
    Wpisz();
}

void THARMONOGRAM_SERIA::XiButton2Click()
{
    // The memo shows whether a series was generated; a list that is empty or only whitespace keeps
    // the dialog open with nothing changed.
    if (Memo1->toPlainText().trimmed().isEmpty())
        return;
    // Tag 10 marks acceptance for the caller, while the cancel button sets 0.
    Tag = 10;
    accept();
}

void THARMONOGRAM_SERIA::XiButton3Click()
{
    Tag = 0;
    reject();
}
