// The disk-resources register TZASOBY, its edit dialog and the mould pane
// TZASOBY_D on fresh embedded databases with the program's data module and a
// base folder of their own, offscreen: paths and icons, the query, rights,
// the mould links, opening and copying files, the procedures.
#include "app/parts/czesci.h"
#include "app/parts/czesci_edit.h"
#include "app/parts/parts.h"
#include "app/parts/zasoby.h"
#include "app/parts/zasoby_d.h"
#include "app/parts/zasoby_edit.h"
#include "app/parts/zasoby_paths.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/officestatusbar.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/mould_register.h"
#include "support/program_sandbox.h"
#include "support/register_grid.h"
#include "support/register_open.h"
#include "support/stand_in_mould_fixture.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

// Message boxes are recorded after conversion, so expected texts are written in the program's
// markup and passed through the same richtext::toQt conversion before comparing.
QString shown(const QString& markup) { return richtext::toQt(markup); }

// Takes the file URLs handed to the desktop.
class FileCatcher : public QObject {
    Q_OBJECT
public:
    // Registering this object for the file scheme makes QDesktopServices::openUrl call take
    // instead of launching anything. A second catcher would replace the first, and destroying
    // either one removes the file handler entirely.
    FileCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "take"); }
    ~FileCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    // Qt finds this slot by the name "take" given in the constructor, so renaming it breaks the
    // catch.
    void take(const QUrl& url) { urls.append(url); }
};

// Builds an answer for the next modal window. That window must be a QFileDialog, or the test fails
// and reports the widget's class. The answer selects the given path and accepts the dialog.
ModalAnswer chooseFile(const QString& path)
{
    return [path](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dlg) << w->metaObject()->className();
        dlg->selectFile(path);
        static_cast<QDialog*>(dlg)->accept();
    };
}

// Creates any missing parent folders first, then writes the bytes, truncating a file that already
// exists.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Returns "<missing>" when the file cannot be opened, so a missing file never equals expected
// content, even empty content.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// --- Paths -------------------------------------------------------------------------------------------------

TEST(ResourcePaths, IconsByExtension)
{
    // Icons follow the last extension, in any letter case. "kat.pdf/plik" gives 0 because its last
    // segment has no extension. "a.xlsx" gives 0 while "b.xls" gives 3, so the extension must
    // match exactly and not just by prefix.
    const struct {
        const char* name;
        int icon;
    } cases[] = {{"Rys.PdF", 2}, {"a/b.xls", 3}, {"x.docx", 4}, {"x.DOC", 4}, {"arch.7ZIP", 5}, {"a.rar", 5},
                 {"foto.Jpeg", 6}, {"plik", 0}, {"kat.pdf/plik", 0}, {"a.xlsx", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(resources::iconIndex(QString::fromUtf8(c.name)), c.icon) << c.name;
}

TEST(ResourcePaths, RelativeFullAndFileNames)
{
    // The base folder may end with a slash or not. A chosen file outside the base yields a ".."
    // path, and an empty base leaves the chosen path absolute.
    const struct {
        const char* zpath;
        const char* chosen;
        const char* relative;
    } rel[] = {{"/srv/zasoby/", "/srv/zasoby/Sub/Rys.PDF", "Sub/Rys.PDF"},
               {"/srv/zasoby", "/srv/zasoby/a.pdf", "a.pdf"},
               {"/srv/zasoby/", "/srv/x", "../x"},
               {"", "/srv/x/a.pdf", "/srv/x/a.pdf"}};
    for (const auto& c : rel)
        EXPECT_EQ(resources::relativePath(QString::fromUtf8(c.zpath), QString::fromUtf8(c.chosen)),
                  QString::fromUtf8(c.relative))
            << c.chosen;

    // Backslashes become slashes, and base and path are joined with exactly one delimiter. For
    // example, "\\\\serwer\\zasoby\\" plus "b.pdf" gives "//serwer/zasoby/b.pdf". An empty base
    // returns the path unchanged.
    const struct {
        const char* zpath;
        const char* path;
        const char* full;
    } full[] = {{"/srv/zasoby", "a\\b.pdf", "/srv/zasoby/a/b.pdf"},
                {"\\\\serwer\\zasoby\\", "b.pdf", "//serwer/zasoby/b.pdf"},
                {"/srv/zasoby/", "b.pdf", "/srv/zasoby/b.pdf"},
                {"", "/abs/b.pdf", "/abs/b.pdf"}};
    for (const auto& c : full)
        EXPECT_EQ(resources::fullPath(QString::fromUtf8(c.zpath), QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.full))
            << c.path;
    // Drops the last segment and its delimiter.
    EXPECT_EQ(resources::folderPart(QStringLiteral("/srv/zasoby/a/b.pdf")), QStringLiteral("/srv/zasoby/a"));

    // Takes the text after the last slash or backslash without normalising it. A trailing
    // delimiter yields "", ".." stays "..", and "x/../y.txt" yields "y.txt".
    const struct {
        const char* path;
        const char* name;
    } names[] = {{"a\\b.pdf", "b.pdf"}, {"a/", ""}, {"..", ".."}, {"", ""}, {"x/../y.txt", "y.txt"}};
    for (const auto& c : names)
        EXPECT_EQ(resources::fileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    // Digits are grouped in threes with spaces. 5000000000 needs more than 32 bits, so the
    // grouping must work on 64-bit values.
    EXPECT_EQ(TZASOBY::GroupedDigits(0), QStringLiteral("0"));
    EXPECT_EQ(TZASOBY::GroupedDigits(1234567), QStringLiteral("1 234 567"));
    EXPECT_EQ(TZASOBY::GroupedDigits(5000000000LL), QStringLiteral("5 000 000 000"));
}

// --- The register ------------------------------------------------------------------------------------------

class Zasoby : public StandInMouldTest {
protected:
    // The parts module is registered once for the suite, before any test reaches the register
    // through TD_FO.
    static void SetUpTestSuite() { TD_FO->RegisterModules({PartsModule}); }

    // Three resources: a drawing in a subfolder, a folder-opening one with
    // markup in its remarks (marked), and one whose file is gone.
    QList<QStringList> Fixture() const override
    {
        // Resource 1 has a file and index 401. Resource 2 opens its folder, is marked, and has
        // markup in its name and remarks. Resource 3's file is never written. Resources 1 and 2
        // link to mould 1 and resource 3 to mould 2. After the sequence restart, the edit test
        // expects its new row to get id 101.
        return {{
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (401, 15, 'Rysunki')"),
            QStringLiteral("insert into zasoby (id, nazwa, uwagi, path, ico, ofolder, m) "
                           "values (1, 'Rysunek', 'wersja 2', 'Sub/Rys.PDF', 2, 0, 0)"),
            QStringLiteral("insert into zasoby (id, nazwa, uwagi, path, ico, ofolder, m) "
                           "values (2, 'Katalog <A>', '<b>x', 'Film/f.mp4', 0, 1, 1)"),
            QStringLiteral("insert into zasoby (id, nazwa, uwagi, path, ico, ofolder, m) "
                           "values (3, 'Brak', '', 'nie_ma.pdf', 2, 0, 0)"),
            QStringLiteral("insert into zasoby_l (idz, ids) values (1, 401)"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (1, 'Kubek', 'K-1')"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (2, 'Pokrywa', 'P-2')"),
            QStringLiteral("insert into zasoby_lf (idz, idf) values (1, 1)"),
            QStringLiteral("insert into zasoby_lf (idz, idf) values (2, 1)"),
            QStringLiteral("insert into zasoby_lf (idz, idf) values (3, 2)"),
            QStringLiteral("alter sequence GEN_ZASOBY_ID restart with 100"),
        }};
    }
    // Only the files of resources 1 and 2 are written, so resource 3 stays missing on disk. The
    // base folder is stored with a trailing slash, and the ini section is emptied so every test
    // starts from the same stored settings.
    void SetUp() override
    {
        StandInMouldTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(base.isValid());
        ASSERT_TRUE(target.isValid());
        put(base.filePath(QStringLiteral("Sub/Rys.PDF")), "drawing");
        put(base.filePath(QStringLiteral("Film/f.mp4")), "film");
        td_set.zpath = base.path() + u'/';
        LorkanPlus->CFG->A.AppLIniFile->eraseSection(QStringLiteral("170"));
    }
    // td_set is global and outlives the fixture, so the base folder is cleared before the
    // temporary folders disappear.
    void TearDown() override
    {
        td_set.zpath.clear();
        StandInMouldTest::TearDown();
    }

    // Opens the register through ZasobyView(); work runs once its loop runs.
    static void open(const std::function<void(TZASOBY&)>& work)
    {
        // The register is opened through the shell, as the program does, and work runs inside its
        // modal loop. The text is the failure reported when the window that opens is some other
        // class.
        openRegisterModal<TZASOBY>("not the resources register", [&] { TD_FO->ZasobyView(); }, work);
    }

    // Sorted ids of the listed resources, so checks do not depend on the grid's order.
    static QList<int> ids(TZASOBY& r) { return sortedSlotIds(r); }
    // Slot 3 holds the moulds linked to the current resource. fetchAll comes first so rowCount
    // counts every row, not only the rows fetched so far.
    static QList<int> moulds(TZASOBY& r)
    {
        QList<int> out;
        tdb::DataSet& ds = *r.DSA->A[3].DS;
        ds.fetchAll();
        for (int row = 0; row < ds.rowCount(); ++row)
            out << ds.field(row, QStringLiteral("id")).asInt();
        return out;
    }
    // Locates the resource, shows the action tab and calls the scroll handler directly, so the
    // action text is rebuilt for that row.
    static void showAction(TZASOBY& r, int id)
    {
        ASSERT_TRUE(r.DSA->LocateId(1, id));
        r.AdvPageControl2->setCurrentWidget(r.AdvTabSheet_akcja);
        r.ds1_scroll(r.DSA->A[1].DS.get());
    }

    // base holds the resource files that paths are relative to, and target is where copies are
    // written.
    QTemporaryDir base;
    QTemporaryDir target;
};

TEST_F(Zasoby, FiltersNarrowTheListAndFDResetsThem)
{
    struct Case {
        const char* name;
        std::function<void(TZASOBY&)> set;
        QList<int> listed;
    };
    // "mark" lists only resource 2, the one with m = 1. Index 401 lists resource 1, and mould 1
    // lists 1 and 2. "mouldAndMark" gets no GoRefresh call, so ticking the box must refresh by
    // itself. "FD" sets all three filters and must clear them and list everything again.
    const Case cases[] = {
        {"opened", [](TZASOBY&) {}, {1, 2, 3}},
        {"mark", [](TZASOBY& r) { r.CheckBox_Mark->setChecked(true); }, {2}},
        {"index",
         [](TZASOBY& r) {
             r.MultiFiltr2->set_filtr(QStringLiteral("Rysunki"), 401);
             r.GoRefresh();
         },
         {1}},
        {"mould",
         [](TZASOBY& r) {
             r.MultiFiltr3->set_filtr(QStringLiteral("Kubek [K-1]"), 1);
             r.GoRefresh();
         },
         {1, 2}},
        {"mouldAndMark",
         [](TZASOBY& r) {
             r.MultiFiltr3->set_filtr(QStringLiteral("Kubek [K-1]"), 1);
             r.CheckBox_Mark->setChecked(true);
         },
         {2}},
        {"FD",
         [](TZASOBY& r) {
             r.MultiFiltr2->set_filtr(QStringLiteral("Rysunki"), 401);
             r.MultiFiltr3->set_filtr(QStringLiteral("Pokrywa [P-2]"), 2);
             r.CheckBox_Mark->setChecked(true);
             r.XiButton_FD->click();
             EXPECT_FALSE(r.MultiFiltr2->filtr_on());
             EXPECT_FALSE(r.MultiFiltr3->filtr_on());
             EXPECT_FALSE(r.CheckBox_Mark->isChecked());
         },
         {1, 2, 3}},
    };
    // Each case opens the register anew.
    for (const Case& c : cases)
        open([&](TZASOBY& r) {
            c.set(r);
            EXPECT_EQ(ids(r), c.listed) << c.name;
        });
}

TEST_F(Zasoby, WindowLayoutStatusBarAndNoCard)
{
    // Angle brackets in the base folder check that the status bar escapes it inside its bold
    // markup.
    td_set.zpath = QStringLiteral("/srv/<z>/");
    open([](TZASOBY& r) {
        EXPECT_EQ(r.windowTitle(), QStringLiteral("ZASOBY DYSKOWE"));
        EXPECT_TRUE(r.sgvg->isHidden());
        EXPECT_TRUE(r.XiButton_vg->isHidden());
        EXPECT_TRUE(r.XiButton_print->isHidden());
        EXPECT_TRUE(r.XiButton_export->isHidden());
        EXPECT_TRUE(r.XiButton_Clone->isHidden());
        // The base-folder panel is searched among all panels, so its position among them is not
        // fixed.
        bool found = false;
        for (int k = 0; k < r.sb1->statusPanelCount(); ++k)
            found = found
                || r.sb1->statusPanel(k)->property("markup").toString()
                    == QStringLiteral("katalog bazowy <b>/srv/&lt;z&gt;/</b>");
        EXPECT_TRUE(found);
        EXPECT_EQ(r.XDBGrid1->columnFields(),
                  (QStringList{QStringLiteral("M"), QStringLiteral("ICO"), QStringLiteral("ofolder"),
                               QStringLiteral("Nazwa"), QStringLiteral("Uwagi"), QStringLiteral("path")}));
    });
}

// Built directly instead of through the shell. With no base folder, activation, opening and
// copying each show the same notice, giving three messages, and no URL is handed out. The list
// itself still loads all three rows.
TEST_F(Zasoby, EmptyBaseFolderIsToldAndNothingRelativeOpens)
{
    td_set.zpath.clear();
    FileCatcher files;
    TZASOBY r(nullptr);
    r.BuildForm();
    answerNextModal(msgs.record());
    r.FormActivate();
    EXPECT_EQ(ids(r), (QList<int>{1, 2, 3}));
    ASSERT_TRUE(r.DSA->LocateId(1, 1));
    answerNextModal(msgs.record());
    r.OpenFile();
    answerNextModal(msgs.record());
    r.CopyFile();
    // Every notice must be the empty-base text itself.
    ASSERT_EQ(msgs.texts.size(), 3);
    for (const QString& t : msgs.texts)
        EXPECT_EQ(t, shown(resources::emptyBaseText()));
    EXPECT_TRUE(files.urls.isEmpty());
    r.close();
}

TEST_F(Zasoby, RightsOfAccessEditingAndFiles)
{
    struct Case {
        const char* name;
        int storedProfil;
        std::vector<int> rights;
        bool opens, edits, files;
    };
    // Each case has a stored profile and a rights set. Without 20 nothing opens. With 21, editing
    // appears only for stored profile 1, not for 2. With 22, files can be opened.
    const Case cases[] = {
        {"noAccess", 1, {21, 22}, false, false, false},
        {"profile2Edit", 1, {20, 21}, true, true, false},
        {"profile3Edit", 2, {20, 21}, true, false, false},
        {"profile2Files", 1, {20, 22}, true, false, true},
    };
    FileCatcher files;
    for (const Case& c : cases) {
        // Each case logs in its own user before opening.
        loginUser(c.storedProfil, c.rights);
        // Both the shell view and the link call must refuse with the same message, and the link
        // returns 0.
        if (!c.opens) {
            answerNextModal(msgs.record());
            TD_FO->ZasobyView();
            answerNextModal(msgs.record());
            EXPECT_EQ(TD_FO->ZasobyLink(1), 0) << c.name;
            EXPECT_EQ(msgs.texts, (QStringList{shown(QStringLiteral("Nie masz uprawnień !!! ")),
                                               shown(QStringLiteral("Nie masz uprawnień !!! "))}))
                << c.name;
            msgs.texts.clear();
            continue;
        }
        open([&](TZASOBY& r) {
            EXPECT_EQ(r.AdvPageControl1->isTabVisible(1), c.edits) << c.name;
            EXPECT_EQ(!r.XiButton_ADDM->isHidden(), c.edits) << c.name;
            EXPECT_EQ(!r.XiButton_MAdd->isHidden(), c.edits) << c.name;
            EXPECT_EQ(!r.XiButton_indexset->isHidden(), c.edits) << c.name;
            // Handlers called directly check again.
            if (!c.edits) {
                EXPECT_EQ(r.RunEditor(0, 0), 0) << c.name;
            }
            showAction(r, 1);
            EXPECT_EQ(r.HTMLabel1->HTMLText().contains(QStringLiteral("href")), c.files) << c.name;
            // Opening resource 1 must hand out a URL only with right 22.
            r.OpenFile();
            EXPECT_EQ(files.urls.size(), c.files ? 1 : 0) << c.name;
            files.urls.clear();
            // No modal answer is queued here, so removing or adding a mould link without the edit
            // right must refuse before anything opens.
            if (!c.edits) {
                ASSERT_TRUE(r.DSA->LocateId(1, 3));
                r.XiButton_MDelClick();
                r.XiButton_MAddClick();
            }
        });
        // The link count stays 3 in every case, since no case changes links.
        EXPECT_EQ(value(QStringLiteral("select count(*) from zasoby_lf")), QStringLiteral("3")) << c.name;
    }
}

TEST_F(Zasoby, ActionTextAndItsLinks)
{
    FileCatcher files;
    open([&](TZASOBY& r) {
        showAction(r, 1);
        // The base folder is escaped because the action text is markup.
        const QString base = richtext::escape(td_set.zpath);
        // The path is shown in two colours, the base folder first and the stored path after it,
        // followed by the open and copy links.
        EXPECT_EQ(r.HTMLabel1->HTMLText(),
                  QStringLiteral("Plik:<ind=\"50\">Rysunek<br>Uwagi:<ind=\"50\">wersja 2<br>"
                                 "path:<ind=\"50\"><font color=\"clMaroon\">")
                      + base
                      + QStringLiteral("</font><font color=\"clred\">Sub/Rys.PDF</font><br><br>akcja: <font "
                                       "size=\"13\"><a href=\"OP\">otwórz plik</a>  <a href=\"CP\">zapisz plik na "
                                       "dysk</a></font> "));
        // The "OP" anchor opens the full path, which is the base folder joined with "Sub/Rys.PDF".
        r.HTMLabel1AnchorClick(QStringLiteral("OP"));
        ASSERT_EQ(files.urls.size(), 1);
        EXPECT_EQ(files.urls[0], QUrl::fromLocalFile(base.isEmpty() ? QString() : this->base.filePath(
                                                          QStringLiteral("Sub/Rys.PDF"))));

        // The folder-opening one: only "otwórz folder", its remarks literal.
        showAction(r, 2);
        const QString t = r.HTMLabel1->HTMLText();
        EXPECT_TRUE(t.contains(QStringLiteral("Uwagi:<ind=\"50\">&lt;b&gt;x<br>")));
        EXPECT_TRUE(t.contains(QStringLiteral("Katalog &lt;A&gt;")));
        EXPECT_TRUE(t.contains(QStringLiteral("<a href=\"OF\">otwórz folder</a> ")));
        EXPECT_FALSE(t.contains(QStringLiteral("\"OP\"")));
        // "OF" opens the folder part of the full path, here the "Film" folder, not the file
        // itself.
        r.HTMLabel1AnchorClick(QStringLiteral("OF"));
        ASSERT_EQ(files.urls.size(), 2);
        EXPECT_EQ(files.urls[1], QUrl::fromLocalFile(this->base.filePath(QStringLiteral("Film"))));

        // A file that is gone.
        showAction(r, 3);
        // Resource 3's file does not exist, so opening it shows a message with the escaped full
        // path and hands out no URL.
        answerNextModal(msgs.record());
        r.HTMLabel1AnchorClick(QStringLiteral("OP"));
        EXPECT_EQ(files.urls.size(), 2);
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_EQ(msgs.texts[0],
                  shown(QStringLiteral("Nie znaleziono pliku<br>")
                        + richtext::escape(this->base.filePath(QStringLiteral("nie_ma.pdf")))));
        // No row: an empty text.
        r.MultiFiltr3->set_filtr(QStringLiteral("x"), 999);
        r.GoRefresh();
        r.FillImmediateTabs();
        EXPECT_EQ(r.HTMLabel1->HTMLText(), QString());
    });
}

TEST_F(Zasoby, CopyAsksBeforeReplacingAndStaysInTheFolder)
{
    // The copy keeps the stored path's file name inside the chosen folder.
    const QString copied = target.filePath(QStringLiteral("Rys.PDF"));
    open([&](TZASOBY& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        // New target.
        answerNextModal(chooseFile(target.path()));
        r.HTMLabel1AnchorClick(QStringLiteral("CP"));
        EXPECT_EQ(bytesOf(copied), QByteArray("drawing"));
        // Existing: "Nie" keeps it, "Tak" replaces it.
        put(copied, "mine");
        // The folder dialog comes first, then the replace question, so the answers are queued in
        // that order.
        answerNextModal(chooseFile(target.path()));
        answerNextModal(clickButton(QStringLiteral("Nie")));
        r.CopyFile();
        EXPECT_EQ(bytesOf(copied), QByteArray("mine"));
        answerNextModal(chooseFile(target.path()));
        answerNextModal(clickButton(QStringLiteral("Tak")));
        r.CopyFile();
        EXPECT_EQ(bytesOf(copied), QByteArray("drawing"));
        // A cancelled folder choice writes nothing.
        QFile::remove(copied);
        // Rejecting the folder dialog must leave the folder untouched.
        answerNextModal(rejectModal());
        r.CopyFile();
        EXPECT_FALSE(QFileInfo::exists(copied));
    });
    // A stored path ending in ".." or a delimiter names no file to write.
    for (const char* path : {"Sub/..", "Sub/"}) {
        sql(QStringLiteral("update zasoby set path = '%1' where id = 1").arg(QLatin1String(path)));
        open([&](TZASOBY& r) {
            ASSERT_TRUE(r.DSA->LocateId(1, 1));
            answerNextModal(msgs.record());
            r.CopyFile();
        });
    }
    EXPECT_EQ(msgs.texts, (QStringList{shown(QStringLiteral("Nie można skopiować: nieprawidłowa nazwa pliku")),
                                       shown(QStringLiteral("Nie można skopiować: nieprawidłowa nazwa pliku"))}));
    // The copy was removed above and neither refused copy wrote anything, so the target folder
    // ends empty.
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Zasoby, MouldListAddsOnceRemovesAndFilters)
{
    open([&](TZASOBY& r) {
        // Resource 3 starts linked only to mould 2.
        ASSERT_TRUE(r.DSA->LocateId(1, 3));
        r.AdvPageControl2->setCurrentWidget(r.AdvTabSheet_indeks);
        r.ds1_scroll(r.DSA->A[1].DS.get());
        EXPECT_EQ(moulds(r), QList<int>{2});
        // Pick "Kubek" in the mould register; then again: already listed.
        const auto pickFirst = [](QWidget* w) {
            auto* list = w->findChild<QListWidget*>();
            ASSERT_TRUE(list);
            list->setCurrentRow(0);
            clickButton(QStringLiteral("OK"))(w);
        };
        answerNextModal(pickFirst);
        r.XiButton_MAdd->click();
        EXPECT_EQ(moulds(r), (QList<int>{1, 2}));
        answerNextModal(pickFirst);
        answerNextModal(msgs.record());
        // The same mould picked again is refused with a message, and the list keeps one link to
        // it.
        r.XiButton_MAdd->click();
        EXPECT_EQ(msgs.texts, QStringList{shown(QStringLiteral("Forma jest już na liście"))});
        EXPECT_EQ(moulds(r), (QList<int>{1, 2}));
        // "Zastosuj jako filtr" on Pokrywa.
        ASSERT_TRUE(r.DSA->LocateId(3, 2));
        r.XiButton_MFilter->click();
        EXPECT_EQ(r.MultiFiltr3->idd, 2);
        EXPECT_EQ(ids(r), QList<int>{3});
        // "Usuń" without a question.
        ASSERT_TRUE(r.DSA->LocateId(3, 2));
        // No answer is queued, so removal must not ask first.
        r.XiButton_MDel->click();
        EXPECT_EQ(moulds(r), QList<int>{1});
    });
    // After the register closes, the database keeps only resource 3's link to mould 1.
    EXPECT_EQ(value(QStringLiteral("select idf from zasoby_lf where idz = 3")), QStringLiteral("1"));
}

TEST_F(Zasoby, LinkReturnsTheChosenIdOrZero)
{
    int seenId = -1;
    // The answer runs in its own loop after the selection window starts. It records the row the
    // window opened on, checks the select-mode caption and confirms.
    answerNextModal(inItsOwnLoop([&](QWidget* w) {
        auto* r = dynamic_cast<TZASOBY*>(w);
        ASSERT_TRUE(r);
        seenId = r->DSA->ID(1);
        EXPECT_EQ(r->Label_mode_select->text(), QStringLiteral("Wybierz plik"));
        r->XiButton_yes->click();
    }));
    // Called with id 2, the window opens on resource 2 and confirming returns that id.
    EXPECT_EQ(TD_FO->ZasobyLink(2), 2);
    EXPECT_EQ(seenId, 2);
    // Cancelling returns 0. So does confirming with an empty table, when no row can be chosen.
    answerNextModal(inItsOwnLoop([&](QWidget* w) { dynamic_cast<TZASOBY*>(w)->XiButton_no->click(); }));
    EXPECT_EQ(TD_FO->ZasobyLink(2), 0);
    sql(QStringLiteral("delete from zasoby"));
    answerNextModal(inItsOwnLoop([&](QWidget* w) { dynamic_cast<TZASOBY*>(w)->XiButton_yes->click(); }));
    EXPECT_EQ(TD_FO->ZasobyLink(0), 0);
}

TEST_F(Zasoby, EditDialogStoresTheRelativePathAndIcon)
{
    // The chosen file must exist under the base folder, so it is written before the dialog opens.
    put(base.filePath(QStringLiteral("Sub/Nowy.PdF")), "new");
    open([&](TZASOBY& r) {
        answerNextModal([&](QWidget* w) {
            auto* d = dynamic_cast<TZASOBY_EDIT*>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->Label1->text(), QStringLiteral("Dodaj nowy plik"));
            // Empty name and path are refused.
            answerNextModal(msgs.record());
            // Saving with empty marked fields is refused with a message.
            d->XiButton1->click();
            answerNextModal(chooseFile(base.filePath(QStringLiteral("Sub/Nowy.PdF"))));
            // The chosen file is stored relative to the base folder. XiButton3 then copies its
            // file name into the name field.
            d->MultiEdit3ButtonClick();
            EXPECT_EQ(d->MultiEdit3->vString(), QStringLiteral("Sub/Nowy.PdF"));
            d->XiButton3->click();
            EXPECT_EQ(d->MultiEdit1->vString(), QStringLiteral("Nowy.PdF"));
            // An emptied path is refused again. Restoring it lets the save go through.
            d->MultiEdit3->setVString(QString());
            answerNextModal(msgs.record());
            d->XiButton1->click();
            d->MultiEdit3->setVString(QStringLiteral("Sub/Nowy.PdF"));
            d->XiButton1->click();
        });
        r.XiButton_Add->click();
        // Saving reselects the new row, which is the first id after the sequence restart.
        EXPECT_EQ(r.DSA->ID(1), 101);
    });
    EXPECT_EQ(msgs.texts, (QStringList{shown(QStringLiteral("Oznaczone pola nie mogą być puste!  ")),
                                       shown(QStringLiteral("Oznaczone pola nie mogą być puste!  "))}));
    // The icon comes from the ".PdF" extension, 2, and the new row does not open a folder.
    EXPECT_EQ(value(QStringLiteral("select nazwa || '|' || path || '|' || ico || '|' || ofolder from zasoby "
                                   "where id = 101")),
              QStringLiteral("Nowy.PdF|Sub/Nowy.PdF|2|0"));

    // Editing keeps the icon unless a new file is chosen.
    open([&](TZASOBY& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 101));
        answerNextModal([&](QWidget* w) {
            auto* d = dynamic_cast<TZASOBY_EDIT*>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->Label1->text(), QStringLiteral("Edytuj informację o pliku"));
            // The dialog loads the stored icon. With no new file chosen, saving writes it back
            // unchanged.
            EXPECT_EQ(d->ico, 2);
            d->MultiEdit2->setVString(QStringLiteral("opis"));
            d->XiButton1->click();
        });
        r.XiButton_edit->click();
    });
    EXPECT_EQ(value(QStringLiteral("select uwagi || '|' || ico from zasoby where id = 101")), QStringLiteral("opis|2"));
}

TEST_F(Zasoby, PaneListsTheMouldsFilesAndOpensThem)
{
    FileCatcher files;
    TZASOBY_D pane(nullptr);
    pane.BuildForm();
    // Mould 999 has no resources, so the pane shows "--", disables opening and keeps the edit
    // panel hidden.
    pane.CommandGetSet(10, 999);
    EXPECT_EQ(pane.Label1->text(), QStringLiteral("--"));
    EXPECT_FALSE(pane.XiButton1->isEnabled());
    EXPECT_TRUE(pane.Panel_edit->isHidden());
    // Mould 1 links resources 1 and 2, so the pane lists two rows. Locating resource 1 shows its
    // stored path and enables opening.
    pane.CommandGetSet(10, 1);
    tdb::DataSet& ds = *pane.DSA->A[1].DS;
    ds.fetchAll();
    EXPECT_EQ(ds.rowCount(), 2);
    ASSERT_TRUE(pane.DSA->LocateId(1, 1));
    EXPECT_EQ(pane.Label1->text(), QStringLiteral("Sub/Rys.PDF"));
    EXPECT_TRUE(pane.XiButton1->isEnabled());
    pane.XiButton1->click();
    ASSERT_EQ(files.urls.size(), 1);
    EXPECT_EQ(files.urls[0], QUrl::fromLocalFile(base.filePath(QStringLiteral("Sub/Rys.PDF"))));
    // Without right 22 the button stays off and refuses.
    loginUser(1, {20});
    pane.CommandGetSet(10, 1);
    EXPECT_FALSE(pane.XiButton1->isEnabled());
    pane.XiButton1Click();
    EXPECT_EQ(files.urls.size(), 1);
}

TEST_F(Zasoby, DeletingResourcesAndMouldsDropsTheirLinks)
{
    // The part points at resource 2, so deleting that resource must reset the part's reference.
    sql(QStringLiteral("insert into czesci (id, nazwa, file_id) values (1, 'Łożysko', 2)"));
    open([&](TZASOBY& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        // The delete asks first, and "Tak" confirms it.
        answerNextModal(clickButton(QStringLiteral("Tak")));
        r.XiButton_delete->click();
        EXPECT_EQ(ids(r), (QList<int>{1, 3}));
    });
    // The part's reference becomes 0 and resource 2's mould links go. The file on disk is kept.
    EXPECT_EQ(value(QStringLiteral("select file_id from czesci where id = 1")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from zasoby_lf where idz = 2")), QStringLiteral("0"));
    EXPECT_TRUE(QFileInfo::exists(base.filePath(QStringLiteral("Film/f.mp4"))));
    // Deleting mould 1 drops its links but no resources, leaving only resource 3's link to mould
    // 2, and two resources.
    sql(QStringLiteral("execute procedure DELETE_FORMY(1)"));
    EXPECT_EQ(value(QStringLiteral("select idz || '-' || idf from zasoby_lf")), QStringLiteral("3-2"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from zasoby")), QStringLiteral("2"));
    // Deleting resource 1 also removes its index link, the only row in zasoby_l.
    sql(QStringLiteral("execute procedure DELETE_ZASOBY(1)"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from zasoby_l")), QStringLiteral("0"));
}

TEST_F(Zasoby, PartsCardOpensTheLinkedFile)
{
    // The part points at resource 3.
    sql(QStringLiteral("insert into czesci (id, nazwa, symbol, file_id) values (1, 'Łożysko', 'L-1', 3)"));
    int seen = -1;
    // Two nested windows are answered. The parts register clicks its "ZS" anchor for part 1, and
    // the resources window that opens records its current row and closes.
    answerNextModal(inItsOwnLoop([&](QWidget* w) {
        auto* c = dynamic_cast<TCZESCI*>(w);
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->DSA->LocateId(1, 1));
        answerNextModal(inItsOwnLoop([&](QWidget* z) {
            auto* r = dynamic_cast<TZASOBY*>(z);
            ASSERT_TRUE(r);
            seen = r->DSA->ID(1);
            r->close();
        }));
        c->sgvgAnchorClick(QStringLiteral("ZS"));
        c->close();
    }));
    // The resources window must open positioned on the part's resource, 3.
    TD_FO->MCzesci();
    EXPECT_EQ(seen, 3);
}

TEST_F(Zasoby, TheMouldPaneIsRegisteredAsWindow14)
{
    // The slot is checked first because L is then indexed directly.
    ASSERT_TRUE(TLN_WF::validSlot(14));
    EXPECT_TRUE(LorkanPlus->WF->L[14].use);
    EXPECT_EQ(LorkanPlus->WF->L[14].Caption, QStringLiteral("Pliki"));
    EXPECT_EQ(LorkanPlus->WF->L[14].window_ini_id, 1400);
}

} // namespace

#include "test_zasoby.moc"
