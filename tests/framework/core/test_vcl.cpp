// The look and layout helpers on real widgets offscreen: page-control pages
// and heights, side-panel buttons and drop-down panels, the Polish planner
// calendar, filter bars and grid layouts through the real local INI file, the
// data module's memo menu and styler, and the alert window.
#include "framework/core/ln_f_datam.h"
#include "framework/core/ln_tools.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/lnconfig.h"
#include "framework/core/stylepixmap.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/alertwindow.h"
#include "framework/dataui/memostyler.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/plannercalendar.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/clipboard.h"
#include "support/db_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QImage>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Shorthand for the program-wide look helpers every test here calls.
TLN_VCL& vcl() { return *LorkanPlus->VCL; }

// The data module for the tests that need it; gone again afterwards.
struct DataModule {
    // Sets the global data module for the lifetime of this object and nulls it after deleting, so
    // helpers that check for the module see it as absent again, as the tab style and alert tests
    // need.
    DataModule() { LN_F_DataM = new TLN_F_DataM; }
    ~DataModule()
    {
        delete LN_F_DataM;
        LN_F_DataM = nullptr;
    }
};

// The local INI file of the configuration in a temporary folder.
class LocalIni {
public:
    LocalIni()
    {
        // Moves the configuration's INI object aside and installs one on a file in a temporary
        // folder. The destructor moves the saved object back, so the tests never write the real
        // settings.
        saved_ = std::move(LorkanPlus->CFG->A.AppLIniFile);
        reread();
    }
    ~LocalIni() { LorkanPlus->CFG->A.AppLIniFile = std::move(saved_); }
    // The file does not exist at first, so the first read starts with an empty INI.
    QString path() const { return dir_.filePath(QStringLiteral("tandrelSetsLSets.ini")); }
    TMemIniFile& ini() { return *LorkanPlus->CFG->A.AppLIniFile; }
    // A fresh object read from the file, as at the next start.
    void reread() { LorkanPlus->CFG->A.AppLIniFile = std::make_unique<TMemIniFile>(path()); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TMemIniFile> saved_;
};

// --- Page controls ---------------------------------------------------------------

TEST(VCL, TabPageFallbacksAndHeightsFollowTheActivePage)
{
    // Four tabs with 0 and 2 hidden, leaving 1 and 3 visible.
    QTabWidget pc;
    for (int i = 0; i < 4; ++i)
        pc.addTab(new QWidget, QStringLiteral("s%1").arg(i));
    pc.setTabVisible(0, false);
    pc.setTabVisible(2, false);
    pc.show();

    struct Case {
        int nr, page;
    };
    // A visible page nr is taken as is (3, 1). The hidden pages 2 and 0 both give page 1, the
    // first visible one here. Numbers outside 0..3 give page 0, even though page 0 is hidden.
    const Case cases[] = {{3, 3}, {1, 1}, {2, 1}, {0, 1}, {4, 0}, {99, 0}, {-1, 0}};
    for (const Case& c : cases) {
        // Each case starts from page 3, so a result cannot carry over from the previous case.
        pc.setCurrentIndex(3);
        vcl().ADVTabPI(&pc, c.nr);
        EXPECT_EQ(pc.currentIndex(), c.page) << c.nr;
    }
    // No visible tab at all: page 0.
    QTabWidget hidden;
    hidden.addTab(new QWidget, QStringLiteral("a"));
    hidden.addTab(new QWidget, QStringLiteral("b"));
    hidden.setTabVisible(0, false);
    hidden.setTabVisible(1, false);
    hidden.setCurrentIndex(1);
    vcl().ADVTabPI(&hidden, 1);
    EXPECT_EQ(hidden.currentIndex(), 0);
    // A null page control is only required not to crash.
    vcl().ADVTabPI(nullptr, 1);

    const QList<int> heights = {120, 240, 360};
    pc.setTabVisible(0, true);
    // The height follows the current page's index into the list: page 1 gives 240, page 0 gives
    // 120. Page 3 is past the three heights and gives the first one, 120.
    for (const auto& [page, height] : std::initializer_list<std::pair<int, int>>{{1, 240}, {0, 120}, {3, 120}}) {
        pc.setCurrentIndex(page);
        vcl().ADVTabHeights(&pc, heights);
        EXPECT_EQ(pc.height(), height) << page;
    }
}

// Checks which tab styles depend on the data module's pictures and how style 4 colours its tabs.
TEST(VCL, TabStylesOneAndTwoNeedTheDataModule)
{
    QTabWidget plain, pictures, grey;
    vcl().ADVTab(&plain, 1);
    const QString withoutModule = plain.styleSheet();
    {
        DataModule dm;
        // Style 1 uses the module's pictures when the module exists; without it, style 1 gives the
        // same sheet as the unknown style 9.
        vcl().ADVTab(&pictures, 1);
        EXPECT_NE(pictures.styleSheet(), withoutModule);
        EXPECT_TRUE(pictures.styleSheet().contains(LN_F_DataM->image_Tab1_1.brush()));
        EXPECT_TRUE(pictures.styleSheet().contains(LN_F_DataM->Image_tab1_2.brush()));
    }
    vcl().ADVTab(&grey, 9);
    EXPECT_EQ(grey.styleSheet(), withoutModule);
    EXPECT_EQ(plain.tabPosition(), QTabWidget::North);

    // Style 4 paints the active tab in its own gradient and navy text, others in grey.
    grey.addTab(new QLabel(QStringLiteral("a")), QStringLiteral("Pierwsza"));
    grey.addTab(new QLabel(QStringLiteral("b")), QStringLiteral("Druga"));
    vcl().ADVTab(&grey, 4);
    grey.resize(300, 120);
    grey.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grey));
    const QImage img = grey.grab().toImage();
    const QPoint bar = grey.tabBar()->mapTo(&grey, QPoint(0, 0));
    const QRect active = grey.tabBar()->tabRect(0).translated(bar), other = grey.tabBar()->tabRect(1).translated(bar);
    // Samples 3 pixels inside each tab's top-left corner. The active tab must be lighter, and the
    // other tab's red within 12 of 0xD8.
    const QColor a = img.pixelColor(active.left() + 3, active.top() + 3);
    const QColor o = img.pixelColor(other.left() + 3, other.top() + 3);
    EXPECT_GT(a.lightness(), o.lightness());
    EXPECT_NEAR(o.red(), 0xD8, 12);
}

// --- Side panels and drop-down panels ---------------------------------------------

// The button shows the glyph as a button given pm shows it.
bool showsGlyph(const TXiButton* b, const QPixmap& pm)
{
    // Compares against a probe given the same pixmap, so any conversion setGlyph makes happens on
    // both sides.
    TXiButton probe;
    probe.setGlyph(pm);
    return b->Glyph().toImage() == probe.Glyph().toImage();
}

TEST(VCL, LeftPanelButtonCommands)
{
    DataModule dm;
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* button = new TXiButton(&form);
    button->setText(QStringLiteral("x"));
    form.show();

    // Command 0 sets the button up: 11 wide, no text, and the close glyph because the panel is
    // visible on the shown form.
    vcl().LeftPanelButtonSet(0, button, panel);
    EXPECT_EQ(button->width(), 11);
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_TRUE(showsGlyph(button, LN_F_DataM->Image_b_close));

    struct Step {
        int command;
        bool visibleBefore;
        int tagBefore;
        bool visible;
        int tag;
        bool closeGlyph;
    };
    // Command 1 toggles the panel. Command 2 opens it and sets Tag 10 only when Tag is 0, and
    // leaves it closed while Tag is 10. Command 3 resets Tag to 0 without opening. The glyph
    // follows the resulting visibility.
    const Step steps[] = {
        {1, true, 0, false, 0, false},   // toggles: hidden
        {1, false, 0, true, 0, true},    // toggles: shown
        {2, false, 0, true, 10, true},   // opens and marks
        {2, false, 10, false, 10, false},// marked: stays closed
        {2, true, 0, true, 0, true},     // already open: nothing
        {3, false, 10, false, 0, false}, // clears the mark
    };
    for (const Step& s : steps) {
        panel->setVisible(s.visibleBefore);
        button->setProperty("Tag", s.tagBefore);
        // The glyph is set to match the state before each step, so a correct glyph afterwards
        // shows the command updated it.
        button->setGlyph(s.visibleBefore ? LN_F_DataM->Image_b_close : LN_F_DataM->Image_b_open);
        vcl().LeftPanelButtonSet(s.command, button, panel);
        EXPECT_EQ(panel->isVisible(), s.visible) << s.command << " " << s.tagBefore;
        EXPECT_EQ(button->property("Tag").toInt(), s.tag) << s.command << " " << s.tagBefore;
        const QPixmap& want = s.closeGlyph ? LN_F_DataM->Image_b_close : LN_F_DataM->Image_b_open;
        EXPECT_TRUE(showsGlyph(button, want)) << s.command << " " << s.tagBefore;
    }
}

TEST(VCL, DropDownPanelOpensUnderTheButtonOnItsFormAndClosesWhenTheMouseIsAway)
{
    QWidget form;
    form.resize(400, 300);
    auto* bar = new QWidget(&form);
    bar->setGeometry(50, 40, 200, 40);
    auto* button = new QToolButton(bar);
    button->setGeometry(10, 5, 60, 24);
    auto* holder = new QWidget(&form);
    holder->setGeometry(0, 200, 100, 100);
    auto* panel = new QWidget(holder);
    panel->resize(120, 80);
    panel->hide();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Command 0 toggles the panel. On opening, it moves the panel from its holder onto the form,
    // just under the button: x = 50+10 = 60 and y = 40+5+24 = 69 in form coordinates.
    vcl().PanelQuaziWindow(0, panel, button);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->parentWidget(), &form);
    EXPECT_EQ(panel->pos(), QPoint(60, 69));
    vcl().PanelQuaziWindow(0, panel, button);
    EXPECT_FALSE(panel->isVisible());

    // Command 1 closes the panel only when the mouse is away from it: over the panel it stays, at
    // (390,20) on the form it hides. The waits let the moves arrive.
    vcl().PanelQuaziWindow(0, panel, button);
    QTest::mouseMove(panel, QPoint(10, 10));
    QTest::qWait(20);
    vcl().PanelQuaziWindow(1, panel, button);
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseMove(&form, QPoint(390, 20));
    QTest::qWait(20);
    vcl().PanelQuaziWindow(1, panel, button);
    EXPECT_FALSE(panel->isVisible());
}

// --- Planner calendar ---------------------------------------------------------------

TEST(VCL, CalendarInPolishWhateverTheProcessLocale)
{
    TPlannerCalendar pc;
    // False leaves the today line off; the call with true later turns it on.
    vcl().ADCalendarSet(&pc, false);
    EXPECT_EQ(pc.monthNames(),
              QStringList({"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec", "Sierpień",
                           "Wrzesień", "Październik", "Listopad", "Grudzień"}));
    EXPECT_EQ(pc.weekName(), "Ty");
    EXPECT_EQ(pc.navigationHints(),
              QStringList({"Poprzedni rok", "Poprzedni miesiąc", "Następny miesiąc", "Następny rok"}));
    EXPECT_TRUE(pc.showHints());
    EXPECT_EQ(pc.prevYearButton()->toolTip(), "Poprzedni rok");
    EXPECT_FALSE(pc.showToday());
    EXPECT_TRUE(pc.todayFlat());
    EXPECT_EQ(pc.dayNames().size(), 7);
    EXPECT_EQ(pc.dayNames().first(), Vsys->myTime.DzienTshort(2));   // Monday first

    pc.setToday(QDate(2024, 5, 6));   // a Monday
    // The today text uses two spaces after "dzisiaj", the short day name, then "/05, 2024".
    EXPECT_EQ(pc.todayText(), "dzisiaj  " + Vsys->myTime.DzienTshort(2) + "/05, 2024");
    pc.showMonth(2024, 2);
    EXPECT_EQ(pc.caption(), "Luty 2024");
    vcl().ADCalendarSet(&pc, true);
    EXPECT_TRUE(pc.showToday());
}

// --- Filter bars and grid layouts in the local INI file ------------------------------

TEST(VCL, FilterBarRoundTripThroughTheFileAndAbsentKeysLeaveTheBar)
{
    LocalIni local;
    {
        TMultiFiltr mf;
        mf.set_filtr(QStringLiteral("Wtryskarka żółta"), 42);
        // Saving writes into the in-memory INI; updateFile flushes it so that reread, like a new
        // start, finds the key.
        vcl().MultiFiltrSave(&mf, QStringLiteral("rejestr"), QStringLiteral("maszyna"));
        ASSERT_TRUE(local.ini().updateFile());
    }
    local.reread();
    TMultiFiltr fresh;
    vcl().MultiFiltrLoad(&fresh, QStringLiteral("rejestr"), QStringLiteral("maszyna"));
    EXPECT_EQ(fresh.filtr_txt(), QStringLiteral("Wtryskarka żółta"));
    EXPECT_EQ(fresh.idd, 42);

    TMultiFiltr other;
    other.set_filtr(QStringLiteral("poprzedni"), 7);
    // An absent key and an absent section both leave the bar with its previous text and id.
    vcl().MultiFiltrLoad(&other, QStringLiteral("rejestr"), QStringLiteral("forma"));
    vcl().MultiFiltrLoad(&other, QStringLiteral("brak"), QStringLiteral("maszyna"));
    EXPECT_EQ(other.filtr_txt(), QStringLiteral("poprzedni"));
    EXPECT_EQ(other.idd, 7);
}

// Each test gets table r with three columns and an opened data set. grid() makes a fresh grid
// named DBGrid1, a name the layout section is built from.
class GridLayout : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        run({"create table r (id integer not null primary key, name varchar(30), amount double precision)"});
        run({"insert into r values (1, 'a', 1.5)"});
        ds = std::make_unique<tdb::DataSet>(db);
        ds->setSql("select id, name, amount from r");
        ds->open();
    }
    std::unique_ptr<TVXDBGrid> grid()
    {
        auto g = std::make_unique<TVXDBGrid>();
        g->setObjectName(QStringLiteral("DBGrid1"));
        g->setDataSet(ds.get());
        g->resize(500, 200);
        return g;
    }
    std::unique_ptr<tdb::DataSet> ds;
};

TEST_F(GridLayout, WidthsOrderAndHiddenColumnsComeBackAfterTheWindowsFlush)
{
    LocalIni local;
    {
        auto g = grid();
        vcl().XdbgridLayout(g.get(), QStringLiteral("WForma"), false);   // nothing stored yet
        // The section is the form name, an underscore and the grid's object name.
        EXPECT_EQ(TLN_VCL::XdbgridLayoutSection(g.get()), QStringLiteral("WForma_DBGrid1"));
        g->setColumnWidth(QStringLiteral("ID"), 40);
        g->setColumnWidth(QStringLiteral("NAME"), 170);
        g->setColumnWidth(QStringLiteral("AMOUNT"), 90);
        // Moves AMOUNT to the front and hides NAME, so the reload has both an order and a
        // visibility to restore.
        g->setColumnPosition(QStringLiteral("AMOUNT"), 0);
        g->Column_Visible(QStringLiteral("NAME"), false);
        vcl().XdbgridLayoutSave(g.get());
        // A column the grid has no more, and the window's own keys, flushed once at close.
        local.ini().writeString(QStringLiteral("WForma_DBGrid1"), QStringLiteral("OLD_FIELD"), QStringLiteral("55,0,1"));
        local.ini().writeInteger(QStringLiteral("WForma"), QStringLiteral("top"), 10);
        ASSERT_TRUE(local.ini().updateFile());
    }
    local.reread();
    auto g = grid();
    vcl().XdbgridLayout(g.get(), QStringLiteral("WForma"), false);
    // Order, widths and hidden state come back from the file, and the stale OLD_FIELD key creates
    // no column.
    EXPECT_EQ(g->columnFields(), QStringList({"AMOUNT", "ID", "NAME"}));
    EXPECT_EQ(g->columnWidth(QStringLiteral("ID")), 40);
    EXPECT_EQ(g->columnWidth(QStringLiteral("AMOUNT")), 90);
    EXPECT_FALSE(g->isColumnVisible(QStringLiteral("NAME")));
    EXPECT_TRUE(g->isColumnVisible(QStringLiteral("ID")));
    EXPECT_EQ(g->columnIndex(QStringLiteral("OLD_FIELD")), -1);

    // not_load binds without reading: the grid keeps its own layout.
    auto untouched = grid();
    const QStringList order = untouched->columnFields();
    // With not_load true, the grid is bound but keeps its own order and visible columns.
    vcl().XdbgridLayout(untouched.get(), QStringLiteral("WForma"), true);
    EXPECT_EQ(untouched->columnFields(), order);
    EXPECT_TRUE(untouched->isColumnVisible(QStringLiteral("NAME")));

    // A damaged value is skipped, the other keys still apply.
    local.ini().writeString(QStringLiteral("WForma_DBGrid1"), QStringLiteral("ID"), QStringLiteral("x,1"));
    auto third = grid();
    vcl().XdbgridLayout(third.get(), QStringLiteral("WForma"), false);
    EXPECT_EQ(third->columnFields().first(), QStringLiteral("AMOUNT"));
    EXPECT_FALSE(third->isColumnVisible(QStringLiteral("NAME")));
}

// --- Memo menu and styler ---------------------------------------------------------

TEST(Memo, MenuCaptionsSeparatorsAndCommands)
{
    DataModule dm;
    QStringList items;
    // Lists each action as its data tag and text, with "-" for separators; tags 5 to 7 are not in
    // the menu.
    for (QAction* a : LN_F_DataM->AdvPopupMenu_For_Memo->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : QStringLiteral("%1 %2").arg(a->data().toInt()).arg(a->text()));
    EXPECT_EQ(items, QStringList({"1 wklej tekst ze schowka", "2 wstaw date", "3 wstaw date i czas",
                                  "4 wstaw rozdzielacz ____", "-", "8 oznacz zaznaczony tekst znacznikami ^ ^",
                                  "9 oznacz zaznaczony tekst znacznikami | |",
                                  "10 oznacz zaznaczony tekst znacznikami \" \"",
                                  "11 oznacz zaznaczony tekst znacznikami { }", "12 wstaw // na początku linii", "-",
                                  "13 Drukuj", "14 Zapisz całość do schowka"}));

    QPlainTextEdit memo;
    // Replaces the text, selects from the anchor position to the cursor position, runs the command
    // and returns the resulting text.
    const auto run = [&memo](int tag, const QString& text, int from, int to) {
        memo.setPlainText(text);
        QTextCursor c = memo.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        memo.setTextCursor(c);
        LN_F_DataM->MemoCommand(&memo, tag);
        return memo.toPlainText();
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Tag 1 pastes this clipboard text at the cursor.
    shell::setClipboardText(QStringLiteral("ze schowka"));
    struct Case {
        int tag;
        const char* text;
        int from, to;
        QString result;
    };
    // Tag 2 inserts the date and a space, and tag 4 inserts 50 underscores. Tags 8 to 11 wrap the
    // selection in their markers, also when it runs backwards (5 to 2). Tag 12 puts // at the
    // start of the cursor's line: position 11 is inside "druga", after the 9 characters of
    // "pierwsza\n".
    const Case cases[] = {
        {1, "ab", 1, 1, QStringLiteral("aze schowkab")},
        {2, "ab", 2, 2, "ab" + today + " "},
        {4, "", 0, 0, QString(50, QLatin1Char('_'))},
        {8, "x abc y", 2, 5, QStringLiteral("x ^abc^ y")},
        {9, "x abc y", 2, 5, QStringLiteral("x |abc| y")},
        {10, "x abc y", 2, 5, QStringLiteral("x \"abc\" y")},
        {11, "x abc y", 5, 2, QStringLiteral("x {abc} y")},
        {12, "pierwsza\ndruga", 11, 11, QStringLiteral("pierwsza\n//druga")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.tag, QString::fromUtf8(c.text), c.from, c.to), c.result) << c.tag;

    // Date with time: only the leading date and trailing space are checked, as the time varies.
    const QString stamp = run(3, "", 0, 0);
    EXPECT_TRUE(stamp.startsWith(today)) << stamp.toStdString();
    EXPECT_TRUE(stamp.endsWith(QLatin1Char(' ')));

    // Tag 14 copies the whole text, whatever the selection.
    run(14, "linia 1\nlinia 2", 3, 3);
    EXPECT_EQ(shell::clipboardText(), QStringLiteral("linia 1\nlinia 2"));

    // A read-only memo is not changed; the menu offers only printing and copying.
    memo.setReadOnly(true);
    // On a read-only memo the insert command leaves the text unchanged.
    EXPECT_EQ(run(4, "tylko", 0, 0), QStringLiteral("tylko"));
    // For a read-only memo the popup enables only tags 13 and 14; it is hidden afterwards so it
    // does not stay open.
    LN_F_DataM->PopupMemoMenu(&memo, QPoint(10, 10));
    for (QAction* a : LN_F_DataM->AdvPopupMenu_For_Memo->actions())
        if (!a->isSeparator()) {
            EXPECT_EQ(a->isEnabled(), a->data().toInt() >= 13) << a->text().toStdString();
        }
    LN_F_DataM->AdvPopupMenu_For_Memo->hide();
}

// The format at column of the first line.
QTextCharFormat formatAt(const QPlainTextEdit& memo, int block, int column)
{
    // Returns the format of the layout range in that block that covers the column, or a default
    // format when no range covers it.
    const QTextBlock b = memo.document()->findBlockByNumber(block);
    for (const QTextLayout::FormatRange& r : b.layout()->formats())
        if (column >= r.start && column < r.start + r.length)
            return r.format;
    return {};
}

TEST(Memo, StylerMarksBlockWordsCommentsAndLinksAndTheSettersBindWhatTheyName)
{
    DataModule dm;
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("BEGIN beginning end // uwaga\nzobacz http://x.pl/a//b end."));
    vcl().ADVMemoSet(&memo);
    QCoreApplication::processEvents();   // the styler's first pass is queued
    ASSERT_NE(memo.document()->findChild<TMemoStyler*>(), nullptr);
    EXPECT_EQ(memo.contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(memolinks::isLinkAware(&memo));
    // Setting up the memo leaves the cursor at the start.
    EXPECT_EQ(memo.textCursor().position(), 0);

    // Block words are bold only as whole words, in any case: BEGIN and end are bold, but beginning
    // is not.
    EXPECT_EQ(formatAt(memo, 0, 0).fontWeight(), QFont::Bold);       // BEGIN
    EXPECT_NE(formatAt(memo, 0, 6).fontWeight(), QFont::Bold);       // beginning
    EXPECT_EQ(formatAt(memo, 0, 16).fontWeight(), QFont::Bold);      // end
    EXPECT_TRUE(formatAt(memo, 0, 20).fontItalic());                 // the comment
    EXPECT_TRUE(formatAt(memo, 0, 26).fontItalic());
    EXPECT_TRUE(formatAt(memo, 1, 12).fontUnderline());              // the link
    // The link's own slashes start no comment, so text inside the link stays upright.
    EXPECT_FALSE(formatAt(memo, 1, 18).fontItalic());                // "//" inside it
    EXPECT_EQ(formatAt(memo, 1, 25).fontWeight(), QFont::Bold);      // end after the link
    EXPECT_EQ(memolinks::linkAt(QStringLiteral("zobacz http://x.pl/a//b end."), 10), QUrl("http://x.pl/a//b"));
    EXPECT_EQ(memolinks::linkAt(QStringLiteral("idz do www.x.pl."), 8), QUrl("http://www.x.pl"));
    EXPECT_TRUE(memolinks::linkAt(QStringLiteral("zobacz http://x.pl"), 2).isEmpty());

    // Twice: still one styler.
    vcl().ADVMemoSet(&memo);
    EXPECT_EQ(memo.document()->findChildren<TMemoStyler*>().size(), 1);
    // Without the styler: the menu stays, the styler goes.
    vcl().ADVMemoSet(&memo, false);
    EXPECT_EQ(memo.document()->findChild<TMemoStyler*>(), nullptr);
    EXPECT_EQ(memo.contextMenuPolicy(), Qt::CustomContextMenu);

    QPlainTextEdit onlyStyle;
    // Style only: styler and link handling without the custom context menu.
    vcl().ADVMemoSetOnlyStyle(&onlyStyle);
    EXPECT_NE(onlyStyle.document()->findChild<TMemoStyler*>(), nullptr);
    EXPECT_EQ(onlyStyle.contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_TRUE(memolinks::isLinkAware(&onlyStyle));
}

// --- Alert window -------------------------------------------------------------------

// --- Style pictures -----------------------------------------------------------------

// The pictures the windows take from the style at the sizes they use: the
// same pixels as the style's icon gives at that size.
TEST(StylePixmap, SamePixelsAsTheStylesIcon)
{
    // Sizes include 200, beyond the usual icon sizes, and the pixels must still equal the style
    // icon's pixmap at that size.
    const struct {
        QStyle::StandardPixmap sp;
        int extent;
    } cases[] = {
        {QStyle::SP_DialogCancelButton, 16}, {QStyle::SP_DialogApplyButton, 16}, {QStyle::SP_ComputerIcon, 16},
        {QStyle::SP_DriveHDIcon, 16},        {QStyle::SP_ComputerIcon, 96},      {QStyle::SP_DialogApplyButton, 32},
        {QStyle::SP_DialogCancelButton, 32}, {QStyle::SP_DriveHDIcon, 96},       {QStyle::SP_DialogApplyButton, 200},
        {QStyle::SP_DialogCancelButton, 48},
        {QStyle::SP_MessageBoxInformation, 16}, {QStyle::SP_MessageBoxWarning, 32},
    };
    for (const auto& c : cases) {
        const QImage want = QApplication::style()->standardIcon(c.sp).pixmap(c.extent, c.extent).toImage();
        const QImage got = stylepixmap::standard(c.sp, c.extent).toImage();
        EXPECT_FALSE(got.isNull()) << int(c.sp) << " at " << c.extent;
        EXPECT_EQ(got.size(), want.size()) << int(c.sp) << " at " << c.extent;
        EXPECT_TRUE(got == want) << int(c.sp) << " at " << c.extent;
    }
}

TEST(Alert, MessagesCollectAndShowOneAtATime)
{
    // Called before any data module exists, it must do nothing and not crash.
    LorkanPlus->Tools->AlertWindow(QStringLiteral("bez modułu"), 0, true);   // no data module: nothing
    DataModule dm;
    TAlertWindow* w = LN_F_DataM->alertWindow();
    EXPECT_TRUE(w->messages().isEmpty());

    // With false the message is only collected; with true the window is shown. The second message
    // has picture 9, which has no picture.
    LorkanPlus->Tools->AlertWindow(QStringLiteral("<b>Pierwsza</b>"), 1, false);
    EXPECT_FALSE(w->isVisible());
    LorkanPlus->Tools->AlertWindow(QStringLiteral("Druga"), 9, true);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->messages().size(), 2);
    // The newest message is shown, and next is disabled on the last one.
    EXPECT_EQ(w->positionLabel()->text(), QStringLiteral(" 2 of 2"));
    EXPECT_TRUE(w->pictureLabel()->pixmap().isNull());   // no picture 9
    EXPECT_FALSE(w->nextButton()->isEnabled());

    // Previous moves to message 1, which has picture 1 and so a pixmap.
    QTest::mouseClick(w->previousButton(), Qt::LeftButton);
    EXPECT_EQ(w->positionLabel()->text(), QStringLiteral(" 1 of 2"));
    EXPECT_FALSE(w->pictureLabel()->pixmap().isNull());
    EXPECT_EQ(w->previousButton()->toolTip(), QStringLiteral("Poprzedni"));
    EXPECT_EQ(w->nextButton()->toolTip(), QStringLiteral("Następny"));
    EXPECT_EQ(w->deleteButton()->toolTip(), QStringLiteral("usuń"));
    EXPECT_EQ(w->closeButton()->toolTip(), QStringLiteral("zamknij"));

    // Delete removes the current message and leaves "Druga", with the window still open.
    QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(w->messages().size(), 1);
    EXPECT_EQ(w->messages().first().html, QStringLiteral("Druga"));
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(w->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // AlertWindowShow reopens the window with the collected messages.
    LorkanPlus->Tools->AlertWindowShow();
    EXPECT_TRUE(w->isVisible());
    // Deleting the last message hides the window and leaves no current message (-1).
    QTest::mouseClick(w->deleteButton(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->current(), -1);
}

} // namespace
