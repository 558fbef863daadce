/*
 * Computes the production time of a planned run from three spin boxes and shows it in a sunken
 * heading panel. The opener fills the boxes first. The first show raises fok and recomputes. From
 * then on, every valueChanged of the three boxes calls AdvSpinEdit1Change, which runs Seconds and
 * puts the result into Panel1 as text.
 */
#include "app/moulds/pcalc.h"
#include "framework/dataui/headinglabel.h"
#include "framework/dataui/numberspin.h"

#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>

namespace {
// The upper bound of both the cavity count and the plan, so the product in Seconds stays well
// inside qint64.
constexpr int kMaxCount = 9999999;
}

TPCALC::TPCALC(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("PCALC"));
    setWindowTitle(QStringLiteral("Kalkulator produkcyjny"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    // Puts a label in column 0 and its box in column 1 of the given row, with the label as the
    // box's buddy.
    const auto caption = [this, grid](int row, const QString& text, QWidget* box) {
        auto* l = new QLabel(text, this);
        l->setBuddy(box);
        grid->addWidget(l, row, 0);
        grid->addWidget(box, row, 1);
    };
    AdvSpinEdit1 = new TDecimalSpin(this);
    AdvSpinEdit1->setObjectName(QStringLiteral("AdvSpinEdit1"));
    AdvSpinEdit1->setDecimals(2);
    AdvSpinEdit1->setSingleStep(0.1);
    AdvSpinEdit1->setRange(0, 99999.99);
    AdvSpinEdit1->setSuffix(QStringLiteral(" sec"));
    caption(0, QStringLiteral("Czas cyklu"), AdvSpinEdit1);
    AdvSpinEdit2 = new TWholeSpin(this);
    AdvSpinEdit2->setObjectName(QStringLiteral("AdvSpinEdit2"));
    // The lower bound of 1 means the box itself can never offer a zero divisor to Seconds.
    AdvSpinEdit2->setRange(1, kMaxCount);
    AdvSpinEdit2->setValue(1);
    // A typed 0 becomes 1, not the value before.
    AdvSpinEdit2->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    caption(1, QStringLiteral("Ilość gniazd"), AdvSpinEdit2);
    AdvSpinEdit3 = new TWholeSpin(this);
    AdvSpinEdit3->setObjectName(QStringLiteral("AdvSpinEdit3"));
    AdvSpinEdit3->setRange(0, kMaxCount);
    AdvSpinEdit3->setSuffix(QStringLiteral(" szt."));
    caption(2, QStringLiteral("Plan produkcji"), AdvSpinEdit3);
    grid->addWidget(new QLabel(QStringLiteral("Czas produkcji"), this), 3, 0, 1, 2);
    Panel1 = new QLabel(QStringLiteral("00:00:00"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    SetHeadingFont(Panel1);
    grid->addWidget(Panel1, 4, 0, 1, 2);
    XiButton1 = NewSilverButton(this, QStringLiteral("XiButton1"), QStringLiteral("OK"));
    grid->addWidget(XiButton1, 5, 1);

    // All three boxes share one handler, since any of them changes the result.
    connect(AdvSpinEdit1, &QDoubleSpinBox::valueChanged, this, [this] { AdvSpinEdit1Change(); });
    connect(AdvSpinEdit2, &QSpinBox::valueChanged, this, [this] { AdvSpinEdit1Change(); });
    connect(AdvSpinEdit3, &QSpinBox::valueChanged, this, [this] { AdvSpinEdit1Change(); });
    connect(XiButton1, &QAbstractButton::clicked, this, &TPCALC::XiButton1Click);
}

TPCALC::~TPCALC() = default;

// Example: a cycle of 12.5 s, 4 cavities and a plan of 1000 pieces give 1000 × 12.5 ÷ 4 = 3125 s.
// A cycle of 2.5 s with one cavity and one piece gives 2.5, which rounds to 2.
qint64 TPCALC::Seconds(double cycle, int cavities, int pieces)
{
    // In double and 64 bits: the largest plan times the longest cycle overflow 32 bits.
    return qint64(std::nearbyint(double(pieces) * cycle / double(qMax(cavities, 1))));
}

void TPCALC::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    FormActivate();
}

void TPCALC::FormActivate()
{
    // Raising fok before recomputing makes the panel reflect the values the opener set before the
    // show, whose valueChanged signals were ignored.
    fok = true;
    AdvSpinEdit1Change();
}

void TPCALC::AdvSpinEdit1Change()
{
    // Before the first show nothing is computed, and Panel1 keeps its "00:00:00".
    if (!fok)
        return;
    // The seconds are turned into display text by Vsys->myTime.SecTcDGM.
    Panel1->setText(Vsys->myTime.SecTcDGM(Seconds(AdvSpinEdit1->value(), AdvSpinEdit2->value(), AdvSpinEdit3->value())));
}

void TPCALC::XiButton1Click() { accept(); }
