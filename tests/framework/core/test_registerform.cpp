// The register template on a real embedded database, opened for real
// offscreen: a small register of each variant and a docked pane over fixture
// tables. Texts, the query with its filters, sort orders from the local INI
// file, the find id and relocation messages, markers, rights, errors, the
// debounced lower tabs, selection, and what a close leaves in the file.
#include "framework/core/do_edit.h"
#include "framework/core/ds_export_form.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_filtry_findbox1.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerform.h"
#include "framework/core/registerpane.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/ibtimer.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "platform/report/previewwindow.h"
#include "support/lost_connection.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"
#include "support/qstring_print.h"
#include "support/register_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// Drives the register template TRegisterForm and its docked TRegisterPane, built and shown
// offscreen, against an embedded database rebuilt for every test. TestRegister and its variants
// declare a register over table rej. The static Script hooks choose what the editor returns, break
// a query on demand or make statements fail as a lost connection, and they count editor calls and
// list-tab loads. The Register fixture creates tables, procedures and rows, connects its own
// handle, and points the shared configuration, rights and window slots at them. Dialogs are
// answered by queued modal answers, and the debounce timer is advanced only by tick().
constexpr int kRegistrySlot = 40;
// The INI section that holds the registry variant's settings, and the window number the export
// dialog receives.
constexpr int kRegistryKey = 4000;
// The pane's window slot. The form built there is docked into the register as a lower tab.
constexpr int kPaneSlot = 41;
constexpr int kPaneKey = 4100;
// A slot registered with an empty form class. The register builds no tab for it, so the lower tab
// control has three tabs, not four.
constexpr int kUnbuiltPaneSlot = 42;
// The direct variant's DirectKey. Its order1A and order1B settings are read and written in the INI
// section named by this number, and the find box gets it as its key.
constexpr int kDirectKey = TRegisterKeys::Firmy;
// The index into the user's rights that the register checks before editing; setRights turns it on
// or off.
constexpr int kEditRight = 5;

// What the test registers did, and what their editor does.
struct Script {
    // When this is empty, RunEditor returns 0, which the register treats as a cancelled editor.
    static inline std::function<int(int mode, int id)> editor;
    static inline bool generatedEditor = false;   // the template's own editor road
    // Counted before the editor road is chosen, so every call of RunEditor counts, whether it goes
    // to the generated editor or not.
    static inline int editorCalls = 0;
    // Counts how many times the list tab's loader ran. Tests zero it once the first load has
    // settled.
    static inline int listLoads = 0;
    // Adds a condition on a column that rej does not have, so the next query fails at the server.
    static inline bool badFilter = false;
    static inline tdb::Database* lostDatabase = nullptr;   // its queries fail as a lost connection
    // Called by every SetUp. The hooks are static and shared by all register instances, so nothing
    // set by an earlier test may survive.
    static void reset()
    {
        editor = {};
        generatedEditor = false;
        editorCalls = listLoads = 0;
        badFilter = false;
        lostDatabase = nullptr;
    }
    // A statement on the lost database, as the layer fails it.
    static void failWhenLost()
    {
        // Does nothing unless a test has set lostDatabase. The list loader and AfterQuery call it
        // every time they run.
        if (!lostDatabase)
            return;
        const tdb::Error e = lostConnectionError();
        // The database gets the error through reportError, and the throw then ends the step that
        // ran the statement.
        lostDatabase->reportError(e);
        throw e;
    }
};

// The register over table rej: a name filter, MARK, the index filter, an
// index tab, a list tab and two pane tabs (one without a form class).
class TestRegister : public TRegisterForm {
public:
    // The fields set here are in place before BuildForm runs. openRegistry and openDirect call
    // BuildForm only after construction and the optional before hook.
    TestRegister(QWidget* parent, Variant v) : TRegisterForm(parent, v)
    {
        Table = QStringLiteral("rej");
        // kategoria is the dictionary phrase S.fraza. Because of the left join, it is null for a
        // row whose kat matches no phrase.
        SelectLines = {QStringLiteral("select R.id, R.m, R.nazwa, R.kod, R.tchange, S.fraza as kategoria from rej R"),
                       QStringLiteral("left join ln_dict S on S.id = R.kat")};
        // Every query starts from this where clause, and the filters append "and ..." conditions
        // to it.
        BaseClause = QStringLiteral("where R.id >0");
        // Appended when the MARK box is checked, so only rows with m = 1 remain. In the fixture
        // data that is row 2 alone.
        MarkCondition = QStringLiteral("and R.M=1");
        // The index filter and the index tab use dictionary 16, whose phrases SetUp inserts into
        // ln_dict. Rows are linked to phrases through rej_l, where ids is the phrase and idr the
        // rej row.
        Index.dictionary = 16;
        Index.linkTable = QStringLiteral("rej_l");
        Index.ownerColumn = QStringLiteral("IDR");
        Index.caption = QStringLiteral("<b>Indeks</b>");
        // The chosen phrase id is bound to :indeks1. With Zeta (61) the subquery returns rows 1
        // and 3.
        Index.condition = QStringLiteral("and R.id  in ( select idr from rej_l L where L.ids = :indeks1 )");
        EditRight = kEditRight;
        // Run with the current id when a row is deleted. Tests swap in delete_zly to make deletion
        // fail.
        DeleteProcedure = QStringLiteral("delete_rej");
        DirectKey = kDirectKey;
        // Grid field names map to the SQL expressions used for ordering, so sorting by kategoria
        // orders by S.fraza.
        OrderMap.insert(QStringLiteral("kategoria"), QStringLiteral("S.fraza"));
        OrderMap.insert(QStringLiteral("kod"), QStringLiteral("R.kod"));   // ln_dict has a kod too
        ListName = QStringLiteral("Rejestr próbny");
        // A delay of 2 means a burst of row changes loads the lower tab on the third tick after
        // the last change.
        ibtimer1->setDelay(2);
        Edit_nazwa = new QLineEdit(this);
        Edit_nazwa->setObjectName(QStringLiteral("Edit_nazwa"));
        FiltersLayout->addWidget(Edit_nazwa);
        RegisterTextFilter(Edit_nazwa, 50);
        // Every text change runs the refresh handler, so typing re-queries at once unless manual
        // refresh is configured.
        connect(Edit_nazwa, &QLineEdit::textChanged, this, [this] { Button_GoRefreshClick(); });
        // Lower tabs come in the order they are added: Indeks, Lista, then the panes. The unbuilt
        // pane adds no tab.
        AddIndexTab(QStringLiteral("Indeks"));
        listPage = new QLabel(QStringLiteral("lista"));
        // The list tab's loader counts its runs, and it fails like every other statement while the
        // connection is lost.
        AddListTab(listPage, QStringLiteral("Lista"), [] {
            ++Script::listLoads;
            Script::failWhenLost();
        });
        AddPaneTab(kPaneSlot, QStringLiteral("Szczegóły"));
        AddPaneTab(kUnbuiltPaneSlot, QStringLiteral("Brak"));
    }

    // Column numbers follow the order of the select's columns: id, m, nazwa, kod, tchange,
    // kategoria.
    void DeclareColumns(TVarlenDataObject& d) override
    {
        d.FasInteger(0, QStringLiteral("ID"), QStringLiteral("Id"), false, 40);
        d.FasBool(1, QStringLiteral("M"), QStringLiteral("MK"), true, 0);
        d.FasString(2, QStringLiteral("nazwa"), QStringLiteral("Nazwa"), true, 150, 0, 0);
        d.FasString(3, QStringLiteral("kod"), QStringLiteral("Kod"), true, 80, 0, 0);
        d.FasDateTime(4, QStringLiteral("tchange"), QStringLiteral("Zmiana"), true);
        d.FasString(5, QStringLiteral("kategoria"), QStringLiteral("Kategoria"), true, 100, 0, 0);
        // Columns 2 to 5 may be used as sort orders; ID and M may not.
        for (int i = 2; i <= 5; ++i)
            d.F[i].Grid1.use_as_order = true;
        d.EditorSet(2, false, true, 150);
        // nazwa and kod are the rows of the vertical card sgvg. The tests find the name in the
        // card's first value cell.
        d.F[2].VGrid.Use = d.F[3].VGrid.Use = true;
        // The second flag is false for every column, so this register has no find column and its
        // find button stays off. FindRegistry turns the flag on.
        d.PESet(2, true, false, true, 200, 0);
        d.PESet(3, true, false, true, 100, 1);
        d.PESet(5, true, false, true, 100, 0);
    }
    void AddFilters(TRegisterQuery& q) override
    {
        // The template's MARK and index conditions are added first, then the register's own.
        AddMarkAndIndexFilters(q);
        if (!Edit_nazwa->text().isEmpty()) {
            // The typed text is bound as a parameter with % on both sides and never pasted into
            // the SQL, so a quote in it stays part of the value.
            q.add(QStringLiteral("and upper(R.nazwa) like upper(:fnazwa)"));
            q.bind(QStringLiteral("fnazwa"), QStringLiteral("%") + Edit_nazwa->text() + QStringLiteral("%"));
        }
        if (Script::badFilter)
            q.add(QStringLiteral("and R.nie_ma_takiej = 1"));
    }
    // The FD button calls this to clear the register's own filters.
    void ResetFilters() override { Edit_nazwa->clear(); }
    // Runs after every list query. This is how a lost connection also fails the main query in
    // these tests.
    void AfterQuery(tdb::DataSet&) override { Script::failWhenLost(); }
    // mode is 0 for adding and 2 for cloning, as the tests check. The return value is the id the
    // register then looks for, and 0 means nothing was written.
    int RunEditor(int mode, int id) override
    {
        ++Script::editorCalls;
        if (Script::generatedEditor)
            return TRegisterForm::RunEditor(mode, id);
        return Script::editor ? Script::editor(mode, id) : 0;
    }

    QLineEdit* Edit_nazwa;
    QLabel* listPage;
};

class RegistryRegister : public TestRegister {
public:
    explicit RegistryRegister(QWidget* parent) : TestRegister(parent, Variant::Registry) {}
};

class DirectRegister : public TestRegister {
public:
    // A direct register has no window slot, and the default parent lets a test make one on the
    // stack.
    explicit DirectRegister(QWidget* parent = nullptr) : TestRegister(parent, Variant::Direct) {}
};

// The details of a rej row.
class TestPane : public TRegisterPane {
public:
    // Shows the rej_det rows whose idr equals the master id bound to :idl. DIDField names the
    // column in which a new detail receives that id.
    explicit TestPane(QWidget* parent) : TRegisterPane(parent)
    {
        Table = QStringLiteral("rej_det");
        DIDField = QStringLiteral("idr");
        SelectLines = {QStringLiteral("select D.id, D.idr, D.nazwa from rej_det D"), QStringLiteral("where D.idr = :idl")};
    }
    void DeclareColumns(TVarlenDataObject& d) override
    {
        d.FasInteger(0, QStringLiteral("ID"), QStringLiteral("Id"), false, 40);
        d.FasString(1, QStringLiteral("nazwa"), QStringLiteral("Nazwa"), true, 150, 0, 0);
        d.EditorSet(1, true, false, 200);
    }
};

class Register : public ::testing::Test {
protected:
    // One sandbox serves the whole suite. It provides the databases and the user folder that holds
    // the local INI file.
    static void SetUpTestSuite()
    {
        box = new ProgramSandbox;
        ASSERT_TRUE(box->ok());
        // The INI file is written into this folder, so the folder must exist before the first
        // test.
        ASSERT_TRUE(QDir().mkpath(box->userFolder()));
    }
    static void TearDownTestSuite()
    {
        delete box;
        box = nullptr;
    }

    void SetUp() override
    {
        Script::reset();
        clearModalAnswers();
        // Each test gets fresh databases, so rows that a test inserts, deletes or marks never
        // reach the next test.
        ASSERT_TRUE(box->renewDatabases());
        // delete_rej deletes the row passed to it, while delete_zly raises e_w_uzyciu every time,
        // so a delete can be made to fail.
        box->runOnMain({
            QStringLiteral("create table rej (id integer not null primary key, nazwa varchar(50), kod varchar(20),"
                           " m integer default 0, kat integer, tchange timestamp)"),
            QStringLiteral("create table rej_l (id integer generated by default as identity primary key,"
                           " ids integer not null, idr integer not null)"),
            QStringLiteral("create table rej_det (id integer generated by default as identity primary key, idr integer,"
                           " nazwa varchar(50))"),
            QStringLiteral("create exception e_w_uzyciu 'Rekord w użyciu'"),
            QStringLiteral("create procedure delete_rej (p integer) as begin delete from rej where id = :p; end"),
            QStringLiteral("create procedure delete_zly (p integer) as begin exception e_w_uzyciu; end"),
        });
        // Three rows, of which only row 2 is marked. Sorting by category gives Alfa (row 2), Mi
        // (row 3), Zeta (row 1). Rows 1 and 3 are linked to phrase 61, and row 1 has one detail
        // while row 2 has two.
        box->runOnMain({
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (61, 16, 'Z', 'Zeta')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (62, 16, 'A', 'Alfa')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (63, 16, 'M', 'Mi')"),
            QStringLiteral("insert into rej values (1, 'Beta', 'B-1', 0, 61, '2026-01-03 10:00:00')"),
            QStringLiteral("insert into rej values (2, 'Alfa', 'A-2', 1, 62, '2026-01-01 10:00:00')"),
            QStringLiteral("insert into rej values (3, 'Gamma', 'G-3', 0, 63, '2026-01-02 10:00:00')"),
            QStringLiteral("insert into rej_l (ids, idr) values (61, 1)"),
            QStringLiteral("insert into rej_l (ids, idr) values (61, 3)"),
            QStringLiteral("insert into rej_det (id, idr, nazwa) values (101, 1, 'Detal jeden')"),
            QStringLiteral("insert into rej_det (id, idr, nazwa) values (102, 2, 'Detal dwa A')"),
            QStringLiteral("insert into rej_det (id, idr, nazwa) values (103, 2, 'Detal dwa B')"),
        });
        // The test's own connection. The register uses it through the configuration, and count()
        // reads through it.
        tdb::ConnectParams p;
        p.database = box->mainPath();
        p.user = QStringLiteral("SYSDBA");
        db.connect(p);
        TLNConfig& cfg = *LorkanPlus->CFG;
        cfg.DB.BaseDataBase = &db;
        // Default client settings, so manual refresh or maximised windows set by one test do not
        // carry over to the next.
        cfg.CS = TLNConfigCSet();
        // Removing the file before making the INI object starts every test with no saved orders,
        // tabs, sizes or filter values.
        QFile::remove(iniPath());
        cfg.A.AppLIniFile = std::make_unique<TMemIniFile>(iniPath());
        setRights(true, false);
        TLN_WF& wf = *LorkanPlus->WF;
        // Slots are emptied before SimpleRegister so that nothing from an earlier test, such as a
        // docked pane, is left in them.
        for (int nr : {kRegistrySlot, kPaneSlot, kUnbuiltPaneSlot})
            wf.L[nr] = TWindowsArrayRecord{};
        // The registry register's slot, key and default size of 1010 × 710, which a form with no
        // saved position opens at.
        wf.SimpleRegister(kRegistrySlot, kRegistryKey, formClassOf<RegistryRegister>(), QStringLiteral("Rejestr próbny"),
                          1010, 710);
        wf.SimpleRegister(kPaneSlot, kPaneKey, formClassOf<TestPane>(), QStringLiteral("Szczegóły"), 400, 300);
        // Registered with an empty form class, so no form can be built for this slot.
        wf.SimpleRegister(kUnbuiltPaneSlot, 4200, TFormClass{}, QStringLiteral("Brak"), 400, 300);
    }
    void TearDown() override
    {
        // The forms are destroyed first, while the INI object, the database and the rights still
        // exist, because closing a register writes its settings.
        form.reset();
        direct.reset();
        // Every answer a test queued must have been used by a dialog. A leftover answer means an
        // expected dialog never appeared.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        TLN_WF& wf = *LorkanPlus->WF;
        for (int nr : {kRegistrySlot, kPaneSlot, kUnbuiltPaneSlot})
            wf.L[nr] = TWindowsArrayRecord{};
        LorkanPlus->CFG->A.AppLIniFile.reset();
        LorkanPlus->CFG->DB.BaseDataBase = nullptr;
        LorkanPlus->USR->CU = TLN_USR_c();
        db.disconnect();
    }

    static QString iniPath() { return box->userFolder() + QStringLiteral("tandrelSetsLSets.ini"); }
    // Starts from a blank user who is logged in with profile 1. Setting right 2 to true is what
    // refuses printing and export in these tests.
    static void setRights(bool edit, bool noPrint)
    {
        TLN_USR_c& cu = LorkanPlus->USR->CU;
        cu = TLN_USR_c();
        cu.zalogowany = true;
        cu.profil = 1;
        cu.uprawnienia[kEditRight] = edit;
        cu.uprawnienia[2] = noPrint;
    }
    TMemIniFile& ini() { return *LorkanPlus->CFG->A.AppLIniFile; }
    // The local INI file read again from disk.
    void reloadIni() { LorkanPlus->CFG->A.AppLIniFile = std::make_unique<TMemIniFile>(iniPath()); }

    // The registry register shown non-modally in its slot; `before` runs before the build.
    RegistryRegister& openRegistry(const std::function<void(RegistryRegister&)>& before = {})
    {
        // A new registry register replaces any open one. Tag names its window slot, from which it
        // takes its key, its default size and any find id.
        form = std::make_unique<RegistryRegister>(nullptr);
        form->Tag = kRegistrySlot;
        // The hook runs before BuildForm, so the fields and filter texts it sets are in place for
        // the first query.
        if (before)
            before(*form);
        form->BuildForm();
        form->show();
        form->Timer1->stop();   // the tests tick the debounce themselves
        return *form;
    }
    DirectRegister& openDirect(const std::function<void(DirectRegister&)>& before = {})
    {
        // A direct register has no slot and no Tag; its settings key comes from DirectKey.
        direct = std::make_unique<DirectRegister>();
        if (before)
            before(*direct);
        direct->BuildForm();
        direct->show();
        direct->Timer1->stop();
        return *direct;
    }

    // Reads one number straight from the database in a transaction of its own, to check what was
    // written rather than what the grid shows.
    static int count(tdb::Database& d, const QString& sql)
    {
        tdb::Query q(d);
        q.transaction().start();
        q.setSql(sql);
        q.exec();
        const int n = q.field(0).asInt();
        q.transaction().commit();
        return n;
    }
    // The number of rows in slot 1 of DSA, the main list.
    static int rows(TRegisterForm& f) { return f.DSA->A[1].DS->rowCount(); }
    static int firstId(TRegisterForm& f)
    {
        f.DSA->DSNawigate(1, 1);
        return f.DSA->ID(1);
    }
    // Ids of slot 1 in grid order.
    static QList<int> ids(TRegisterForm& f) { return slot1Ids(f); }
    // Makes id the current row of slot 1; a failed locate stops the test.
    static void standOn(TRegisterForm& f, int id) { ASSERT_TRUE(f.DSA->LocateId(1, id)); }
    // Runs the debounce handler n times as if the timer had fired, since the open helpers stopped
    // the real timer.
    static void tick(TRegisterForm& f, int n)
    {
        for (int i = 0; i < n; ++i)
            f.Timer1Timer();
    }

    static inline ProgramSandbox* box = nullptr;
    tdb::Database db;
    std::unique_ptr<RegistryRegister> form;
    std::unique_ptr<DirectRegister> direct;
};

// Records every label of a message and presses its OK.
ModalAnswer message(QStringList* seen) { return recordTexts(seen, QStringLiteral("OK")); }

// --- Texts ----------------------------------------------------------------------------------------------------

TEST_F(Register, ControlsCarryTheirCaptionsHintsAndUpperTabHeights)
{
    // The guide option is on only while the form is built, and with it XiButton2 is shown. It is
    // switched off again at once so the shared configuration does not reach later checks.
    LorkanPlus->CFG->S.useGuide = true;
    RegistryRegister& f = openRegistry();
    LorkanPlus->CFG->S.useGuide = false;
    EXPECT_TRUE(f.XiButton2->isVisible());
    struct Case {
        QWidget* w;
        QString caption;
        QString hint;
    };
    const Case cases[] = {
        {f.XiButton_m1, "Menu", ""},
        {f.XiButton_tab, "Zakładki", ""},
        {f.XiButton_close, "Zamknij", ""},
        {f.XiButton_wdefault, "", "Domyślny rozmiar i położenie okna"},
        {f.XiButton_ADDM, "", "Dodaj rekord"},
        {f.XiButton_N1, "", "Pierwszy rekord"},
        {f.XiButton_N2, "", "Poprzedni rekord"},
        {f.XiButton_N3, "", "Następny rekord"},
        {f.XiButton_N4, "", "Ostatni rekord"},
        {f.XiButton_refresh, "Odśwież", "Odśwież dane"},
        {f.XiButton_MReset, "X", "Skasuj wszystkie markery"},
        {f.XiButton_find, "Szukaj", ""},
        {f.XiButton_SF, "SF", ""},
        {f.XiButton_FD, "FD", "Ustaw domyślne filtry"},
        {f.XiButton_XdbCollapse, "", "Rozwiń / Zwiń grupowane kolumny"},
        {f.XiButton_Add, "Dodaj", ""},
        {f.XiButton_edit, "Edytuj", ""},
        {f.XiButton_Clone, "Klonuj", ""},
        {f.XiButton_delete, "Usuń", ""},
        {f.XiButton_yes, "OK", ""},
        {f.XiButton_no, "Anuluj", ""},
        {f.XiButton_indexset, "Dodaj / Usuń", ""},
        {f.XiButton8, "Jako filtr", ""},
        {f.XiButton_indexslownik, "Słownik", ""},
        {f.CheckBox_Mark, "MARK", ""},
    };
    // An empty caption or hint in a case means that text is not checked.
    for (const Case& c : cases) {
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(static_cast<QAbstractButton*>(c.w)->text(), c.caption) << c.w->objectName().toStdString();
        }
        if (!c.hint.isEmpty()) {
            EXPECT_EQ(c.w->toolTip(), c.hint) << c.w->objectName().toStdString();
        }
    }
    EXPECT_EQ(f.AdvPageControl1->tabText(0), "Nawigacja, wyszukiwanie, filtrowanie");
    EXPECT_EQ(f.AdvPageControl1->tabText(1), "Edycja ");
    EXPECT_EQ(f.AdvPageControl1->tabText(2), "Raporty i Wydruki");
    EXPECT_EQ(f.MultiFiltr2->FCaption(), "Indeks");
    EXPECT_EQ(f.windowTitle(), "Rejestr próbny");
    EXPECT_EQ(f.XiButton_XdbCollapse->property("Tag").toInt(), 0);
    EXPECT_EQ(f.XiButton_Clone->property("Tag").toInt(), 2);
    // The upper tab control has a height per page: 101 for navigation, 55 for editing and 73 for
    // reports.
    const int heights[] = {101, 55, 73};
    // The control starts on page 0, so going from the last page to the first makes every
    // setCurrentIndex a real switch, page 0 included.
    for (int page = 2; page >= 0; --page) {
        f.AdvPageControl1->setCurrentIndex(page);
        EXPECT_EQ(f.AdvPageControl1->height(), heights[page]) << page;
    }
    // Find waits for its road; the list printout and the export are on.
    EXPECT_FALSE(f.XiButton_find->isEnabled());
    EXPECT_TRUE(f.XiButton_print->isEnabled());
    EXPECT_TRUE(f.XiButton_export->isEnabled());
    // Columns refuse to move.
    EXPECT_FALSE(f.XDBGrid1ColumnMoving(1, 3));
}

// --- Query ----------------------------------------------------------------------------------------------------

TEST_F(Register, MarkIndexAndTextFiltersNarrowTheQueryAndColourTheirBox)
{
    RegistryRegister& f = openRegistry();
    // All three fixture rows are listed, and the count label shows the number in bold.
    EXPECT_EQ(rows(f), 3);
    EXPECT_TRUE(f.HTMLabel_count->text().contains("<b>3</b> rec.")) << f.HTMLabel_count->text().toStdString();

    // Toggling MARK re-queries, and only row 2 has m = 1.
    f.CheckBox_Mark->setChecked(true);
    EXPECT_EQ(ids(f), QList<int>({2}));
    f.CheckBox_Mark->setChecked(false);

    // set_filtr alone does not run a query, so GoRefresh does. Zeta (61) is linked to rows 1 and
    // 3.
    f.MultiFiltr2->set_filtr(QStringLiteral("Zeta"), 61);
    f.GoRefresh();
    EXPECT_EQ(rows(f), 2);
    EXPECT_TRUE(f.HTMLabel_count->text().contains("<b>2</b> rec."));
    f.MultiFiltr2->Fbutton2->click();   // the clear button re-queries
    EXPECT_EQ(rows(f), 3);

    // A quote in the box is a value, never SQL.
    f.Edit_nazwa->setText(QStringLiteral("a' or 1=1 --"));
    // The pattern built from this text matches no name, so the list is empty and the box turns
    // red. With no row, the card is empty too.
    EXPECT_EQ(rows(f), 0);
    EXPECT_EQ(f.Edit_nazwa->palette().color(QPalette::Base), QColor(0xFF, 0xA4, 0xA4));
    EXPECT_EQ(f.sgvg->rowCount(), 0);
    // Only Gamma contains "amm", and because rows were found the box turns green.
    f.Edit_nazwa->setText(QStringLiteral("amm"));
    EXPECT_EQ(ids(f), QList<int>({3}));
    EXPECT_EQ(f.Edit_nazwa->palette().color(QPalette::Base), QColor(0xA4, 0xFF, 0xA4));
}

TEST_F(Register, DefaultFiltersClearMarkAndTheRegistersFiltersAndKeepTheRow)
{
    RegistryRegister& f = openRegistry();
    f.Edit_nazwa->setText(QStringLiteral("a"));
    f.CheckBox_Mark->setChecked(true);
    ASSERT_EQ(ids(f), QList<int>({2}));
    // Row 2 is current when FD runs, and it is still current after the re-query over all three
    // rows.
    standOn(f, 2);
    f.XiButton_FD->click();
    EXPECT_FALSE(f.CheckBox_Mark->isChecked());
    EXPECT_TRUE(f.Edit_nazwa->text().isEmpty());
    EXPECT_EQ(rows(f), 3);
    EXPECT_EQ(f.DSA->ID(1), 2);
}

// A direct register declaring a filter of every kind, each kept under a key,
// over three rows of the strip; it counts its queries.
class StripRegister : public TestRegister {
public:
    // The filters are added in strip order, and FilterRow and FilterRowBeforeBarcode start new
    // rows. Each filter's last argument is the INI key its value is kept under.
    StripRegister() : TestRegister(nullptr, Variant::Direct)
    {
        // A bar-code condition makes SF1R available. It selects the single row whose id is bound
        // to :fid.
        Barcode.sf1rCondition = QStringLiteral("and R.id=:fid");
        // A check filter that starts checked.
        check = AddCheckFilter("CheckBox_t", QStringLiteral("Tylko zakończone przeglądy"), true, QStringLiteral("fcheck"));
        FilterRow();
        // The pick callback sets Zużycie (81) and returns true, which accepts the pick.
        pick = AddPickFilter(
            "MultiFiltr_p", QStringLiteral("Przyczyna awarii"),
            [](TMultiFiltr* mf) {
                mf->set_filtr(QStringLiteral("Zużycie"), 81);
                return true;
            },
            QStringLiteral("fpick"));
        dict = AddDictionaryFilter("MultiFiltr_d", QStringLiteral("Kategoria"), 16, QStringLiteral("fdict"));
        mould = AddMouldFilter("MultiFiltr_m", QStringLiteral("fmould"));
        FilterRowBeforeBarcode();
        // Three items, with index 1 as the default. Items may carry mini-HTML.
        combo = AddComboFilter("HTMLComboBox_c", {QStringLiteral("każda"), QStringLiteral("<b>Niska</b>"),
                                                  QStringLiteral("Wysoka")},
                               1, QStringLiteral("fcombo"));
        text = AddTextFilter("Edit_t", "XiButton_Xt", QStringLiteral("w opisie"), 20, QStringLiteral("ftext"));
    }
    // Runs when the mould filter's button is clicked, and always picks Kubek [K-1] with id 9.
    bool PickMould(TMultiFiltr* mf) override
    {
        mf->set_filtr(QStringLiteral("Kubek [K-1]"), 9);
        return true;
    }
    void AfterQuery(tdb::DataSet& ds) override
    {
        // Counted before the base call, so a query counts even when the base then throws.
        ++queries;
        TestRegister::AfterQuery(ds);
    }

    QCheckBox* check;
    TMultiFiltr* pick;
    TMultiFiltr* dict;
    TMultiFiltr* mould;
    THTMLComboBox* combo;
    QLineEdit* text;
    int queries = 0;
};

TEST_F(Register, EachFilterKindIsResetByFDOffDuringSF1RKeptInTheIniAndPlacedWhole)
{
    struct Kind {
        const char* name;
        // Changes the filter as a user does; requeries: the change queries again.
        std::function<void(StripRegister&)> change;
        bool requeries;
        std::function<bool(StripRegister&)> atDefault;
        std::function<bool(StripRegister&)> changed;
        std::function<QList<QWidget*>(StripRegister&)> controls;
    };
    // Builds a controls list holding one TMultiFiltr member, chosen through a pointer to member.
    const auto bar = [](TMultiFiltr* StripRegister::*m) {
        return [m](StripRegister& r) { return QList<QWidget*>{r.*m}; };
    };
    // For each kind the list gives the user's change, whether that change re-queries, how to
    // recognise the default and the changed state, and which controls SF1R must disable. Setting
    // the dictionary filter in code runs no query.
    const QList<Kind> kinds{
        {"check", [](StripRegister& r) { r.check->setChecked(false); }, true,
         [](StripRegister& r) { return r.check->isChecked(); }, [](StripRegister& r) { return !r.check->isChecked(); },
         [](StripRegister& r) { return QList<QWidget*>{r.check}; }},
        {"pick", [](StripRegister& r) { r.pick->Fbutton1->click(); }, true,
         [](StripRegister& r) { return !r.pick->filtr_on(); },
         [](StripRegister& r) { return r.pick->idd == 81 && r.pick->filtr_txt() == "Zużycie"; }, bar(&StripRegister::pick)},
        {"dictionary", [](StripRegister& r) { r.dict->set_filtr(QStringLiteral("Zeta"), 61); }, false,
         [](StripRegister& r) { return !r.dict->filtr_on(); },
         [](StripRegister& r) { return r.dict->idd == 61 && r.dict->filtr_txt() == "Zeta"; }, bar(&StripRegister::dict)},
        {"mould", [](StripRegister& r) { r.mould->Fbutton1->click(); }, true,
         [](StripRegister& r) { return !r.mould->filtr_on(); },
         [](StripRegister& r) { return r.mould->idd == 9 && r.mould->filtr_txt() == "Kubek [K-1]"; },
         bar(&StripRegister::mould)},
        {"combo",
         [](StripRegister& r) {
             r.combo->setItemIndex(2);
             emit r.combo->activated(2);
         },
         true, [](StripRegister& r) { return r.combo->ItemIndex() == 1; },
         [](StripRegister& r) { return r.combo->ItemIndex() == 2; },
         [](StripRegister& r) { return QList<QWidget*>{r.combo}; }},
        {"text", [](StripRegister& r) { r.text->setText(QStringLiteral("PĘKNIĘTA")); }, true,
         [](StripRegister& r) { return r.text->text().isEmpty(); },
         [](StripRegister& r) { return r.text->text() == "PĘKNIĘTA"; },
         [](StripRegister& r) { return QList<QWidget*>{r.text, r.TextFilterClear(r.text)}; }},
    };
    // ex_id_find 1 gives SF1R a row to select, and the timer is stopped as in openRegistry.
    const auto open = [] {
        auto r = std::make_unique<StripRegister>();
        r->ex_id_find = 1;
        r->BuildForm();
        r->show();
        r->Timer1->stop();
        return r;
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // Each kind starts from a removed INI file, so its default comes from the code and only
        // its own change gets saved.
        QFile::remove(iniPath());
        reloadIni();
        auto r = open();
        ASSERT_TRUE(k.atDefault(*r));
        const int before = r->queries;
        k.change(*r);
        ASSERT_TRUE(k.changed(*r));
        // queries counts AfterQuery runs, so one more means the change ran exactly one query. The
        // dictionary kind runs none.
        EXPECT_EQ(r->queries, before + (k.requeries ? 1 : 0));

        // FD puts the filter back to its default.
        r->XiButton_FDClick();
        EXPECT_TRUE(k.atDefault(*r));

        // Changed again so that the write on close below saves a changed value.
        k.change(*r);
        r->XiButton_SF2Click();
        // In SF1R mode every control of this kind is disabled, and SFoff enables them again.
        ASSERT_TRUE(r->one_select_mode);
        for (QWidget* w : k.controls(*r))
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        r->XiButton_SFoffClick();
        for (QWidget* w : k.controls(*r))
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

        // Closing writes the filter value to the INI file. Reading the file again and opening a
        // new register shows the value restored.
        r->close();
        r.reset();
        reloadIni();
        r = open();
        EXPECT_TRUE(k.changed(*r));
        r->close();
    }

    // The strip reads whole: every control inside the navigation tab, none
    // over another, none narrower than its text asks.
    auto r = open();
    // The visible direct children of the navigation page, which are the filters and their labels.
    QList<QWidget*> strip;
    for (QWidget* w : r->AdvTabSheet_nav->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            strip << w;
    const QRect page = r->AdvTabSheet_nav->rect();
    for (int a = 0; a < strip.size(); ++a) {
        EXPECT_TRUE(page.contains(strip[a]->geometry())) << strip[a]->objectName().toStdString();
        // Check boxes and labels must be at least as wide as their size hint, so their text is not
        // cut.
        if (qobject_cast<QCheckBox*>(strip[a]) || qobject_cast<QLabel*>(strip[a])) {
            EXPECT_GE(strip[a]->width(), strip[a]->sizeHint().width()) << strip[a]->objectName().toStdString();
        }
        for (int b = a + 1; b < strip.size(); ++b) {
            EXPECT_FALSE(strip[a]->geometry().intersects(strip[b]->geometry()))
                << strip[a]->objectName().toStdString() << " / " << strip[b]->objectName().toStdString();
        }
    }
    // The pick filter's button is wide enough for its caption.
    EXPECT_GE(r->pick->Fbutton1->width(), r->pick->Fbutton1->fontMetrics().horizontalAdvance("Przyczyna awarii"));
}

// --- Orders ---------------------------------------------------------------------------------------------------

TEST_F(Register, DirectVariantBuildsItsOrderByFromOrder1BThroughTheWhitelist)
{
    struct Case {
        const char* order1B;
        QString clause;
        QList<int> ids;   // empty: any order
    };
    // order1B is a field name with an optional direction. It becomes a clause only when the name
    // is a sortable column, in any letter case, and nothing else follows. Text columns are wrapped
    // in upper(), mapped names use their OrderMap expression, and ASC is dropped. Anything else
    // gives no order by at all, and the list still loads every row.
    const Case cases[] = {
        {"nazwa DESC", "order by upper(nazwa ) DESC", {3, 1, 2}},
        {"kategoria", "order by upper(S.fraza)", {2, 3, 1}},
        {"KATEGORIA desc", "order by upper(S.fraza ) DESC", {1, 3, 2}},
        {"tchange ASC", "order by tchange", {2, 3, 1}},
        {"nie_ma_takiej", "", {}},
        {"nazwa; delete from rej", "", {}},
        {"nazwa DESC, kod DESC EXTRA", "", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        ini().writeString(QString::number(kDirectKey), "order1B", QString::fromUtf8(c.order1B));
        // order1A holds a ready clause followed by another statement. The direct variant builds
        // its clause from order1B instead, and the unchanged row count at the end shows nothing
        // was deleted.
        ini().writeString(QString::number(kDirectKey), "order1A", "order by id; delete from rej");
        DirectRegister& f = openDirect();
        EXPECT_EQ(f.OrderByClause(), c.clause) << c.order1B;
        EXPECT_EQ(rows(f), 3) << c.order1B;
        if (!c.ids.isEmpty()) {
            EXPECT_EQ(ids(f), c.ids) << c.order1B;
        }
        // Each case opens a new register, so the values just written to the INI are read at build.
        direct.reset();
    }
    EXPECT_EQ(count(db, "select count(*) from rej"), 3);
}

TEST_F(Register, TitleClicksSortAndKeepTheRowInBothVariants)
{
    // Clicks the middle of the column's header section, as a user would.
    auto clickTitle = [](TRegisterForm& f, const QString& field) {
        QHeaderView* h = f.XDBGrid1->horizontalHeader();
        const int section = f.XDBGrid1->columnIndex(field);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    };
    RegistryRegister& r = openRegistry();
    standOn(r, 1);
    clickTitle(r, "kod");
    EXPECT_EQ(r.DSA->ID(1), 1);
    // kod ascending gives A-2, B-1, G-3, which are rows 2, 1, 3. Row 1 stays current through the
    // re-query.
    EXPECT_EQ(ids(r), QList<int>({2, 1, 3}));
    EXPECT_EQ(r.DSA->ID(1), 1);

    DirectRegister& d = openDirect();
    standOn(d, 3);
    clickTitle(d, "kod");
    EXPECT_EQ(d.DSA->ID(1), 3);
    // The direct variant saves the field name in order1B and the clause it built in order1A. kod
    // goes through OrderMap to R.kod.
    EXPECT_EQ(ini().readString(QString::number(kDirectKey), "order1B"), "kod");
    EXPECT_EQ(ini().readString(QString::number(kDirectKey), "order1A"), "order by upper(R.kod)");
    EXPECT_TRUE(d.DSA->A[1].DS->query().sql().contains("order by upper(R.kod)"));
    EXPECT_EQ(ids(d), QList<int>({2, 1, 3}));
}

// --- Find id, SF and relocation after an editor -----------------------------------------------------------------

TEST_F(Register, AFindIdHiddenByAFilterIsToldOnceAndFoundBySFLater)
{
    // The find id and its caption come from the register's window slot, and the caption contains <
    // and >.
    LorkanPlus->WF->L[kRegistrySlot].ex_id_find = 3;
    LorkanPlus->WF->L[kRegistrySlot].ex_id_find_caption = QStringLiteral("Gam<ma>");
    QStringList seen;
    answerNextModal(message(&seen));
    // The name filter is set before build, so the first query already hides row 3 and the miss is
    // told during opening.
    RegistryRegister& f = openRegistry([](RegistryRegister& r) { r.Edit_nazwa->setText(QStringLiteral("Al")); });
    ASSERT_EQ(seen.size(), 1);
    // In the message the caption is escaped as &lt; and &gt;, while the SF tooltip keeps it as it
    // is.
    EXPECT_TRUE(seen[0].contains("Rekord <b>Gam&lt;ma&gt;</b> nie został odnaleziony.<br>Może to być spowodowane "
                                 "aktualnym ustawieniem filtrów<br>Zmień ustawienia filtrów i ponów wyszukiwanie "
                                 "przyciskiem <b>SF</b> "))
        << seen[0].toStdString();
    EXPECT_TRUE(f.XiButton_SF->isEnabled());
    EXPECT_EQ(f.XiButton_SF->toolTip(), "Szukaj: Gam<ma>");
    // Alfa, the only name containing "al", is the current row.
    EXPECT_EQ(f.DSA->ID(1), 2);

    f.Edit_nazwa->clear();
    // Clearing the box re-queries with all rows, and SF then finds the remembered id.
    f.XiButton_SF->click();
    EXPECT_EQ(f.DSA->ID(1), 3);
}

// The bar-code opt-in's two choices: a missed find id offers SF1R (and
// enables it), and SF1R refuses adding and cloning but not editing.
TEST_F(Register, SF1ROptionsOfferItForAMissedFindIdAndRefuseAddingAndCloning)
{
    struct Case {
        const char* name;
        bool offer, refuse;
    };
    const Case cases[] = {{"neither", false, false}, {"offer", true, false}, {"refuse", false, true}};
    const QString offered = QStringLiteral("<br>Możesz też użyć przycisku SF1R w celu dokonania selekcji");
    const QString refused =
        QStringLiteral("Nie można dodawać i klonować rekordów w trybie pojedyńczego, wyselekcjonowanego rekordu (SF1R)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList seen;
        answerNextModal(message(&seen));
        // The bar-code options and the find id are set before build. "Al" hides row 3, so the find
        // misses.
        DirectRegister& f = openDirect([&c](DirectRegister& r) {
            r.Barcode.sf1rCondition = QStringLiteral("and R.id=:fid");
            r.Barcode.offerOnFindMiss = c.offer;
            r.Barcode.refuseAddInSF1R = c.refuse;
            r.ex_id_find = 3;
            r.ex_id_find_caption = QStringLiteral("G-3");
            r.Edit_nazwa->setText(QStringLiteral("Al"));
        });
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains("przyciskiem <b>SF</b> ")) << seen[0].toStdString();
        EXPECT_EQ(seen[0].contains(offered), c.offer) << seen[0].toStdString();
        // SF2, the SF1R button, is enabled by a missed find only when offering is on.
        EXPECT_EQ(f.XiButton_SF2->isEnabled(), c.offer);

        // Called directly, so SF1R starts even when its button is disabled, and it selects the
        // find id alone.
        f.XiButton_SF2Click();
        ASSERT_EQ(ids(f), QList<int>{3});
        // Every editor call returns the id it got, so the list stays on row 3.
        Script::editor = [](int, int id) { return id; };
        for (TXiButton* b : {f.XiButton_Add, f.XiButton_Clone, f.XiButton_edit}) {
            seen.clear();
            const int calls = Script::editorCalls;
            // Only adding and cloning are refused, and only with refuseAddInSF1R; editing always
            // reaches the editor.
            const bool refuses = c.refuse && b != f.XiButton_edit;
            if (refuses)
                answerNextModal(message(&seen));
            b->click();
            EXPECT_EQ(Script::editorCalls, calls + (refuses ? 0 : 1)) << b->objectName().toStdString();
            EXPECT_EQ(seen.size() == 1 && seen[0].contains(refused), refuses) << b->objectName().toStdString();
            EXPECT_EQ(ids(f), QList<int>{3});
        }
        f.close();
        direct.reset();
    }
}

TEST_F(Register, AnAddedRowOutsideTheFiltersIsToldAndSFFindsItACancelledEditorChangesNothing)
{
    RegistryRegister& f = openRegistry();
    // Every fixture name contains an "a", so all three rows stay and SF has nothing to search for.
    f.Edit_nazwa->setText(QStringLiteral("a"));
    EXPECT_FALSE(f.XiButton_SF->isEnabled());
    // The add editor writes row 10, whose name has no "a", and returns that id for the register to
    // look for.
    Script::editor = [this](int mode, int) {
        EXPECT_EQ(mode, 0);
        box->runOnMain({QStringLiteral("insert into rej (id, nazwa, kod) values (10, 'Zorro', 'Z-10')")});
        return 10;
    };
    QStringList seen;
    answerNextModal(message(&seen));
    f.XiButton_Add->click();
    ASSERT_EQ(seen.size(), 1);
    // The message box keeps both blanks visible as "&nbsp; ".
    EXPECT_TRUE(seen[0].contains("Dodany lub modyfikowany rekord&nbsp; nie został odnaleziony.<br>Może to być spowodowane "
                                 "aktualnym ustawieniem filtrów<br>Zmień ustawienia filtrów i ponów wyszukiwanie "
                                 "przyciskiem <b>SF</b> ")) << seen[0].toStdString();
    EXPECT_TRUE(f.XiButton_SF->isEnabled());
    // The missed id becomes the find id. With no caption, SF's tooltip shows the number.
    EXPECT_EQ(f.FindId(), 10);
    EXPECT_EQ(f.XiButton_SF->toolTip(), "Szukaj: 10");
    f.Edit_nazwa->clear();
    f.XiButton_SF->click();
    EXPECT_EQ(f.DSA->ID(1), 10);

    // Clone of the current row lands on the written row; a cancel re-queries nothing.
    Script::editor = [this](int mode, int id) {
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(id, 10);
        box->runOnMain({QStringLiteral("insert into rej (id, nazwa, kod) values (11, 'Zorro 2', 'Z-11')")});
        return 11;
    };
    f.XiButton_Clone->click();
    EXPECT_EQ(f.DSA->ID(1), 11);
    EXPECT_EQ(rows(f), 5);
    // Returning 0 counts as a cancel. Row 12 is in the database but no re-query runs, so the list
    // keeps five rows and row 11.
    Script::editor = [this](int, int) {
        box->runOnMain({QStringLiteral("insert into rej (id, nazwa) values (12, 'Nowy')")});
        return 0;
    };
    f.XiButton_edit->click();
    EXPECT_EQ(rows(f), 5);
    EXPECT_EQ(f.DSA->ID(1), 11);
}

TEST_F(Register, TheFirstRowAddedToAnEmptyListAndAnEditedFirstRowFillTheCardInBothVariants)
{
    for (bool registry : {true, false}) {
        SCOPED_TRACE(registry ? "registry" : "direct");
        // Both variants run in one loop, and the registry form stays open while the direct one
        // runs.
        TRegisterForm& f = registry ? static_cast<TRegisterForm&>(openRegistry()) : openDirect();
        auto* filter = f.findChild<QLineEdit*>(QStringLiteral("Edit_nazwa"));
        ASSERT_NE(filter, nullptr);
        const QString name = registry ? QStringLiteral("Zorro") : QStringLiteral("Yeti");
        // No fixture row has this name, so the list starts empty while the card stays shown.
        filter->setText(name);
        ASSERT_TRUE(f.DSA->NoRecord(1));
        ASSERT_FALSE(f.sgvg->isHidden());
        const int id = registry ? 10 : 20;
        Script::editor = [this, id, name](int, int) {
            box->runOnMain({QStringLiteral("insert into rej (id, nazwa, kod) values (%1, '%2', 'Z-%1')").arg(id).arg(name)});
            return id;
        };
        f.XiButton_Add->click();
        // The written row matches the filter and becomes current, and the card is filled from it.
        ASSERT_EQ(f.DSA->ID(1), id);
        ASSERT_GT(f.sgvg->rowCount(), 0);
        EXPECT_TRUE(f.sgvg->html(0, 1).contains(name)) << f.sgvg->html(0, 1).toStdString();
        Script::editor = [this, id, name](int, int) {
            box->runOnMain({QStringLiteral("update rej set nazwa = '%1 bis' where id = %2").arg(name).arg(id)});
            return id;
        };
        // After the edit the card shows the changed name, even though the row is the only one both
        // before and after.
        f.XiButton_edit->click();
        EXPECT_TRUE(f.sgvg->html(0, 1).contains(name + " bis")) << f.sgvg->html(0, 1).toStdString();
        filter->clear();
    }
}

// A row another user deleted while it was current: the editor's failed read
// counts as cancelled; the register re-queries once, on the row's neighbour,
// with no relocation message and no find id. Both editor roads.
TEST_F(Register, AnEditedRowThatCannotBeReadLeavesTheListWithoutARelocation)
{
    struct Case {
        const char* name;
        bool generated;
        QString message;   // the one message shown
    };
    const Case cases[] = {
        {"registersEditor", false, QString()},
        {"generatedEditor", true, QStringLiteral("Nie udało się odczytać rekordu")},
    };
    for (const Case& c : cases) {
        RegistryRegister& f = openRegistry();
        standOn(f, 3);
        // The neighbour is the row after row 3 in grid order, or the row before it if row 3 is
        // last. It is read before the delete.
        const int neighbour = [&] {
            tdb::DataSet& ds = *f.DSA->A[1].DS;
            const int row = ds.currentRow();
            return ds.field(row + 1 < ds.rowCount() ? row + 1 : row - 1, QStringLiteral("ID")).asInt();
        }();
        // Another session deletes row 3 while it is the current row in the grid.
        box->runOnMain({QStringLiteral("delete from rej where id = 3")});
        Script::generatedEditor = c.generated;
        // On the register's own road the editor returns kRowNotRead. On the generated road the
        // template's editor runs instead and shows the one message.
        Script::editor = [](int, int) { return TRegisterForm::kRowNotRead; };
        QStringList seen;
        if (c.generated)
            answerNextModal(message(&seen));
        f.XiButton_edit->click();
        EXPECT_EQ(pendingModalAnswers(), 0) << c.name;
        ASSERT_EQ(seen.size(), c.generated ? 1 : 0) << c.name;
        if (c.generated) {
            EXPECT_TRUE(seen[0].contains(c.message)) << seen[0].toStdString();
        }
        EXPECT_EQ(ids(f), QList<int>({1, 2})) << c.name;
        EXPECT_EQ(f.DSA->ID(1), neighbour) << c.name;
        EXPECT_FALSE(f.XiButton_SF->isEnabled()) << c.name;
        EXPECT_EQ(f.FindId(), 0) << c.name;
        // Row 3 is put back so the next case finds the same three rows.
        box->runOnMain({QStringLiteral("insert into rej values (3, 'Gamma', 'G-3', 0, 63, '2026-01-02 10:00:00')")});
        form.reset();
    }
}

// Events waiting when a query starts are handled without user input: a key
// the window system queued reaches its box after the query, not inside it.
TEST_F(Register, AKeyWaitingWhenAQueryStartsReachesItsBoxAfterTheQuery)
{
    RegistryRegister& f = openRegistry();
    QApplication::setActiveWindow(&f);
    f.Edit_nazwa->setFocus();
    QWindow* window = f.windowHandle();
    ASSERT_NE(window, nullptr);
    // A press and a release of M are queued asynchronously, so they wait in the window system's
    // queue until events are processed.
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, t, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    // The refresh's query does not deliver the waiting key: the box is still empty and all three
    // rows remain.
    f.XiButton_refresh->click();
    EXPECT_EQ(f.Edit_nazwa->text(), "");
    EXPECT_EQ(rows(f), 3);
    QApplication::processEvents();
    // The explicit event processing delivers the key, and the text change then re-queries down to
    // Gamma.
    EXPECT_EQ(f.Edit_nazwa->text(), "m");
    EXPECT_EQ(ids(f), QList<int>({3}));
}

// --- Markers ----------------------------------------------------------------------------------------------------

TEST_F(Register, MarkerDoubleClicksToggleTheRowAndXClearsHiddenRowsToo)
{
    RegistryRegister& f = openRegistry();
    f.resize(1010, 710);
    standOn(f, 1);
    const int line = f.DSA->A[1].DS->currentRow();
    // Double-clicking the M cell toggles row 1's marker in the database without opening the
    // editor. The same row stays current at the same position.
    doubleClickCell(f, "M");
    EXPECT_EQ(count(db, "select m from rej where id = 1"), 1);
    EXPECT_EQ(f.DSA->ID(1), 1);
    EXPECT_EQ(f.DSA->A[1].DS->currentRow(), line);
    EXPECT_EQ(Script::editorCalls, 0);

    // With MARK on the unmarked row leaves the list.
    f.CheckBox_Mark->setChecked(true);
    // Rows 1 and 2 are now marked.
    ASSERT_EQ(rows(f), 2);
    standOn(f, 1);
    // Unmarking row 1 while MARK is on re-queries it out of the list.
    doubleClickCell(f, "M");
    EXPECT_EQ(ids(f), QList<int>({2}));

    // A double click elsewhere edits.
    doubleClickCell(f, "nazwa");
    EXPECT_EQ(Script::editorCalls, 1);

    // X clears every marker, those the filters hide too.
    f.CheckBox_Mark->setChecked(false);
    // Every row gets marked, then the name filter and MARK hide all rows but Gamma before X is
    // pressed.
    box->runOnMain({QStringLiteral("update rej set m = 1")});
    f.Edit_nazwa->setText(QStringLiteral("Gamma"));
    f.CheckBox_Mark->setChecked(true);
    f.XiButton_MReset->click();
    EXPECT_EQ(count(db, "select count(*) from rej where m <> 0"), 0);
    // X also turns MARK off.
    EXPECT_FALSE(f.CheckBox_Mark->isChecked());
}

TEST_F(Register, ADoubleClickBeforeAnyCellClickDoesNothing)
{
    RegistryRegister& f = openRegistry();
    // Called directly, before any cell click. The fixture's one marked row stays the only one.
    f.XDBGrid1DblClick();
    EXPECT_EQ(Script::editorCalls, 0);
    EXPECT_EQ(count(db, "select count(*) from rej where m <> 0"), 1);
}

// --- Rights -----------------------------------------------------------------------------------------------------

TEST_F(Register, RightsHideTabsAndTheHandlersRefuseWhenCalledDirectly)
{
    struct Case {
        const char* name;
        bool edit, noPrint;
        bool editTab, addm, reportsTab;
    };
    // Without the edit right the edit tab and ADDM are hidden; with right 2 set, the reports tab
    // is hidden.
    const Case cases[] = {
        {"all", true, false, true, true, true},
        {"noEdit", false, false, false, false, true},
        {"noPrint", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        setRights(c.edit, c.noPrint);
        Script::reset();
        RegistryRegister& f = openRegistry();
        EXPECT_EQ(f.AdvPageControl1->isTabVisible(1), c.editTab) << c.name;
        EXPECT_EQ(f.XiButton_ADDM->isVisible(), c.addm) << c.name;
        EXPECT_EQ(f.AdvPageControl1->isTabVisible(2), c.reportsTab) << c.name;
        if (!c.edit) {
            standOn(f, 1);
            // The handlers are called directly, past the hidden tab, so each one must check the
            // right itself.
            f.XiButton_AddClick(f.XiButton_Add);
            f.XiButton_AddClick(f.XiButton_edit);
            f.XiButton_AddClick(f.XiButton_Clone);
            doubleClickCell(f, "nazwa");
            EXPECT_EQ(Script::editorCalls, 0) << c.name;
            f.XiButton_deleteClick();   // no question appears
            EXPECT_EQ(count(db, "select count(*) from rej"), 3) << c.name;
        }
        form.reset();
    }
}

// --- Errors -----------------------------------------------------------------------------------------------------

TEST_F(Register, AFailingQueryIsToldOnceAndTheGridKeepsItsRows)
{
    RegistryRegister& f = openRegistry();
    standOn(f, 3);
    Script::badFilter = true;
    QStringList seen;
    answerNextModal(message(&seen));
    // The query fails at the server. One message appears, and the grid keeps the rows and current
    // row it had before.
    f.XiButton_refresh->click();
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(rows(f), 3);
    EXPECT_EQ(f.DSA->ID(1), 3);
    Script::badFilter = false;
    // With the bad filter removed, the same refresh works again.
    f.XiButton_refresh->click();
    EXPECT_EQ(rows(f), 3);
}

// With the server gone, one refresh tells the lost connection once: the lower
// tabs' loaders are not called after the list query told it; once the
// connection is back they load again.
TEST_F(Register, ALostConnectionIsToldOncePerRefresh)
{
    // Each lower tab is current in turn: the index tab, the list tab and the pane.
    for (int tab : {0, 1, 2}) {
        SCOPED_TRACE(tab);
        RegistryRegister& f = openRegistry();
        f.AdvPageControl2->setCurrentIndex(tab);
        // Three ticks let the first lower-tab load run before counting starts.
        tick(f, 3);
        Script::listLoads = 0;
        Script::lostDatabase = &db;
        for (int refresh = 0; refresh < 2; ++refresh) {
            QStringList seen;
            // Three answers are queued so that up to three messages would be recorded. Exactly one
            // is used, leaving two pending.
            answerNextModal(message(&seen));
            answerNextModal(message(&seen));
            answerNextModal(message(&seen));
            f.XiButton_refresh->click();
            // A row move and four ticks, more than the debounce needs, give the current lower tab
            // its chance to load.
            f.DSA->DSNawigate(1, 3);
            tick(f, 4);
            EXPECT_EQ(seen.size(), 1) << seen.join(" | ").toStdString();
            EXPECT_EQ(pendingModalAnswers(), 2);
            clearModalAnswers();
            ASSERT_FALSE(seen.isEmpty());
            EXPECT_TRUE(seen[0].contains(TLN_Dialog::kConnectionLost)) << seen[0].toStdString();
        }
        // The list tab loader never ran while the connection was lost.
        EXPECT_EQ(Script::listLoads, 0);
        Script::lostDatabase = nullptr;
        db.reconnect();
        f.XiButton_refresh->click();
        f.DSA->DSNawigate(1, 3);
        tick(f, 4);
        // After reconnecting, only the list tab, index 1, runs this loader.
        EXPECT_EQ(Script::listLoads, tab == 1 ? 1 : 0);
        EXPECT_EQ(rows(f), 3);
        form.reset();
    }
}

// A register whose SELECT has no id column: every locate fails.
class NoIdRegister : public TestRegister {
public:
    NoIdRegister() : TestRegister(nullptr, Variant::Direct)
    {
        // The select has no ID column, so LocateId can never find a row.
        SelectLines = {QStringLiteral("select R.nazwa, R.kod, R.m, R.tchange, R.kat as kategoria from rej R")};
    }
};

TEST_F(Register, AFailingLocateIsToldOnceAndARefusedDeleteRelocatesNothing)
{
    {
        NoIdRegister f;
        // The find id is set before build, and the answer is queued before show, because the
        // failed locate is told when the form is shown, once.
        f.ex_id_find = 2;
        f.BuildForm();
        QStringList seen;
        answerNextModal(message(&seen));
        f.show();
        EXPECT_EQ(seen.size(), 1);
        EXPECT_EQ(rows(f), 3);
    }
    RegistryRegister& f = openRegistry();
    // delete_zly raises an exception, so the confirmed delete fails.
    f.DeleteProcedure = QStringLiteral("delete_zly");
    standOn(f, 3);
    QStringList seen;
    // Yes answers the confirmation, then OK closes the error message.
    answerNextModal(clickButton(QStringLiteral("Tak")));
    answerNextModal(message(&seen));
    f.XiButton_delete->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("Nie udało się usunąć rekordu"));
    // The failed delete leaves row 3 current and every row in place.
    EXPECT_EQ(f.DSA->ID(1), 3);
    EXPECT_EQ(rows(f), 3);

    // A delete that works lands on the remembered neighbour.
    f.DeleteProcedure = QStringLiteral("delete_rej");
    answerNextModal(clickButton(QStringLiteral("Tak")));
    f.XiButton_delete->click();
    EXPECT_EQ(rows(f), 2);
    EXPECT_EQ(count(db, "select count(*) from rej where id = 3"), 0);
}

// --- Debounced lower tabs and panes --------------------------------------------------------------------------------

TEST_F(Register, ABurstOfRowChangesLoadsTheLowerTabOnceOnTickDelayPlusOne)
{
    RegistryRegister& f = openRegistry();
    ASSERT_EQ(f.AdvPageControl2->count(), 3);   // the pane without a form class has no tab
    EXPECT_EQ(f.AdvPageControl2->tabText(0), "Indeks");
    EXPECT_EQ(f.AdvPageControl2->tabText(1), "Lista");
    EXPECT_EQ(f.AdvPageControl2->tabText(2), "Szczegóły");
    // Tab 1 is the list tab. Three ticks let its first load happen before counting starts.
    f.AdvPageControl2->setCurrentIndex(1);
    tick(f, 3);
    Script::listLoads = 0;
    // Fifty row changes, alternating between two moves, restart the debounce each time.
    for (int i = 0; i < 50; ++i)
        f.DSA->DSNawigate(1, i % 2 ? 2 : 3);
    // Two ticks after the last change, nothing has loaded yet.
    tick(f, 2);
    EXPECT_EQ(Script::listLoads, 0);
    // The third tick, the delay of 2 plus one, loads the tab once for the whole burst.
    tick(f, 1);
    EXPECT_EQ(Script::listLoads, 1);
    // Further ticks do not load again.
    tick(f, 5);
    EXPECT_EQ(Script::listLoads, 1);

    // Once closing has begun the tabs stay as they are.
    f.is_closed = true;
    f.zakladki();
    EXPECT_EQ(Script::listLoads, 1);
}

TEST_F(Register, PanesGetCommandTenWithTheRowAndTheIndexTabItsPhrases)
{
    RegistryRegister& f = openRegistry();
    // The form built in the pane's slot is the TestPane that is docked into the register.
    auto* pane = dynamic_cast<TestPane*>(LorkanPlus->WF->L[kPaneSlot].aF.data());
    ASSERT_NE(pane, nullptr);
    standOn(f, 2);
    f.AdvPageControl2->setCurrentIndex(2);
    tick(f, 3);
    // Row 2's id reaches the pane, which shows that row's two details, 102 and 103.
    EXPECT_EQ(pane->detail_id, 2);
    EXPECT_EQ(pane->DSA->A[1].DS->rowCount(), 2);
    // The generated editor adds a detail of the master the pane shows and lands on it.
    answerNextModal([](QWidget* w) {
        auto* e = dynamic_cast<TDO_EDIT*>(w);
        ASSERT_NE(e, nullptr);
        e->tme[0]->edit()->setText(QStringLiteral("Detal dwa C"));
        e->XiButton1->click();
    });
    pane->XiButton_Add->click();
    EXPECT_EQ(pane->DSA->A[1].DS->rowCount(), 3);
    EXPECT_EQ(pane->DSA->FBN(1, "nazwa"), "Detal dwa C");
    // The new detail received master id 2 through DIDField.
    EXPECT_EQ(count(db, "select count(*) from rej_det where idr = 2 and nazwa = 'Detal dwa C'"), 1);
    // Command 10 sent to the pane's slot with row 1 makes the pane show row 1's single detail, and
    // the send returns 0.
    EXPECT_EQ(LorkanPlus->WF->FMES_Send_Get_nr(kPaneSlot, 10, 1), 0);
    EXPECT_EQ(pane->DSA->A[1].DS->rowCount(), 1);
    EXPECT_EQ(pane->DSA->FBN(1, "nazwa"), "Detal jeden");
    EXPECT_EQ(pane->CommandGetSet(7, 3), 0);

    standOn(f, 3);
    f.AdvPageControl2->setCurrentIndex(0);
    tick(f, 3);
    // With row 3 current, the index tab shows one phrase, Zeta, under the single heading "Pozycja
    // indeksu".
    ASSERT_EQ(f.XDBGrid_indeks->model()->columnCount(), 1);
    EXPECT_EQ(f.XDBGrid_indeks->model()->headerData(0, Qt::Horizontal).toString(), "Pozycja indeksu");
    ASSERT_EQ(f.DSA->A[2].DS->rowCount(), 1);
    EXPECT_EQ(f.DSA->FBN(2, "fraza"), "Zeta");
    // "Jako filtr" sets the index filter from the selected phrase.
    f.XiButton8->click();
    EXPECT_EQ(f.MultiFiltr2->idd, 61);
    // Filtering by Zeta leaves rows 1 and 3.
    EXPECT_EQ(ids(f).size(), 2);

    // Destroying the register undocks the pane from its slot.
    form.reset();
    EXPECT_FALSE(LorkanPlus->WF->L[kPaneSlot].is_docked);
}

TEST_F(Register, ClosingHidesTheWindowBeforeItsPanesLeaveIt)
{
    RegistryRegister& f = openRegistry();
    QPointer<QWidget> pane = LorkanPlus->WF->L[kPaneSlot].aF.data();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(LorkanPlus->WF->L[kPaneSlot].is_docked);
    ASSERT_TRUE(f.isVisible());
    // Whether the register was on screen when the pane was closed out of it.
    struct Watch : QObject {
        QWidget* reg = nullptr;
        QList<bool> shown;
        // At each Close event the pane receives, records whether the register was still visible.
        // The filter never consumes the event.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close)
                shown << reg->isVisible();
            return false;
        }
    } watch;
    watch.reg = &f;
    pane->installEventFilter(&watch);
    f.close();
    // The close may have deleted the pane, in which case the QPointer is null.
    if (pane)
        pane->removeEventFilter(&watch);
    EXPECT_FALSE(LorkanPlus->WF->L[kPaneSlot].is_docked);
    ASSERT_FALSE(watch.shown.isEmpty());
    // Every Close reached the pane after the register had already been hidden.
    EXPECT_EQ(watch.shown, QList<bool>(watch.shown.size(), false));
}

// --- Selection --------------------------------------------------------------------------------------------------

// Runs work on the register once its first activation has ended.
ModalAnswer whenActivated(std::function<void(TRegisterForm&)> work)
{
    // The answer receives the form when it is shown modally. The work must wait until the first
    // activation has finished, so the function re-posts itself through a zero-delay timer until
    // Activated() is true.
    return [work](QWidget* w) {
        auto* f = dynamic_cast<TRegisterForm*>(w);
        ASSERT_NE(f, nullptr);
        // The function is held in a shared pointer that it captures itself, so every re-post calls
        // the same function again.
        auto go = std::make_shared<std::function<void()>>();
        *go = [f, work, go] {
            if (!f->Activated()) {
                QTimer::singleShot(0, f, *go);
                return;
            }
            work(*f);
            // The work may already have closed the form, as OK, Cancel and a double click in
            // selection mode all do.
            if (f->isVisible())
                f->close();
        };
        (*go)();
    };
}

TEST_F(Register, SelectionReturnsTheRowThroughTheSlotOrThePublicFields)
{
    TLN_WF& wf = *LorkanPlus->WF;
    struct Case {
        const char* name;
        int standOn;
        std::function<void(TRegisterForm&)> act;
        int id;
    };
    // OK on row 3 returns 3, Cancel returns 0, and a double click on row 1 selects it.
    const Case cases[] = {
        {"ok", 3, [](TRegisterForm& f) { f.XiButton_yes->click(); }, 3},
        {"cancel", 3, [](TRegisterForm& f) { f.XiButton_no->click(); }, 0},
        {"doubleClick", 1, [](TRegisterForm& f) { doubleClickCell(f, "kod"); }, 1},
    };
    for (const Case& c : cases) {
        answerNextModal(whenActivated([&c](TRegisterForm& f) {
            EXPECT_TRUE(f.Panel_YesNo->isVisible()) << c.name;
            EXPECT_EQ(f.Label_mode_select->text(), "Wybierz wiersz") << c.name;
            f.DSA->LocateId(1, c.standOn);
            c.act(f);
        }));
        // The slot's modal selection returns the chosen id, and the slot's OutText holds the row's
        // name.
        EXPECT_EQ(wf.WShowModalWithSelect(kRegistrySlot, 0, QStringLiteral("Wybierz wiersz"), 0, 0), c.id) << c.name;
        if (c.id == 3) {
            EXPECT_EQ(wf.L[kRegistrySlot].OutText, "Gamma");
        }

        DirectRegister d;
        // Without a slot, selection mode is set through public fields before build.
        d.mode_select = true;
        d.mode_select_caption = QStringLiteral("Wybierz wiersz");
        d.BuildForm();
        answerNextModal(whenActivated([&c](TRegisterForm& f) {
            EXPECT_TRUE(f.Panel_YesNo->isVisible()) << c.name;
            f.DSA->LocateId(1, c.standOn);
            c.act(f);
        }));
        d.exec();
        // Tag becomes 10 when a row was chosen and 0 on cancel, and id_out and name_out carry the
        // chosen row.
        EXPECT_EQ(d.Tag, c.id ? 10 : 0) << c.name;
        EXPECT_EQ(d.id_out, c.id) << c.name;
        EXPECT_EQ(d.name_out, c.id == 3 ? "Gamma" : c.id == 1 ? "Beta" : "") << c.name;
    }
    // The double click in selection mode chose the row and never opened the editor.
    EXPECT_EQ(Script::editorCalls, 0);
}

// --- Close and reopen ---------------------------------------------------------------------------------------------

TEST_F(Register, CloseAndReopenRestoreTabsCardPanelOrderAndPosition)
{
    {
        RegistryRegister& f = openRegistry();
        // Without a saved position the window opens at its slot's default size.
        EXPECT_EQ(f.size(), QSize(1010, 710));
        // The position, lower tab, hidden card, splitter and order are all changed here, and then
        // written by the close.
        f.setGeometry(60, 50, 900, 640);
        f.AdvPageControl2->setCurrentIndex(1);
        f.XiButton_vgClick();
        ASSERT_TRUE(f.sgvg->isHidden());
        f.AdvSplitter_PanelDown->setSizes({300, 180});
        f.XDBGrid1->setOrderFields(QStringLiteral("kod DESC"));
        f.close();
        form.reset();
    }
    reloadIni();
    const QString s = QString::number(kRegistryKey);
    EXPECT_EQ(ini().readInteger(s, "pc2", -1), 1);
    EXPECT_FALSE(ini().readBool(s, "sgvgvis", true));
    // The card splitter value, and the lower panel height of 180 set above.
    EXPECT_EQ(ini().readInteger(s, "sgvgspl", 0), 276);
    EXPECT_EQ(ini().readInteger(s, "pdh", 0), 180);
    EXPECT_EQ(ini().readString(s, "order"), "kod DESC");
    EXPECT_FALSE(ini().readString(s, "FormSize").isEmpty());

    RegistryRegister& f = openRegistry();
    EXPECT_EQ(f.AdvPageControl2->currentIndex(), 1);
    EXPECT_TRUE(f.sgvg->isHidden());
    EXPECT_EQ(f.XiButton_vg->toolTip(), "Pokaż pionową listę");
    EXPECT_EQ(f.XDBGrid1->orderFields(), "kod DESC");
    // kod descending gives G-3, B-1, A-2, which are rows 3, 1, 2.
    EXPECT_EQ(ids(f), QList<int>({3, 1, 2}));
    EXPECT_EQ(f.size(), QSize(900, 640));

    // Showing the card again fills it at once; database text shows literally.
    box->runOnMain({QStringLiteral("update rej set nazwa = 'A<b>c' where id = 3")});
    f.XiButton_refresh->click();
    standOn(f, 3);
    f.XiButton_vgClick();
    EXPECT_EQ(f.XiButton_vg->toolTip(), "Ukryj pionową listę");
    ASSERT_GE(f.sgvg->rowCount(), 1);
    EXPECT_TRUE(f.sgvg->html(0, 1).contains("A&lt;b&gt;c")) << f.sgvg->html(0, 1).toStdString();

    // A saved lower tab that no longer exists falls back to the first.
    f.close();
    form.reset();
    // Written after the close so the next open reads 7, while only three lower tabs exist.
    ini().writeInteger(s, "pc2", 7);
    EXPECT_EQ(openRegistry().AdvPageControl2->currentIndex(), 0);
}

TEST_F(Register, DirectVariantKeepsItsKeyLayoutAndRefreshColours)
{
    // Manual refresh and maximised windows come from the client settings, which SetUp resets for
    // each test.
    LorkanPlus->CFG->CS.manual_refresh = true;
    LorkanPlus->CFG->CS.max_window = true;
    DirectRegister& d = openDirect([](DirectRegister& r) { r.ex_id_find = 2; r.ex_id_find_caption = "Alfa"; });
    EXPECT_EQ(d.inikey, "120");
    EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
    // With the guide option off, XiButton2 is hidden.
    EXPECT_FALSE(d.XiButton2->isVisible());
    // The find id 2 set before build is the current row after opening.
    EXPECT_EQ(d.DSA->ID(1), 2);
    EXPECT_EQ(d.XiButton_SF->toolTip(), "Szukaj: Alfa");
    // With manual refresh a changed filter only paints the button.
    d.Edit_nazwa->setText(QStringLiteral("Gamma"));
    EXPECT_EQ(rows(d), 3);
    // With manual refresh the text change runs no query, and the refresh button is painted in
    // csNeoRose.
    EXPECT_EQ(d.XiButton_refresh->ColorScheme(), csNeoRose);
    d.XiButton_refresh->click();
    EXPECT_EQ(rows(d), 1);
    // The refresh runs the query with the filter applied and paints the button csNeoGrass.
    EXPECT_EQ(d.XiButton_refresh->ColorScheme(), csNeoGrass);
    d.close();
    reloadIni();
    // Closing writes the grid's column settings to a section named after inikey with _XDBGrid1
    // appended.
    EXPECT_FALSE(ini().readString("120_XDBGrid1", "nazwa").isEmpty());
}

// --- Find box -------------------------------------------------------------------------------------------

// The registry register whose name and code are find columns.
class FindRegistry : public RegistryRegister {
public:
    explicit FindRegistry(QWidget* parent) : RegistryRegister(parent) {}
    // Turning on PESet's second flag for nazwa and kod makes them find columns.
    void DeclareColumns(TVarlenDataObject& d) override
    {
        RegistryRegister::DeclareColumns(d);
        d.PESet(2, true, true, true, 150, 0);
        d.PESet(3, true, true, true, 80, 0);
    }
};

// Answers the find box: checks its key, columns and dictionary, finds phrase
// as a whole value in column 0 and closes.
ModalAnswer findIn(int key, const QStringList& columns, int sl, const QString& phrase, bool* shown)
{
    // The box must carry the window's key, the dictionary number and the column captions in order.
    // It then searches column 0 using the first option, whole-value search, and closes.
    return [=](QWidget* w) {
        auto* b = qobject_cast<TLN_Filtry_Findbox1*>(w);
        ASSERT_NE(b, nullptr) << w->metaObject()->className();
        *shown = true;
        EXPECT_EQ(b->idx, key);
        EXPECT_EQ(b->sl, sl);
        QStringList names;
        for (int i = 0; i < b->ComboBox_kolumna->count(); ++i)
            names << b->ComboBox_kolumna->itemText(i);
        EXPECT_EQ(names, columns);
        b->ComboBox_kolumna->setCurrentIndex(0);
        b->RadioButton_ow[0]->setChecked(true);
        b->Edit_fraza->setText(phrase);
        b->XiButton_next->click();
        EXPECT_EQ(b->look(), TLN_Filtry_Findbox1::Found);
        b->XiButton_close->click();
    };
}

// The value of column of the last row and its id; the cursor back on the first row.
int lastRow(TRegisterForm& f, const char* column, QString* value)
{
    // The value is read on the last row and the cursor is moved back to the first, so a successful
    // find has to move it.
    tdb::DataSet& ds = *f.DSA->A[1].DS;
    ds.last();
    *value = ds.field(ds.currentRow(), QString::fromLatin1(column)).asString();
    const int id = ds.field(ds.currentRow(), QStringLiteral("ID")).asInt();
    ds.first();
    return id;
}

TEST_F(Register, SearchOpensTheFindBoxWithTheWindowKeyInBothVariantsOnlyWithFindColumns)
{
    // Without find columns the button stays off and the handler opens nothing.
    RegistryRegister& plain = openRegistry();
    EXPECT_FALSE(plain.XiButton_find->isEnabled());
    // Called directly, the handler opens nothing either.
    plain.XiButton_findClick();
    EXPECT_EQ(pendingModalAnswers(), 0);
    plain.close();

    form = std::make_unique<FindRegistry>(nullptr);
    form->Tag = kRegistrySlot;
    form->BuildForm();
    form->show();
    form->Timer1->stop();
    ASSERT_TRUE(form->XiButton_find->isEnabled());
    bool shown = false;
    QString target;
    int targetId = lastRow(*form, "nazwa", &target);
    // The registry's find columns are listed in column order, with dictionary 0 and the form's
    // window key.
    answerNextModal(findIn(form->WindowKey(), {"Nazwa", "Kod"}, 0, target, &shown));
    form->XiButton_find->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(form->DSA->ID(1), targetId);
    form->close();

    DirectRegister& d = openDirect([](DirectRegister& r) {
        // FindList sets the direct variant's find columns and their order, and FindSl sets the
        // dictionary number.
        r.FindList = {{QStringLiteral("Kod"), QStringLiteral("kod")}, {QStringLiteral("Nazwa"), QStringLiteral("nazwa")}};
        r.FindSl = 1;
    });
    ASSERT_TRUE(d.XiButton_find->isEnabled());
    shown = false;
    targetId = lastRow(d, "kod", &target);
    answerNextModal(findIn(kDirectKey, {"Kod", "Nazwa"}, 1, target, &shown));
    d.XiButton_find->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(d.DSA->ID(1), targetId);
    d.close();
    // A direct register without a FindList has no find column.
    EXPECT_TRUE(openDirect().XiButton_find->isEnabled() == false);
}

} // namespace

// --- List printout and export -----------------------------------------------------------------------------------

TEST_F(Register, ListPrintoutShowsHeadingDateFooterAndThePrintedColumns)
{
    // The footer source is shared, so it is reset at the end of the test.
    FR_Tool()->FooterSource = [] { return QStringLiteral("Stopka zakładu"); };
    RegistryRegister& f = openRegistry();
    QStringList columns;
    // The column titles that the printout must contain.
    for (const TVDOPrintColumn& c : f.WDO->PreparePrint())
        columns << c.fname;
    ASSERT_FALSE(columns.isEmpty());
    QStringList texts;
    int pages = 0, tableRows = 0;
    bool printShown = false;
    answerNextModal([&](QWidget* w) {
        auto* p = qobject_cast<report::PreviewWindow*>(w);
        ASSERT_NE(p, nullptr);
        // The print button is shown because the user does not have the refusing right.
        printShown = !p->printButton->isHidden();
        const report::PreparedReport& r = p->preview()->prepared();
        pages = int(r.pages.size());
        tableRows = int(r.rows.size());
        for (const report::DrawnItem& it : r.pages.first().items)
            texts << it.text;
        p->reject();
    });
    f.XiButton_printClick();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(tableRows, 3);
    EXPECT_TRUE(printShown);
    EXPECT_TRUE(texts.contains(QStringLiteral("Rejestr próbny")));
    // The print time appears exactly once, as yyyy-MM-dd hh:mm.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ');
    EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^") + today + QStringLiteral("\\d\\d:\\d\\d$"))).size(), 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Stopka zakładu")));
    // The page counter of a single page.
    EXPECT_TRUE(texts.contains(QStringLiteral("1 z 1")));
    for (const QString& c : columns)
        EXPECT_TRUE(texts.contains(c)) << c.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Gamma")));
    // A heading of its own wins over the list name.
    f.PrintHeading = QStringLiteral("Maszyny");
    answerNextModal([&](QWidget* w) {
        texts.clear();
        for (const report::DrawnItem& it : qobject_cast<report::PreviewWindow*>(w)->preview()->prepared().pages[0].items)
            texts << it.text;
        w->close();
    });
    f.XiButton_printClick();
    EXPECT_TRUE(texts.contains(QStringLiteral("Maszyny")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Rejestr próbny")));
    FR_Tool()->FooterSource = {};
}

TEST_F(Register, ExportOpensTheDialogWithTheListNameKeyAndRows)
{
    RegistryRegister& f = openRegistry();
    QString caption;
    int gridRows = -1;
    answerNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TDS_Export_form*>(w);
        ASSERT_NE(d, nullptr);
        caption = d->windowTitle();
        gridRows = d->sg1->model()->rowCount();
        d->reject();
    });
    f.XiButton_exportClick();
    EXPECT_EQ(caption, QStringLiteral("Rejestr próbny"));
    // One header row plus the three data rows.
    EXPECT_EQ(gridRows, 1 + 3);
    // The export settings shared through WF carry the window key, the register's own dataset and
    // its field count.
    const TDS_Export_set& dse = LorkanPlus->WF->DSE;
    EXPECT_EQ(dse.w_nr, kRegistryKey);
    EXPECT_EQ(dse.DS, f.DSA->A[1].DS.get());
    EXPECT_GT(dse.c_fields, 0);
    // Scroll events on the list's dataset are on again after the dialog.
    EXPECT_TRUE(f.DSA->A[1].DS->scrollEvents());
}

TEST_F(Register, PrintAndExportAreRefusedWithoutTheRightWhenCalledDirectly)
{
    // With right 2 set, printing and export are refused.
    setRights(true, true);
    RegistryRegister& f = openRegistry();
    bool opened = false;
    // This answer would close any dialog, but it is never used. It is cleared so that TearDown
    // finds nothing pending.
    answerNextModal([&](QWidget* w) {
        opened = true;
        w->close();
    });
    f.XiButton_printClick();
    f.XiButton_exportClick();
    EXPECT_FALSE(opened);
    clearModalAnswers();
}
