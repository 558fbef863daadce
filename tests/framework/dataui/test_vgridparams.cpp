// The parameter grid shown offscreen: editors opened through the view and
// typed into, the help row opened and closed by its button, the height, the
// reset, and number cells that keep the number they were given.
#include "framework/dataui/vgridparams.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Lets gtest print a QVariant by its text in failure messages for the QVariant comparisons below.
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << v.toString().toStdString(); }

namespace {

struct ParamsGrid : ::testing::Test {
    std::unique_ptr<TVGridParams> g;

    void SetUp() override
    {
        // As the program sets it: "." decimals, no group separators.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator);
        QLocale::setDefault(c);
        g = std::make_unique<TVGridParams>();
        // No fixed rows, so row 0 is an ordinary data row that the tests edit.
        g->setFixedRows(0);
        g->setColumnCount(3);
        g->setRowCount(12);
        g->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    }

    // Takes the column first, as the GP_ calls do, while plainText takes the row first.
    QModelIndex index(int c, int r) const { return g->model()->index(r, c); }

    // The open editor: the viewport's one child of an editor kind.
    QWidget* editor() const
    {
        for (QWidget* w : g->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
                                   || qobject_cast<QLineEdit*>(w)))
                return w;
        return nullptr;
    }

    QWidget* open(int c, int r)
    {
        // Opens the editor through the view's edit call, then lets pending events run so the
        // editor exists before it is looked up.
        g->setCurrentCell(r, c);
        g->edit(index(c, r));
        QCoreApplication::processEvents();
        return editor();
    }

    // Selects the editor's text, types `keys` (a "↓" moves a list down), Enter.
    void type(QWidget* e, const QString& keys)
    {
        // Selecting all first makes the typed keys replace the shown value rather than add to it.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        for (QChar k : keys) {
            if (k == QChar(0x2193))
                QTest::keyClick(e, Qt::Key_Down);
            else
                QTest::keyClicks(e, QString(k));
        }
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(ParamsGrid, EachCellGetsItsOwnEditorWithItsLimits)
{
    struct Case {
        const char* name;
        std::function<void(TVGridParams&, int r)> setUp;   // the cell at column 1 of row r
        const char* editorClass;                           // nullptr: no editor opens
        QString keys;
        QVariant value;   // GP_Value afterwards
        QString shown;    // the cell's text afterwards
        int chosen;       // GP_GetC afterwards
    };
    // Worked values: 1000000 into a 999999 limit loses its last digit, leaving 100000. 12.345 with
    // 2 decimals keeps 12.34. One Down on the list from entry 0 picks beta, number 1. A spin added
    // after a list wins. A name set bold stores the markup but shows the plain text. A check box
    // stores its text after a space.
    const Case cases[] = {
        {"integer spin refuses a minus below 0",
         [](TVGridParams& g, int r) { g.GP_AddSpin(1, r, 5, 999999, 0); }, "TWholeSpin", "-1", 1, "1", 0},
        {"integer spin refuses a digit over 999999",
         [](TVGridParams& g, int r) { g.GP_AddSpin(1, r, 5, 999999, 0); }, "TWholeSpin", "1000000", 100000,
         "100000", 0},
        {"decimal spin keeps 2 decimals",
         [](TVGridParams& g, int r) { g.GP_AddFloat(1, r, 0, 999999, 0, 2); }, "TDecimalSpin", "12.345",
         12.34, "12.34", 0},
        {"list writes the entry and its number",
         [](TVGridParams& g, int r) { g.GP_CBListToCell(1, r, 3, 0); }, "QComboBox", QString(QChar(0x2193)),
         "beta", "beta", 1},
        {"list and spin on one cell is a spin",
         [](TVGridParams& g, int r) {
             g.GP_CBListToCell(1, r, 3, 0);
             g.GP_AddSpin(1, r, 7, 100, 0);
         },
         "TWholeSpin", "42", 42, "42", 0},
        {"text limited to 5 characters",
         [](TVGridParams& g, int r) {
             g.GP_TxtEdit(1, r, 0);
             g.GP_Set.cell(1, r).MaxEditLenghts = 5;
         },
         "QLineEdit", "abcdefgh", "abcde", "abcde", 0},
        {"text without a limit, markup shown as typed",
         [](TVGridParams& g, int r) { g.GP_TxtEdit(1, r, 1); }, "QLineEdit", "<b>a & b</b>", "<b>a & b</b>",
         "<b>a & b</b>", 0},
        {"a parameter name", [](TVGridParams& g, int r) { g.GP_CName(1, r, "Krotność", true); }, nullptr, "",
         "<b>Krotność</b>", "Krotność", 0},
        {"a block header", [](TVGridParams& g, int r) { g.GP_BlokName(r, "Wlew", 1); }, nullptr, "", QString(),
         "", 0},
        {"a check box", [](TVGridParams& g, int r) { g.GP_AddCheckBox(1, r, true, "Aktywny"); }, nullptr, "",
         " Aktywny", "Aktywny", 0},
    };
    // Each case uses the next row, wrapping at the grid's 12 rows.
    int r = 0;
    for (const Case& c : cases) {
        g->GP_ClearGrid();
        // Set after the clear, since clearing empties the lists, as the ClearGrid test checks.
        g->GP_Set.cbList[3] = QStringList{"alfa", "beta", "gamma"};
        c.setUp(*g, r);
        QWidget* e = open(1, r);
        if (!c.editorClass) {
            EXPECT_EQ(e, nullptr) << c.name;
        } else {
            ASSERT_NE(e, nullptr) << c.name;
            EXPECT_STREQ(e->metaObject()->className(), c.editorClass) << c.name;
            type(e, c.keys);
            // Enter commits and closes the editor, so none is left open.
            EXPECT_EQ(editor(), nullptr) << c.name;
        }
        EXPECT_EQ(g->GP_Value(1, r), c.value) << c.name;
        EXPECT_EQ(g->plainText(r, 1), c.shown) << c.name;
        EXPECT_EQ(g->GP_GetC(1, r), c.chosen) << c.name;
        r = (r + 1) % g->rowCount();
    }
}

// A plant types decimal commas: every number cell reads them as the decimal
// separator, and a fraction never becomes a whole number.
TEST_F(ParamsGrid, NumberCellsReadATypedDecimalComma)
{
    struct Case {
        const char* text;
        QVariant decimal;   // a 2-decimal cell's value, from 5
        QVariant whole;     // an integer cell's value, from 5
    };
    const Case cases[] = {
        {"12,5", 12.5, 5},
        {"1 234,5", 1234.5, 5},
        {"12.5", 12.5, 5},
        {"1,2,3", 1.23, 5},
        {"1 234", 1234.0, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g->GP_ClearGrid();
        // A 2-decimal cell at row 0 and an integer cell at row 1 both start at 5. The integer cell
        // refuses the comma, so 12,5 leaves 5 there, while 1 234 gives 1234.
        g->GP_AddFloat(1, 0, 5, 999999, 0, 2);
        g->GP_AddSpin(1, 1, 5, 999999, 0);
        for (int r : {0, 1}) {
            QWidget* e = open(1, r);
            ASSERT_NE(e, nullptr);
            type(e, QString::fromUtf8(c.text));
            EXPECT_EQ(g->GP_Value(1, r), r == 0 ? c.decimal : c.whole) << r;
        }
    }
}

TEST_F(ParamsGrid, TheCheckBoxTogglesOnAClick)
{
    g->GP_AddCheckBox(1, 2, false, "Aktywny");
    EXPECT_FALSE(g->GP_CheckState(1, 2));
    // Builds the style option the view would use for this cell so the style reports where it draws
    // the check indicator. A click at its centre toggles the state without opening an editor.
    QStyleOptionViewItem option;
    option.initFrom(g->viewport());
    option.rect = g->visualRect(index(1, 2));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = g->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, g.get());
    for (bool expected : {true, false}) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_EQ(g->GP_CheckState(1, 2), expected);
    }
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(ParamsGrid, TheHelpRowOpensAndClosesAndTheHeightCountsEveryRow)
{
    g->setRowCount(5);
    g->GP_ClearGrid();
    g->GP_CName(0, 0, "Masa", false);
    g->GP_Rozdzielacz(1);
    g->GP_SetHelpRow(2, 80);
    g->GP_BlokName(3, "Wlew", 2);
    g->GP_SetHeight();
    // 20 + 4 + 20 + 2 x 20 + 20, and 4 for the frame.
    const int closed = 20 + 4 + 20 + 40 + 20 + 4;
    EXPECT_EQ(g->height(), closed);

    QPushButton* help = nullptr;
    // The help button is found by its caption.
    for (QPushButton* b : g->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Pomoc"))
            help = b;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->size(), QSize(60, 18));
    const QRect cell = g->visualRect(index(0, 2));
    // The button sits at the top-left corner of column 0 in the help row.
    EXPECT_EQ(help->mapTo(g->viewport(), QPoint(0, 0)), cell.topLeft());

    struct Step {
        bool open;
        int rowHeight;
        int gridHeight;
    };
    // Two clicks: the first opens the row to 80, the second closes it back to 20, and the grid
    // shrinks by the same 60.
    for (const Step& s : {Step{true, 80, closed + 60}, Step{false, 20, closed}}) {
        QTest::mouseClick(help, Qt::LeftButton);
        EXPECT_EQ(g->fhelp, s.open);
        EXPECT_EQ(g->rowHeight(2), s.rowHeight);
        EXPECT_EQ(g->height(), s.gridHeight);
    }

    // With the fixed row the header row counts at its own height.
    g->setFixedRows(1);
    g->GP_SetHeight();
    EXPECT_EQ(g->height(), closed);
}

TEST_F(ParamsGrid, ClearGridLeavesNoEditorSettingAndCoversCellsBeyondTheOldTables)
{
    // Every kind of setting is placed in rows 0 to 8, so the clear below is checked against each
    // of them.
    g->GP_Set.cbList[1] = QStringList{"a", "b"};
    g->GP_CName(0, 0, "Nazwa", true);
    g->GP_AddSpin(1, 0, 3, 10, 0);
    g->GP_AddFloat(1, 1, 2.5, 10, 0, 2);
    g->GP_CBListToCell(1, 2, 1, 1);
    g->GP_TxtEdit(1, 3, 0);
    g->GP_Set.cell(1, 3).MaxEditLenghts = 2;
    g->GP_AddCheckBox(1, 4, true, "x");
    g->GP_BlokName(5, "Blok", 3);
    g->GP_BlokWarning(6, 2);
    g->GP_SetHelpRow(7, 60);
    g->GP_ChangeHelpRow();
    g->GP_Rozdzielacz(8);

    g->GP_ClearGrid();
    EXPECT_EQ(g->rowhelp, 0);
    EXPECT_FALSE(g->fhelp);
    EXPECT_TRUE(g->GP_Set.cbList[1].isEmpty());
    for (int r = 0; r <= 8; ++r) {
        EXPECT_EQ(g->rowHeight(r), 20) << r;
        EXPECT_EQ(g->columnSpan(r, 0), 1) << r;
        for (int c = 0; c < 2; ++c) {
            EXPECT_FALSE(g->hasList(c, r)) << c << "," << r;
            EXPECT_FALSE(g->hasSpin(c, r)) << c << "," << r;
            EXPECT_FALSE(g->GP_CheckState(c, r)) << c << "," << r;
            // 9999999 is the spin maximum every cell returns to after a clear.
            EXPECT_EQ(g->GP_Set.at(c, r).SpinMax, 9999999) << c << "," << r;
            EXPECT_EQ(g->GP_Value(c, r), QString()) << c << "," << r;
            EXPECT_EQ(g->editorKind(c, r), TVGridParams::Editor::Text) << c << "," << r;
        }
    }
    for (QPushButton* b : g->findChildren<QPushButton*>())
        EXPECT_TRUE(b->text() != QStringLiteral("Pomoc") || !b->isVisible());
    // The 2-character limit set on this cell before the clear no longer cuts the text.
    QWidget* text = open(1, 3);
    ASSERT_NE(text, nullptr);
    type(text, "abcdef");
    EXPECT_EQ(g->GP_Value(1, 3), QString("abcdef"));

    // Column 15, row 300 and a list number past the last list.
    g->setColumnCount(16);
    g->setRowCount(301);
    // The arguments go column, row, value, maximum, minimum, as the checks on the opened spin
    // show: value 8 within 5 to 50. GP_AddFloat takes the same order with the decimals last.
    g->GP_AddSpin(15, 300, 8, 50, 5);
    // List 25 is past the last list, so the cell gets neither a list nor a list editor.
    g->GP_CBListToCell(15, 299, 25, 0);
    g->scrollToBottom();
    auto* spin = qobject_cast<QSpinBox*>(open(15, 300));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 5);
    EXPECT_EQ(spin->maximum(), 50);
    EXPECT_EQ(spin->value(), 8);
    QTest::keyClick(spin, Qt::Key_Escape);
    EXPECT_FALSE(g->hasList(15, 299));
    EXPECT_EQ(g->editorKind(15, 299), TVGridParams::Editor::Text);
}

TEST_F(ParamsGrid, NumberCellsShowTheirOwnDecimalsAndKeepTheirGivenNumber)
{
    g->GP_AddFloat(1, 0, 1234.5, 999999, 0, 2);
    g->GP_AddFloat(1, 1, 7, 999999, 0, 0);
    g->GP_AddFloat(1, 2, 1.234, 999999, 0, 2);
    // Given 2000000, above its own maximum of 999999, to show that a given number is kept as given
    // until it is edited.
    g->GP_AddSpin(1, 3, 2000000, 999999, 0);
    EXPECT_EQ(g->plainText(0, 1), QString("1234.50"));

    // An edit with 0 decimals changes the grid's format, not other cells.
    QWidget* e = open(1, 1);
    ASSERT_NE(e, nullptr);
    type(e, "8");
    // The format string follows the decimals of the cell edited last: %.0f here, after a 0-decimal
    // cell.
    EXPECT_EQ(g->FloatFormat(), QString("%.0f"));
    EXPECT_EQ(g->plainText(1, 1), QString("8"));
    EXPECT_EQ(g->GP_Value(1, 1), QVariant(8.0));
    g->GP_AddFloat(1, 4, 1234.5, 999999, 0, 2);
    EXPECT_EQ(g->plainText(0, 1), QString("1234.50"));
    EXPECT_EQ(g->plainText(4, 1), QString("1234.50"));

    struct Case {
        int r;
        QString shown;
        QVariant value;
    };
    // 1.234 shows as 1.23 in a 2-decimal cell, yet its value keeps all three decimals. 2000000
    // stays above the spin's maximum.
    const Case untouched[] = {{2, "1.23", 1.234}, {3, "2000000", 2000000}};
    for (const Case& c : untouched) {
        EXPECT_EQ(g->plainText(c.r, 1), c.shown) << c.r;
        EXPECT_EQ(g->GP_Value(1, c.r), c.value) << c.r;
        // Opened and left with Enter, nothing typed: still as given.
        QWidget* ed = open(1, c.r);
        ASSERT_NE(ed, nullptr) << c.r;
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(g->GP_Value(1, c.r), c.value) << c.r;
        EXPECT_EQ(g->plainText(c.r, 1), c.shown) << c.r;
    }
    // Stepped or typed into, the editor's limits hold, also for the limit itself.
    e = open(1, 3);
    ASSERT_NE(e, nullptr);
    // The editor clamps 2000000 to its maximum of 999999, so one step down gives 999998.
    QTest::keyClick(e, Qt::Key_Down);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g->GP_Value(1, 3), QVariant(999998));
    // Given 2000000 again, then 999999 is typed: the maximum itself is accepted.
    g->GP_AddSpin(1, 3, 2000000, 999999, 0);
    e = open(1, 3);
    ASSERT_NE(e, nullptr);
    type(e, "999999");
    EXPECT_EQ(g->GP_Value(1, 3), QVariant(999999));
}
