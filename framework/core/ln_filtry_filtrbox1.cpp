/*
 * Builds a two-row filter dialog over the data set FIBDS. Each row chooses a column, an operator
 * and a value, and the joiner decides whether the second row counts and how it combines with the
 * first. Before exec, the caller fills fields, fields_name, fields_mode, fields_sl, max_fields and
 * FIBDS, then calls buduj. On "Filtruj", BuildExpression writes the SQL-style text ftxt and the
 * readable label, and missingColumn makes sure both columns exist. predicate then builds a row
 * test that follows SQL three-valued logic, and the text and the test go to FIBDS together before
 * filtering is switched on.
 */
#include "framework/core/ln_filtry_filtrbox1.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_filtry.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/richtext/richtext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>


namespace {

// Index order is the op number that Condition::sql and test read: 0 equal, 1 different, 2
// contains.
const QStringList kTextOps = {QStringLiteral("Równy"), QStringLiteral("Różny"), QStringLiteral("Zawiera")};
// The op numbers are 0 "=", 1 ">", 2 "<" and 3 "<>"; test compares in the same order.
const QStringList kNumberOps = {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<>")};
// Index 0 ("skip") leaves the second row out. Indices 2 and 4 negate it, 1-2 join with AND and 3-4
// with OR; kJoinSql must stay aligned with this list.
const QStringList kJoiners = {QStringLiteral("Pomiń"), QStringLiteral("I "), QStringLiteral("I NIE"),
                              QStringLiteral("Albo "), QStringLiteral("Albo NIE")};
const QStringList kJoinSql = {QString(), QStringLiteral("and ("), QStringLiteral("and not ("), QStringLiteral("or ("),
                              QStringLiteral("or not (")};

QString quoted(const QString& s)
{
    QString q = s;
    // Doubles each single quote: O'Brien becomes 'O''Brien'.
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Three-valued truth of SQL: a condition on NULL is unknown.
enum class Tri { False, True, Unknown };

Tri triNot(Tri a)
{
    return a == Tri::Unknown ? a : a == Tri::True ? Tri::False : Tri::True;
}

Tri triAnd(Tri a, Tri b)
{
    // False wins in AND and True wins in OR, whatever the other side is. Otherwise any Unknown
    // gives Unknown.
    if (a == Tri::False || b == Tri::False)
        return Tri::False;
    return a == Tri::True && b == Tri::True ? Tri::True : Tri::Unknown;
}

Tri triOr(Tri a, Tri b)
{
    if (a == Tri::True || b == Tri::True)
        return Tri::True;
    return a == Tri::False && b == Tri::False ? Tri::False : Tri::Unknown;
}

} // namespace

struct TLN_Filtry_Filtrbox1::Condition {
    QString field;
    QString label;
    QString mode;     // "S", "I", "F"
    int op = 0;       // index in the operator list
    QString opCaption;
    QString text;     // "S": the value upper-cased
    QString shown;    // the value as the condition uses it
    qint64 whole = 0;
    double number = 0;   // "F": at the two decimals written

    QString sql() const
    {
        if (mode == QLatin1String("S")) {
            // Text compares the upper-cased column with the upper-cased value, so the match
            // ignores case.
            const QString part = QStringLiteral("upper(") + field + QLatin1Char(')');
            switch (op) {
            case 0: return part + QStringLiteral("= ") + quoted(text);
            case 1: return part + QStringLiteral("<>") + quoted(text);
            default: return part + QStringLiteral(" LIKE ") + quoted(QLatin1Char('%') + text + QLatin1Char('%'));
            }
        }
        // Numbers give column, operator, a space and the value, e.g. "price> 12.5".
        return field + kNumberOps.value(op) + QLatin1Char(' ') + shown;
    }

    Tri test(const tdb::DataSet& ds, int col, int row) const
    {
        const tdb::Field f = ds.storedField(row, col);
        // A NULL cell is Unknown. Since only True keeps a row, a NULL row stays out even under
        // "Not" or "different", as a SQL WHERE would leave it.
        if (f.isNull())
            return Tri::Unknown;
        bool r = false;
        if (kind == 'S') {
            const QString v = f.asString().toUpper();
            r = op == 0   ? v == text
                : op == 1 ? v != text
                : plainContains ? v.contains(text)
                                : tdb::DataSet::textMatches(v, pattern, tdb::DataSet::Wildcards);
        } else {
            // Whole numbers are compared as doubles too.
            const double v = kind == 'I' ? double(f.asInt64()) : f.asDouble();
            const double w = kind == 'I' ? double(whole) : number;
            r = op == 0 ? v == w : op == 1 ? v > w : op == 2 ? v < w : v != w;
        }
        return r ? Tri::True : Tri::False;
    }
    // Read once by the predicate rather than on every row.
    void prepare()
    {
        // A default Condition, as used for an unused second row, gets 'S'. test reads kind,
        // pattern and plainContains, so prepare must run before it.
        kind = mode.isEmpty() ? 'S' : char(mode.at(0).unicode());
        pattern = QLatin1Char('%') + text + QLatin1Char('%');
        plainContains = !text.contains(QLatin1Char('%'));
    }
    char kind = 'S';
    QString pattern;             // "Zawiera": the value between "%" signs
    bool plainContains = true;   // no "%" in the value: a plain search
};

TLN_Filtry_Filtrbox1::TLN_Filtry_Filtrbox1(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("LN_Filtry_Filtrbox1"));
    setWindowTitle(QStringLiteral("filtr"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    ComboBox_neg = new QComboBox(this);
    ComboBox_neg->addItems({QStringLiteral(" ="), QStringLiteral("<>")});
    ComboBox_f1 = new QComboBox(this);
    ComboBox_op1 = new QComboBox(this);
    Edit_v1 = new TMultiEdit(this);
    Edit_v1->setObjectName(QStringLiteral("Edit_v1"));
    ComboBox_join = new QComboBox(this);
    ComboBox_join->addItems(kJoiners);
    ComboBox_f2 = new QComboBox(this);
    ComboBox_op2 = new QComboBox(this);
    Edit_v2 = new TMultiEdit(this);
    Edit_v2->setObjectName(QStringLiteral("Edit_v2"));
    Label_F = new QLabel(QStringLiteral("F"), this);
    Label_F->setObjectName(QStringLiteral("Label_F"));
    grid->addWidget(ComboBox_neg, 0, 0);
    grid->addWidget(ComboBox_f1, 0, 1);
    grid->addWidget(ComboBox_op1, 0, 2);
    grid->addWidget(Edit_v1, 0, 3);
    grid->addWidget(ComboBox_join, 1, 0);
    grid->addWidget(ComboBox_f2, 1, 1);
    grid->addWidget(ComboBox_op2, 1, 2);
    grid->addWidget(Edit_v2, 1, 3);
    grid->setColumnMinimumWidth(3, 160);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    // The "remove filter" button starts disabled; buduj enables it when FIBDS is already filtered.
    XiButton_filtruj = NewSilverButton(this, "XiButton_filtruj", QStringLiteral("Filtruj"));
    XiButton_usun = NewSilverButton(this, "XiButton_usun", QStringLiteral("Usuń filtr"));
    XiButton_zamknij = NewSilverButton(this, "XiButton_zamknij", QStringLiteral("zamknij"));
    buttons->addWidget(Label_F);
    buttons->addStretch();
    for (TXiButton* b : {XiButton_filtruj, XiButton_usun, XiButton_zamknij})
        buttons->addWidget(b);
    top->addLayout(buttons);
    XiButton_usun->setEnabled(false);

    connect(ComboBox_f1, &QComboBox::currentIndexChanged, this, [this] { columnChanged(1); });
    connect(ComboBox_f2, &QComboBox::currentIndexChanged, this, [this] { columnChanged(2); });
    connect(XiButton_filtruj, &QAbstractButton::clicked, this, [this] { FiltrujClick(); });
    connect(XiButton_usun, &QAbstractButton::clicked, this, [this] { UsunClick(); });
    connect(XiButton_zamknij, &QAbstractButton::clicked, this, [this] { close(); });
    // The first row's side button picks a phrase of the field's dictionary.
    connect(Edit_v1, &TMultiEdit::OnButtonClick, this, [this] {
        // Tag is the dictionary number that columnChanged set for the column, and 0 means none. A
        // cancelled pick returns "" and keeps the typed value.
        if (Edit_v1->Tag == 0 || Edit_v1->MeMode() != meString)
            return;
        const QString phrase = LorkanPlus->DIC->GetFraza(Edit_v1->Tag);
        if (!phrase.isEmpty())
            Edit_v1->setVString(phrase);
    });
}

void TLN_Filtry_Filtrbox1::buduj()
{
    // Clamps max_fields to 0..kMaxFields so the loop below stays inside the arrays.
    max_fields = qBound(0, max_fields, kMaxFields);
    for (QComboBox* cb : {ComboBox_f1, ComboBox_f2}) {
        // Blocks the change signal while each list is refilled, so columnChanged does not run on
        // half-built lists; it is then called once for each row.
        const QSignalBlocker quiet(cb);
        cb->clear();
        for (int i = 0; i <= max_fields; ++i)
            cb->addItem(fields_name[i]);
        cb->setCurrentIndex(0);
    }
    ComboBox_neg->setCurrentIndex(0);
    ComboBox_join->setCurrentIndex(0);
    columnChanged(1);
    columnChanged(2);
    XiButton_usun->setEnabled(FIBDS && FIBDS->filtered());
    adjustSize();
    Vsys->mySystem.PozycjaXY(this);
}

void TLN_Filtry_Filtrbox1::columnChanged(int row)
{
    QComboBox* column = row == 1 ? ComboBox_f1 : ComboBox_f2;
    QComboBox* ops = row == 1 ? ComboBox_op1 : ComboBox_op2;
    TMultiEdit* value = row == 1 ? Edit_v1 : Edit_v2;
    // An empty list gives index -1, which is clamped to column 0.
    const int i = qBound(0, column->currentIndex(), kMaxFields);
    // Any mode other than "I" or "F" is treated as text.
    const QString mode = fields_mode[i].toUpper();
    ops->clear();
    if (mode == QLatin1String("I")) {
        value->setMeMode(meInteger);
        value->setVInt(0);
        ops->addItems(kNumberOps);
    } else if (mode == QLatin1String("F")) {
        value->setMeMode(meFloat);
        value->setVFloat(0);
        ops->addItems(kNumberOps);
    } else {
        value->setMeMode(meString);
        value->setVString(QString());
        ops->addItems(kTextOps);
    }
    ops->setCurrentIndex(0);
    // Only the first row gets a dictionary button.
    if (row == 1) {
        value->Tag = fields_sl[i];
        value->setMeButton(fields_sl[i] != 0);
    }
}

TLN_Filtry_Filtrbox1::Condition TLN_Filtry_Filtrbox1::condition(int row) const
{
    const QComboBox* column = row == 1 ? ComboBox_f1 : ComboBox_f2;
    const QComboBox* ops = row == 1 ? ComboBox_op1 : ComboBox_op2;
    const TMultiEdit* value = row == 1 ? Edit_v1 : Edit_v2;
    const int i = qBound(0, column->currentIndex(), kMaxFields);
    Condition c;
    c.field = fields[i];
    c.label = fields_name[i];
    c.mode = fields_mode[i].toUpper();
    if (c.mode != QLatin1String("I") && c.mode != QLatin1String("F"))
        c.mode = QStringLiteral("S");
    // With no operator chosen, op falls back to 0.
    c.op = qMax(0, ops->currentIndex());
    c.opCaption = ops->currentText();
    if (c.mode == QLatin1String("S")) {
        c.text = value->vString().toUpper();
        c.shown = value->vString();
    } else if (c.mode == QLatin1String("I")) {
        c.whole = value->vInt();
        c.shown = QString::number(c.whole);
    } else {
        // The float is written with at most two decimals and then read back, with a decimal comma
        // turned into a point. The test therefore compares against the value shown: 3.456 gives
        // "3.46" and 3.46.
        c.shown = tdb::formatFloat(value->vFloat(), QStringLiteral("0.##"));
        QString written = c.shown;
        written.replace(QLatin1Char(','), QLatin1Char('.'));
        c.number = written.toDouble();
    }
    return c;
}

void TLN_Filtry_Filtrbox1::BuildExpression()
{
    const bool negated = ComboBox_neg->currentIndex() == 1;
    const int join = qMax(0, ComboBox_join->currentIndex());
    const Condition a = condition(1);
    // E.g. a negated first row joined with "I" gives "Not ( upper(NAME)= 'ABC') and (price> 5) ".
    // Every joiner's SQL opens the bracket that is closed here.
    ftxt = (negated ? QStringLiteral("Not ( ") : QStringLiteral("(")) + a.sql() + QStringLiteral(") ");
    flabel = ComboBox_neg->currentText() + QStringLiteral(" [ ") + a.label + QLatin1Char(' ') + a.opCaption
        + QStringLiteral(" \"") + a.shown + QStringLiteral("\" ]");
    if (join > 0) {
        const Condition b = condition(2);
        ftxt += kJoinSql[join] + b.sql() + QStringLiteral(") ");
        flabel += QStringLiteral("\n\r") + ComboBox_join->currentText() + QStringLiteral(" [ ") + b.label
            + QLatin1Char(' ') + b.opCaption + QStringLiteral(" \"") + b.shown + QStringLiteral("\" ]");
    }
    Label_F->setToolTip(ftxt);
    LastComment = ftxt;
    // filtrBoxButton later puts this label on its control as the hint.
    LorkanPlus->Filtry->filter_label = flabel;
}

QString TLN_Filtry_Filtrbox1::missingColumn() const
{
    const Condition a = condition(1);
    // Returns the first row's column even when there is no data set; FiltrujClick checks FIBDS
    // itself to choose the message.
    if (!FIBDS || FIBDS->fieldIndex(a.field) < 0)
        return a.field;
    if (ComboBox_join->currentIndex() > 0) {
        const Condition b = condition(2);
        if (FIBDS->fieldIndex(b.field) < 0)
            return b.field;
    }
    return QString();
}

tdb::DataSet::RowFilter TLN_Filtry_Filtrbox1::predicate() const
{
    const bool negated = ComboBox_neg->currentIndex() == 1;
    const int join = qMax(0, ComboBox_join->currentIndex());
    Condition a = condition(1);
    // The second condition is read only when the joiner uses it; colB is then -1 and never read.
    Condition b = join > 0 ? condition(2) : Condition{};
    a.prepare();
    b.prepare();
    const int colA = FIBDS->fieldIndex(a.field);
    const int colB = join > 0 ? FIBDS->fieldIndex(b.field) : -1;
    // Captures copies of both conditions and the column numbers resolved now, so a later change to
    // the dialog does not alter an active filter.
    return [=](const tdb::DataSet& ds, int row) {
        Tri t = a.test(ds, colA, row);
        if (negated)
            t = triNot(t);
        if (join > 0) {
            Tri u = b.test(ds, colB, row);
            if (join == 2 || join == 4)
                u = triNot(u);
            t = join <= 2 ? triAnd(t, u) : triOr(t, u);
        }
        return t == Tri::True;
    };
}

void TLN_Filtry_Filtrbox1::FiltrujClick()
{
    // Runs before the checks, so the label and hint are updated even when the filter is refused.
    BuildExpression();
    const QString missing = missingColumn();
    if (!FIBDS || !missing.isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie można włączyć filtra<br>")
                               + (FIBDS ? QStringLiteral("Brak kolumny <b>") + richtext::escape(missing)
                                              + QStringLiteral("</b> w zbiorze danych")
                                        : QStringLiteral("Brak zbioru danych")));
        return;
    }
    // The text and the row test are set together, so the data set holds a matching pair.
    FIBDS->setFilter(ftxt, predicate());
    try {
        FIBDS->setFiltered(true);
    } catch (const std::exception& e) {
        // A fetch under the filter failed: the filter goes off again.
        FIBDS->setFiltered(false);
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie można włączyć filtra<br>") + richtext::escape(QString::fromUtf8(e.what())));
        return;
    }
    XiButton_usun->setEnabled(true);
}

void TLN_Filtry_Filtrbox1::UsunClick()
{
    if (FIBDS)
        FIBDS->setFiltered(false);
    // The button is disabled even when there is no data set.
    XiButton_usun->setEnabled(false);
}
