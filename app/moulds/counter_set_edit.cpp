/*
 * Builds the dialog TCOUNTER_SET uses to take a new cycle-counter reading: a heading, the reading
 * box, an increment box added by "< +", a comment line and OK/Anuluj. OK sets Tag 10 before
 * closing, which is how the caller tells a confirmed reading from a cancel; the caller fills in
 * the heading, the comment label and the starting reading.
 */
#include "app/moulds/counter_set_edit.h"
#include "framework/dataui/numberspin.h"

#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kCommentLength = 200;   // FORMY_LICZNIKI.OPIS

// Both boxes accept 0 up to the largest int, so no reading or increment can be negative.
QSpinBox* readingBox(QWidget* parent, const char* name)
{
    auto* s = new TWholeSpin(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, std::numeric_limits<int>::max());
    s->setFixedWidth(140);
    return s;
}

} // namespace

TCOUNTERS_SET_EDIT::TCOUNTERS_SET_EDIT(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TCOUNTERS_SET_EDIT"));
    setWindowTitle(QStringLiteral("aktualizacja stanu licznika cykli"));
    auto* main = new QVBoxLayout(this);
    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    QFont bold = Panel2->font();
    bold.setBold(true);
    Panel2->setFont(bold);
    main->addWidget(Panel2);

    auto* grid = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Licznik"), this);
    SpinEdit1 = readingBox(this, "SpinEdit1");
    XiButton3 = NewSilverButton(this, "XiButton3", QStringLiteral("< +"));
    SpinEdit2 = readingBox(this, "SpinEdit2");
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(SpinEdit1, 0, 1);
    grid->addWidget(XiButton3, 0, 2);
    grid->addWidget(SpinEdit2, 0, 3);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kCommentLength);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit1, 1, 1, 1, 3);
    main->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    XiButton1 = NewSilverButton(this, "XiButton1", QStringLiteral("OK"));
    XiButton2 = NewSilverButton(this, "XiButton2", QStringLiteral("Anuluj"));
    buttons->addWidget(XiButton1);
    buttons->addWidget(XiButton2);
    main->addLayout(buttons);

    connect(XiButton1, &QAbstractButton::clicked, this, &TCOUNTERS_SET_EDIT::XiButton1Click);
    connect(XiButton2, &QAbstractButton::clicked, this, &TCOUNTERS_SET_EDIT::XiButton2Click);
    connect(XiButton3, &QAbstractButton::clicked, this, &TCOUNTERS_SET_EDIT::XiButton3Click);
}

void TCOUNTERS_SET_EDIT::XiButton1Click()
{
    // Tag must be set before close, since the caller reads it after exec returns.
    Tag = 10;
    close();
}

void TCOUNTERS_SET_EDIT::XiButton2Click() { close(); }

void TCOUNTERS_SET_EDIT::XiButton3Click()
{
    // The sum is taken in 64 bits and clamped, so 2147483000 plus 1000 gives 2147483647 instead of
    // overflowing.
    const qint64 sum = qint64(SpinEdit1->value()) + SpinEdit2->value();
    SpinEdit1->setValue(int(qMin<qint64>(sum, std::numeric_limits<int>::max())));
}
