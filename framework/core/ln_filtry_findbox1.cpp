/*
 * Runs the find box: each Next or Prior click moves the data set's current row through a locate
 * call on the chosen column, and the background gradient shows the outcome. buduj fills the column
 * list and restores the stored column, way and phrase from the INI section for idx. Edits to the
 * phrase, column or way set the look back to neutral, except while buduj is filling the controls.
 * done saves the state, then drops the data set.
 */
#include "framework/core/ln_filtry_findbox1.h"

#include "framework/core/ln_dictionary.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char* const kWays[3] = {"Szukaj całej frazy", "Szukaj części frazy (od początku)", "Szukaj podobnej frazy"};

// Null when there is no configuration; buduj then uses the defaults and saveState writes nothing.
TMemIniFile* localIni()
{
    return LorkanPlus->CFG ? LorkanPlus->CFG->A.AppLIniFile.get() : nullptr;
}

} // namespace

TLN_Filtry_Findbox1::TLN_Filtry_Findbox1(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("LN_Filtry_Findbox1"));
    setWindowTitle(QStringLiteral("szukaj"));
    auto* top = new QVBoxLayout(this);

    auto* phraseRow = new QHBoxLayout;
    Edit_fraza = new QLineEdit(this);
    Edit_fraza->setObjectName(QStringLiteral("Edit_fraza"));
    XiButton_sl = NewSilverButton(this, "XiButton_sl", QStringLiteral("...."));
    XiButton_sl->setFixedWidth(22);
    phraseRow->addWidget(Edit_fraza);
    phraseRow->addWidget(XiButton_sl);
    phraseRow->addStretch();
    top->addLayout(phraseRow);

    auto* columnRow = new QHBoxLayout;
    Label_kolumna = new QLabel(QStringLiteral("Szukaj w kolumnie "), this);
    ComboBox_kolumna = new QComboBox(this);
    ComboBox_kolumna->setObjectName(QStringLiteral("ComboBox_kolumna"));
    columnRow->addWidget(Label_kolumna);
    columnRow->addWidget(ComboBox_kolumna, 1);
    top->addLayout(columnRow);

    RadioGroup_ow = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        RadioButton_ow[i] = new QRadioButton(QString::fromUtf8(kWays[i]), this);
        RadioGroup_ow->addButton(RadioButton_ow[i], i);
        top->addWidget(RadioButton_ow[i]);
    }
    CheckBox_case = new QCheckBox(QStringLiteral("Ignoruj wielkość liter"), this);
    CheckBox_case->setObjectName(QStringLiteral("CheckBox_case"));
    top->addWidget(CheckBox_case);

    auto* buttons = new QHBoxLayout;
    XiButton_first = NewSilverButton(this, "XiButton_first", QStringLiteral("|<"), QStringLiteral("Pierwszy rekord"));
    XiButton_prior = NewSilverButton(this, "XiButton_prior", QStringLiteral("Poprzedni"));
    XiButton_next = NewSilverButton(this, "XiButton_next", QStringLiteral("Następny"));
    XiButton_last = NewSilverButton(this, "XiButton_last", QStringLiteral(">|"), QStringLiteral("Ostatni rekord"));
    XiButton_close = NewSilverButton(this, "XiButton_close", QStringLiteral("X"));
    for (TXiButton* b : {XiButton_first, XiButton_prior, XiButton_next, XiButton_last, XiButton_close})
        buttons->addWidget(b);
    top->addLayout(buttons);

    connect(XiButton_next, &QAbstractButton::clicked, this, [this] { NextClick(); });
    connect(XiButton_prior, &QAbstractButton::clicked, this, [this] { PriorClick(); });
    connect(XiButton_first, &QAbstractButton::clicked, this, [this] { FirstClick(); });
    connect(XiButton_last, &QAbstractButton::clicked, this, [this] { LastClick(); });
    connect(XiButton_sl, &QAbstractButton::clicked, this, [this] { DictionaryClick(); });
    connect(XiButton_close, &QAbstractButton::clicked, this, [this] { close(); });
    // Any change to the phrase, column or way clears a stale found or not-found background.
    // filling_ stops this from firing while buduj sets the controls, and buduj then sets the
    // neutral look once.
    auto neutral = [this] {
        if (!filling_)
            setLook(Neutral);
    };
    connect(Edit_fraza, &QLineEdit::textChanged, this, neutral);
    connect(ComboBox_kolumna, &QComboBox::currentIndexChanged, this, neutral);
    connect(RadioGroup_ow, &QButtonGroup::idClicked, this, neutral);
}

void TLN_Filtry_Findbox1::buduj()
{
    filling_ = true;
    // Clamping keeps every index below valid for the 21-entry arrays; the list holds max_fields +
    // 1 columns, so max_fields 3 gives items 0 to 3.
    max_fields = qBound(0, max_fields, kMaxFields);
    ComboBox_kolumna->clear();
    for (int i = 0; i <= max_fields; ++i)
        ComboBox_kolumna->addItem(fields_name[i]);
    const QString section = QStringLiteral("fbx1_") + QString::number(idx);
    TMemIniFile* ini = localIni();
    int lf = ini ? ini->readInteger(section, QStringLiteral("lf"), 0) : 0;
    // With no stored entry the column is the first and the way is 2, a match anywhere inside the
    // value.
    int ow = ini ? ini->readInteger(section, QStringLiteral("ow"), 2) : 2;
    // A stored entry that names none of the lists (their columns changed).
    if (lf < 0 || lf > max_fields)
        lf = 0;
    if (ow < 0 || ow > 2)
        ow = 2;
    ComboBox_kolumna->setCurrentIndex(lf);
    RadioButton_ow[ow]->setChecked(true);
    Edit_fraza->setText(ini ? ini->readString(section, QStringLiteral("fraza")) : QString());
    // The dictionary button shows only when sl is not 0, and the phrase edit is 25 pixels narrower
    // to make room for it.
    XiButton_sl->setVisible(sl != 0);
    Edit_fraza->setFixedWidth(sl != 0 ? 240 : 265);
    filling_ = false;
    setLook(Neutral);
    adjustSize();
    Vsys->mySystem.PozycjaXY(this);
}

QPair<quint32, quint32> TLN_Filtry_Findbox1::lookColors() const
{
    switch (look_) {
    case Found: return {0xD7FFD7, 0x04FF04};
    case NotFound: return {0xCACAFF, 0x6262FF};
    default: return {0xEFEFEF, 0xBFBFBF};
    }
}

void TLN_Filtry_Findbox1::setLook(Look l)
{
    look_ = l;
    update();
}

void TLN_Filtry_Findbox1::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // The gradient runs from top to bottom, from the look's first colour to its second; fromBgr
    // reads the values in BGR order. The base painting goes on top.
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    const auto colors = lookColors();
    g.setColorAt(0, richtext::fromBgr(colors.first));
    g.setColorAt(1, richtext::fromBgr(colors.second));
    p.fillRect(rect(), g);
    TFormBase::paintEvent(e);
}

void TLN_Filtry_Findbox1::find(bool forward)
{
    // An empty phrase returns before the look changes, so the background keeps its last state.
    ftxt = Edit_fraza->text();
    if (ftxt.isEmpty())
        return;
    const int way = RadioGroup_ow->checkedId();
    // Way 0 sets neither PartialKey nor Wildcards, which means a match on the whole value. Way 2
    // wraps the phrase in '%', so "kow" is searched as "%kow%".
    pp = CheckBox_case->isChecked() ? tdb::DataSet::LocateOptions(tdb::DataSet::CaseInsensitive) : 0u;
    if (way == 1)
        pp |= tdb::DataSet::PartialKey;
    QString phrase = ftxt;
    if (way == 2) {
        pp |= tdb::DataSet::Wildcards;
        phrase = QLatin1Char('%') + ftxt + QLatin1Char('%');
    }
    const int column = ComboBox_kolumna->currentIndex();
    bool found = false;
    // An empty list gives index -1 and no data set gives a null pointer; both end as not found.
    if (FIBDS && column >= 0 && column <= max_fields) {
        try {
            // locateNext and locatePrior start from the current row and move it only when they
            // find a match.
            found = forward ? FIBDS->locateNext(fields[column], phrase, pp) : FIBDS->locatePrior(fields[column], phrase, pp);
        } catch (const std::exception&) {
            found = false;   // a wrong field or value shows as not found
        }
    }
    setLook(found ? Found : NotFound);
}

void TLN_Filtry_Findbox1::NextClick() { find(true); }
void TLN_Filtry_Findbox1::PriorClick() { find(false); }

void TLN_Filtry_Findbox1::FirstClick()
{
    if (FIBDS)
        FIBDS->first();
    setLook(Neutral);
}

void TLN_Filtry_Findbox1::LastClick()
{
    if (FIBDS) {
        try {
            FIBDS->last();
        } catch (const std::exception& e) {
            qWarning().noquote() << "find box:" << e.what();
        }
    }
    setLook(Neutral);
}

void TLN_Filtry_Findbox1::DictionaryClick()
{
    // An empty answer from the dictionary leaves the phrase unchanged.
    const QString phrase = LorkanPlus->DIC->GetFraza(sl);
    if (!phrase.isEmpty())
        Edit_fraza->setText(phrase);
}

void TLN_Filtry_Findbox1::saveState()
{
    TMemIniFile* ini = localIni();
    if (!ini)
        return;
    const QString section = QStringLiteral("fbx1_") + QString::number(idx);
    // An empty combo gives -1 and no checked button gives -1 as well; qMax stores 0 in their
    // place, and buduj range-checks both values again when it reads them.
    ini->writeInteger(section, QStringLiteral("lf"), qMax(0, ComboBox_kolumna->currentIndex()));
    ini->writeInteger(section, QStringLiteral("ow"), qMax(0, RadioGroup_ow->checkedId()));
    ini->writeString(section, QStringLiteral("fraza"), Edit_fraza->text());
    // A failed write is only logged; the window still closes.
    if (!ini->updateFile())
        qWarning().noquote() << "find box:" << ini->fileName() << ini->errorString();
}

void TLN_Filtry_Findbox1::done(int r)
{
    // The state is saved before the base close runs, so a window closed any way at all still
    // records its column, way and phrase.
    saveState();
    FIBDS = nullptr;
    TFormBase::done(r);
}
