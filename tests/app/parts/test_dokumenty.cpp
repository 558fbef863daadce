// The documents register TDOKUMENTY, its edit dialog, the mould pane
// TDOKUMENTY_D and the local file links TLocalLink on fresh embedded
// databases with the program's data module, offscreen: the query and its
// filters, the card, rights, printing and export, saving, documents that
// outlive their mould, and the links kept in the local INI file.
#include "app/moulds/formy.h"
#include "app/moulds/moulds.h"
#include "app/parts/dokumenty.h"
#include "app/parts/dokumenty_d.h"
#include "app/parts/dokumenty_edit.h"
#include "app/parts/locallink.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "framework/dataui/htmlabel.h"
#include "framework/core/ds_export_form.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "platform/report/previewwindow.h"
#include "platform/richtext/richtext.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/mould_register.h"
#include "support/program_sandbox.h"
#include "support/stand_in_mould_fixture.h"
#include "support/window_slots.h"

#include <QCheckBox>
#include <QSet>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace testsupport;

namespace {

// The text a save with an empty required field must produce, trailing blanks included; tests match
// it only after passing it through shown(), the form a recorded message box holds.
const QString kRequired = QStringLiteral("Oznaczone pola nie mogą być puste!  ");

// Converts the program's rich-text markup to the text Qt displays, so expected messages with
// markup or escapes compare equal to what msgs.record() captured.
QString shown(const QString& markup) { return richtext::toQt(markup); }

// Takes the file URLs handed to the desktop, and any other scheme's.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registers this object for the file, http and https schemes, so QDesktopServices::openUrl
    // calls take() instead of starting another program, whatever the scheme.
    UrlCatcher()
    {
        for (const char* s : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(s), this, "take");
    }
    // Removes the handlers again, since Qt keeps only a pointer to this object and would call into
    // it after it is gone.
    ~UrlCatcher() override
    {
        for (const char* s : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(s));
    }
    // Every URL passed to openUrl while the catcher lives, in the order received; tests clear it
    // between cases.
    QList<QUrl> urls;
public slots:
    // Found by name from the string "take" given to setUrlHandler, so it must stay a slot with
    // exactly this name and a const QUrl& argument.
    void take(const QUrl& url) { urls.append(url); }
};

// Writes bytes to path, creating any missing parent folders first, and truncates an existing file
// so a test sees only what it wrote.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Answers the next modal, which must be a QFileDialog, by selecting path and accepting, as if the
// user had picked that file.
ModalAnswer chooseFile(const QString& path)
{
    return [path](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dlg) << w->metaObject()->className();
        dlg->selectFile(path);
        // QFileDialog's own accept() is not public, so it is called through QDialog; the call is
        // virtual and still reaches the file dialog's version.
        static_cast<QDialog*>(dlg)->accept();
    };
}

// Chooses the row of the dialog's grid that shows text, then "OK".
ModalAnswer choosePhrase(const QString& text)
{
    return [text](QWidget* w) {
        // The phrase dialog's grid is looked up by its object name, so renaming that widget breaks
        // every test using this answer.
        auto* g = w->findChild<QTableView*>(QStringLiteral("XDBGrid1"));
        ASSERT_NE(g, nullptr);
        QAbstractItemModel* m = g->model();
        // The model may load rows in batches; fetching everything first lets the search reach rows
        // beyond the first batch.
        while (m->canFetchMore({}))
            m->fetchMore({});
        // All cells are scanned and each match becomes current, so when several cells match, the
        // last one wins; with no match, OK is clicked on whatever row was current.
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == text)
                    g->setCurrentIndex(m->index(r, c));
        clickButton(QStringLiteral("OK"))(w);
    };
}

// Each test runs on a freshly filled database (Fixture below) and goes through the program's data
// module rather than raw SQL, except where a test seeds or checks rows.
class Dokumenty : public StandInMouldTest {
protected:
    // The parts module is registered once for the whole suite; MouldCard registers the moulds
    // module too.
    static void SetUpTestSuite() { TD_FO->RegisterModules({PartsModule}); }

    // Two moulds; five documents: present, missing (marked), missing with
    // no state, present with markup in its name (marked), and one whose
    // mould is gone.
    QList<QStringList> Fixture() const override
    {
        // Document 3 has a null jest, document 5 points at mould 99, which has no row in formy,
        // and documents 2 and 4 are marked (m = 1). The generator restart makes the first two rows
        // added in a test get ids 101 and 102, as the dialog test expects.
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status) values (1, 'Kubek', 'K-1', 1, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status) values (2, 'Pokrywa', 'P-2', 1, 0)"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (501, 17, 'Dokumentacja techniczna')"),
            QStringLiteral("insert into dokumenty (id, m, nazwa, jest, id_m, lokalizacja, lokalizacja2, uwagi) "
                           "values (1, 0, 'Instrukcja', 1, 1, 'Szafa A', 'Archiwum', 'obsługa')"),
            QStringLiteral("insert into dokumenty (id, m, nazwa, jest, id_m, lokalizacja) "
                           "values (2, 1, 'Rysunek', 0, 1, 'Szafa B')"),
            QStringLiteral("insert into dokumenty (id, m, nazwa, jest, id_m) values (3, 0, 'Atest', null, 2)"),
            QStringLiteral("insert into dokumenty (id, m, nazwa, jest, id_m, uwagi) values (4, 1, '<b>x', 1, 2, '<i>')"),
            QStringLiteral("insert into dokumenty (id, m, nazwa, jest, id_m) values (5, 0, 'Karta', 0, 99)"),
            QStringLiteral("alter sequence GEN_DOKUMENTY_ID restart with 100"),
        }};
    }
    // When the base setup has already failed fatally there is no usable database, so the INI
    // clean-up is skipped.
    void SetUp() override
    {
        StandInMouldTest::SetUp();
        if (HasFatalFailure())
            return;
        // Clears the INI sections these tests may write to, so settings stored in one test never
        // reach the next.
        ini().eraseSection(QStringLiteral("190"));
        ini().eraseSection(TLocalLink::Section());
    }
    void TearDown() override
    {
        // Drops any TFORMY form class before the base teardown, so a mould register class
        // registered for one test is not used by the next; MouldCard registers it again in its own
        // SetUp.
        TD_FO->RegisterFormClass(QStringLiteral("TFORMY"), {});
        StandInMouldTest::TearDown();
    }

    // The program's local INI file as held in memory; LocalLinks::stored reads the file on disk
    // separately.
    static TMemIniFile& ini() { return *LorkanPlus->CFG->A.AppLIniFile; }

    // Opens the register through ViewDokumenty(); work runs once its loop runs.
    static void open(const std::function<void(TDOKUMENTY&)>& work)
    {
        // Set only once the shown window really is the register, so a call that never opens it
        // fails the EXPECT_TRUE below.
        bool ran = false;
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            // Any other window is closed so ViewDokumenty can return and the test ends instead of
            // waiting forever.
            auto* reg = dynamic_cast<TDOKUMENTY*>(w);
            if (!reg) {
                ADD_FAILURE() << "not the documents register: " << w->metaObject()->className();
                w->close();
                return;
            }
            ran = true;
            work(*reg);
            // Closing the register ends its loop, which is what lets ViewDokumenty return.
            reg->close();
        }));
        // The tests expect ViewDokumenty to return false once the register has closed.
        EXPECT_FALSE(TD_FO->ViewDokumenty());
        EXPECT_TRUE(ran);
    }

    // Each listed document's id with its "JD".
    static std::map<int, QString> listed(TDOKUMENTY& r)
    {
        std::map<int, QString> out;
        // A[1] is the register's list dataset; fetchAll is needed because it reads rows in batches
        // (the count test checks that more are still waiting after opening).
        tdb::DataSet& ds = *r.DSA->A[1].DS;
        ds.fetchAll();
        for (int row = 0; row < ds.rowCount(); ++row)
            out[ds.field(row, QStringLiteral("id")).asInt()] = ds.field(row, QStringLiteral("JD")).asString();
        return out;
    }
    static QStringList card(TDOKUMENTY& r)
    {
        QStringList out;
        // Each card row as label=value in the grid's stored HTML, so the escaping checks see
        // exactly the markup written to the card.
        for (int row = 0; row < r.sgvg->rowCount(); ++row)
            out << r.sgvg->html(row, 0) + u'=' + r.sgvg->html(row, 1);
        return out;
    }

    // The dialog in mode on document id; work runs while it shows.
    static int edit(int mode, int id, const std::function<void(TDOKUMENTY_EDIT&)>& work)
    {
        // The dialog lives on the stack; mode and idd must be set before exec(), because that is
        // where the record is read.
        TDOKUMENTY_EDIT d(nullptr);
        d.mode = uint8_t(mode);
        d.idd = id;
        answerNextModal([&](QWidget* w) {
            EXPECT_EQ(w, &d);
            work(d);
            // If work left the dialog open (a failed save, for instance), it is rejected here so
            // exec() can return.
            if (d.isVisible())
                d.reject();
        });
        d.exec();
        // Tag 10 marks a completed save, and then the saved id is returned. Any other outcome
        // returns -idd-1, which is never positive: a refused edit of document 5 gives -6, and an
        // abandoned add (idd 0) gives -1.
        return d.Tag == 10 ? d.idd : -d.idd - 1;
    }
};

// --- The register ------------------------------------------------------------------------------------------

TEST_F(Dokumenty, FiltersNarrowTheListWithItsStatusAndFDResetsThem)
{
    // What each listed row shows in JD: JEST for jest = 1, BRAK for 0 or null.
    const QString J = QStringLiteral("JEST"), B = QStringLiteral("BRAK");
    struct Case {
        const char* name;
        std::function<void(TDOKUMENTY&)> set;
        std::map<int, QString> listed;
    };
    // Only the mould case calls GoRefresh; the check-box cases pass without it, so toggling a box
    // has to refresh the list by itself.
    const Case cases[] = {
        {"opened", [](TDOKUMENTY&) {}, {{1, J}, {2, B}, {3, B}, {4, J}, {5, B}}},
        {"mould",
         [](TDOKUMENTY& r) {
             // The filter takes the text shown for the mould and its id; this text has no blanks
             // inside the brackets, unlike the card and the dialog.
             r.MultiFiltr1->set_filtr(QStringLiteral("Kubek [K-1]"), 1);
             r.GoRefresh();
         },
         {{1, J}, {2, B}}},
        {"mark", [](TDOKUMENTY& r) { r.CheckBox_Mark->setChecked(true); }, {{2, B}, {4, J}}},
        // Only a stored 0 counts as missing; a state never written reads "BRAK" all the same.
        {"missing", [](TDOKUMENTY& r) { r.CheckBox1->setChecked(true); }, {{2, B}, {5, B}}},
        {"mouldAndMissing",
         [](TDOKUMENTY& r) {
             r.MultiFiltr1->set_filtr(QStringLiteral("Kubek [K-1]"), 1);
             r.CheckBox1->setChecked(true);
         },
         {{2, B}}},
        {"markAndMissing",
         [](TDOKUMENTY& r) {
             r.CheckBox_Mark->setChecked(true);
             r.CheckBox1->setChecked(true);
         },
         {{2, B}}},
        {"FD",
         [](TDOKUMENTY& r) {
             // All three filters are set before FD, so the reset has to clear each of them and
             // bring back all five documents.
             r.MultiFiltr1->set_filtr(QStringLiteral("Pokrywa [P-2]"), 2);
             r.CheckBox_Mark->setChecked(true);
             r.CheckBox1->setChecked(true);
             r.XiButton_FD->click();
             EXPECT_FALSE(r.MultiFiltr1->filtr_on());
             EXPECT_FALSE(r.CheckBox_Mark->isChecked());
             EXPECT_FALSE(r.CheckBox1->isChecked());
         },
         {{1, J}, {2, B}, {3, B}, {4, J}, {5, B}}},
    };
    // Each case opens a fresh register, so no case inherits another's filters.
    for (const Case& c : cases)
        open([&](TDOKUMENTY& r) {
            c.set(r);
            EXPECT_EQ(listed(r), c.listed) << c.name;
        });
}

// The label must count the rows the query matches, not the rows loaded so far; the 900 extra rows
// make sure the first fetch cannot hold them all.
TEST_F(Dokumenty, TheCountOfAListNotFetchedWholeIsTheNumberOfItsRowsUnderEveryFilter)
{
    // More documents than the first fetch reads, over both moulds and a lost one.
    sql(QStringLiteral("execute block as declare i int = 0; begin "
                       "while (i < 900) do begin "
                       "insert into dokumenty (id, m, nazwa, jest, id_m) values (1000 + :i, mod(:i, 2), 'Dok', "
                       "iif(mod(:i, 3) = 0, 0, 1), iif(mod(:i, 7) = 0, 99, 1 + mod(:i, 2))); "
                       "i = i + 1; end end"));
    struct Case {
        const char* name;
        std::function<void(TDOKUMENTY&)> set;
    };
    const Case cases[] = {
        {"opened", [](TDOKUMENTY&) {}},
        {"mould",
         [](TDOKUMENTY& r) {
             r.MultiFiltr1->set_filtr(QStringLiteral("Kubek [K-1]"), 1);
             r.GoRefresh();
         }},
        {"mark", [](TDOKUMENTY& r) { r.CheckBox_Mark->setChecked(true); }},
        {"mouldAndMissing",
         [](TDOKUMENTY& r) {
             r.MultiFiltr1->set_filtr(QStringLiteral("Pokrywa [P-2]"), 2);
             r.CheckBox1->setChecked(true);
         }},
    };
    for (const Case& c : cases)
        open([&](TDOKUMENTY& r) {
            c.set(r);
            // Checked before anything forces a full fetch; otherwise a label built from the loaded
            // rows could pass.
            EXPECT_TRUE(r.DSA->A[1].DS->canFetchMore()) << c.name;
            // The label is read before listed() fetches everything, so it reflects the register's
            // own count, not one made after the test's fetch.
            const QString label = r.HTMLabel_count->text();
            const auto rows = listed(r).size();
            EXPECT_TRUE(label.contains(QStringLiteral("<b>%1</b> rec.").arg(rows))) << c.name << " " << rows << " "
                                                                                     << label.toStdString();
        });
}

// Document 2 checks the card's order and labels, document 4 checks that markup stored in names and
// remarks is escaped, and document 5 checks an empty mould.
TEST_F(Dokumenty, TheCardShowsTheDocumentEscapedAndAnEmptyListClearsIt)
{
    open([](TDOKUMENTY& r) {
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Rejestr dokumentów"));
        EXPECT_EQ(r.XDBGrid1->columnFields(),
                  (QStringList{"M", "jest", "nazwa", "forma", "Uwagi", "lokalizacja", "lokalizacja2"}));
        EXPECT_TRUE(r.Panel_down->isHidden());
        EXPECT_TRUE(r.XiButton_tab->isHidden());
        // After the toggle, the lower panel stays hidden while the card grid shows.
        r.XiButton_tabClick();
        EXPECT_TRUE(r.Panel_down->isHidden());
        EXPECT_FALSE(r.sgvg->isHidden());

        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        // Every value ends in a blank, the state is bold, and the mould is shown as name plus code
        // inside spaced brackets.
        EXPECT_EQ(card(r), (QStringList{"Dokumant=Rysunek ", "Dostępność dokumentu=<b>BRAK</b> ",
                                        "Forma=Kubek [ K-1 ] ", "Grupa= ", "Lokalizacja dokumentu=Szafa B ",
                                        "Lokalizacja kopii= ", "ID=2 "}));
        ASSERT_TRUE(r.DSA->LocateId(1, 4));
        const QStringList c4 = card(r);
        EXPECT_EQ(c4.value(0), QStringLiteral("Dokumant=&lt;b&gt;x "));
        EXPECT_EQ(c4.value(1), QStringLiteral("Dostępność dokumentu=<b>JEST</b> "));
        EXPECT_EQ(c4.value(3), QStringLiteral("Grupa=&lt;i&gt; "));
        ASSERT_TRUE(r.DSA->LocateId(1, 5));
        EXPECT_EQ(card(r).value(2), QStringLiteral("Forma= "));

        // A mould with no missing marked document: nothing listed, no card.
        r.MultiFiltr1->set_filtr(QStringLiteral("Kubek [K-1]"), 1);
        r.CheckBox_Mark->setChecked(true);
        r.CheckBox1->setChecked(true);
        r.MultiFiltr1->set_filtr(QStringLiteral("Pokrywa [P-2]"), 2);
        r.GoRefresh();
        EXPECT_TRUE(listed(r).empty());
        EXPECT_EQ(r.sgvg->rowCount(), 0);
    });
}

TEST_F(Dokumenty, ATitleClickSortsTheStatementIncludingTheMouldColumn)
{
    open([](TDOKUMENTY& r) {
        // Sets the grid's order, lets the register re-run its statement, and returns the ids in
        // the order the dataset now holds them.
        const auto order = [&r](const char* field, bool descending) {
            r.XDBGrid1->setOrderFields(QLatin1String(field) + (descending ? QStringLiteral(" DESC") : QString()));
            r.XDBGrid1OrderChanged();
            QList<int> ids;
            tdb::DataSet& ds = *r.DSA->A[1].DS;
            ds.fetchAll();
            for (int row = 0; row < ds.rowCount(); ++row)
                ids << ds.field(row, QStringLiteral("id")).asInt();
            return ids;
        };
        // Compared as a set because the two leading rows tie on the sort key, so their order
        // between themselves is not fixed.
        const auto firstTwo = [](const QList<int>& ids) { return QSet<int>(ids.begin(), ids.begin() + 2); };
        const auto lettered = [](QList<int> ids) {
            // Left out because where "<b>x" sorts among the lettered names depends on the
            // collation.
            ids.removeAll(4);   // "<b>x"
            return ids;
        };
        // Ascending by name: Atest (3), Instrukcja (1), Karta (5), Rysunek (2); descending
        // reverses it.
        EXPECT_EQ(lettered(order("nazwa", false)), (QList<int>{3, 1, 5, 2}));
        EXPECT_EQ(lettered(order("nazwa", true)), (QList<int>{2, 5, 1, 3}));
        // By the mould's name; a document whose mould is gone has none.
        EXPECT_EQ(order("forma", false).value(0), 5);
        EXPECT_EQ(firstTwo(order("forma", true)), (QSet<int>{3, 4}));
        // Documents 1 and 4 are the only ones with jest 1, and the only ones with remarks.
        EXPECT_EQ(firstTwo(order("jest", true)), (QSet<int>{1, 4}));
        EXPECT_EQ(firstTwo(order("uwagi", true)), (QSet<int>{1, 4}));
    });
}

TEST_F(Dokumenty, EditingNeedsAProfileOfAtMostTwoCheckedWhenEachActionRuns)
{
    struct Case {
        const char* name;
        int storedProfil;
        bool edits;
        bool resizes;
    };
    // Only stored profile 1 may edit; profiles 1 and 2 may resize columns, and 3 may do neither.
    const Case cases[] = {{"profile2", 1, true, true}, {"profile3", 2, false, true}, {"profile4", 3, false, false}};
    for (const Case& c : cases) {
        // Logged in before the register opens, so the edit tab, the add button and the grid
        // options are set up for this profile.
        loginUser(c.storedProfil, {});
        open([&](TDOKUMENTY& r) {
            EXPECT_EQ(r.AdvPageControl1->isTabVisible(1), c.edits) << c.name;
            EXPECT_EQ(r.XiButton_ADDM->isVisibleTo(&r), c.edits) << c.name;
            EXPECT_EQ(r.XDBGrid1->options().testFlag(TVXDBGrid::ColumnResize), c.resizes) << c.name;
            // A handler called directly opens nothing and deletes nothing.
            if (!c.edits) {
                ASSERT_TRUE(r.DSA->LocateId(1, 1));
                r.XiButton_AddClick(r.XiButton_Add);
                r.XiButton_AddClick(r.XiButton_edit);
                r.XiButton_deleteClick();
                // No answer was queued, so this only passes if none of the three calls left one
                // behind; the row count after the loop shows nothing was deleted.
                EXPECT_EQ(pendingModalAnswers(), 0);
            }
        });
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from dokumenty")), QStringLiteral("5"));

    // Opened by profile 2, then the profile 3 user works on.
    loginUser(1, {});
    open([](TDOKUMENTY& r) {
        ASSERT_TRUE(r.AdvPageControl1->isTabVisible(1));
        // The profile changes while the register is still open with its edit tab visible, so clone
        // and delete have to check the rights again when they run, not rely on what was allowed at
        // opening.
        loginUser(2, {});
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        r.XiButton_AddClick(r.XiButton_Clone);
        r.XiButton_deleteClick();
        EXPECT_EQ(pendingModalAnswers(), 0);
    });
    EXPECT_EQ(value(QStringLiteral("select count(*) from dokumenty")), QStringLiteral("5"));
}

TEST_F(Dokumenty, TheListPrintsFiveColumnsUnderItsHeadingsAndExportsItsTexts)
{
    // A footer is set so the printout can be checked for it; it is cleared again at the end of the
    // test.
    td_set.stopka1 = QStringLiteral("Stopka zakładu");
    open([](TDOKUMENTY& r) {
        QStringList texts;
        answerNextModal([&](QWidget* w) {
            auto* p = qobject_cast<report::PreviewWindow*>(w);
            ASSERT_NE(p, nullptr);
            // Collects the text of every drawn item on every prepared page, so the checks do not
            // depend on layout or page breaks.
            for (const report::PreparedPage& page : p->preview()->prepared().pages)
                for (const report::DrawnItem& it : page.items)
                    texts << it.text;
            p->reject();
        });
        r.XiButton_printClick();
        for (const char* t : {"Dokumenty przypisane do obiektów", "Dokument", "Forma", "Status", "Lokalizacja",
                              "uwagi", "Stopka zakładu", "Kubek [ K-1 ]", "BRAK", "Szafa A", "obsługa"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
        EXPECT_TRUE(texts.contains(QStringLiteral("wygenerowano dnia ")
                                   + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        // Five printed columns, indexed from 1. The last one takes the width the first four leave:
        // 692 - 170 - 180 - 40 - 150 = 152.
        EXPECT_EQ(r.FRXC.ccount, 5);
        EXPECT_EQ(r.FRXC.cc[3].field, QStringLiteral("JD"));
        EXPECT_EQ(r.FRXC.cc[5].width, 692 - 170 - 180 - 40 - 150);

        QString caption;
        answerNextModal([&](QWidget* w) {
            auto* d = qobject_cast<TDS_Export_form*>(w);
            ASSERT_NE(d, nullptr);
            caption = d->windowTitle();
            d->reject();
        });
        r.XiButton_exportClick();
        // The export setup the program keeps after the export dialog is closed; w_nr ties it to
        // the register's number 190.
        const TDS_Export_set& dse = LorkanPlus->WF->DSE;
        EXPECT_EQ(caption, QStringLiteral("Dokumenty przypisane do obiektów"));
        EXPECT_EQ(dse.w_nr, 190);
        QStringList fields;
        for (int k = 0; k < dse.c_fields; ++k)
            fields << dse.f[k].field.toLower() + u'=' + dse.f[k].flabel;
        EXPECT_EQ(fields, (QStringList{"nazwa=Dokument", "forma=Forma", "jd=Status", "lokalizacja=Lokalizacja",
                                       "uwagi=Uwagi"}));
    });
    // Put back so later tests do not print this footer.
    td_set.stopka1.clear();
}

// --- The edit dialog ---------------------------------------------------------------------------------------

TEST_F(Dokumenty, TheDialogAddsEditsAndClonesWithItsHeadings)
{
    // Cleared so that entries from other tests do not shift the positions checked at the end.
    TestMouldRegister::seen.clear();
    struct Case {
        const char* name;
        int mode;
        int id;
        const char* heading;
        const char* read;       // the name read
        const char* kept;       // lokalizacja kept
    };
    // Add starts empty; edit reads document 1 and clone reads document 2, including its location,
    // which the save keeps.
    const Case cases[] = {{"add", 0, 0, "Dodaj nowy dokument", "", ""},
                          {"edit", 1, 1, "Edytuj dokument", "Instrukcja", "Szafa A"},
                          {"clone", 2, 2, "Sklonuj dokument", "Rysunek", "Szafa B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int saved = edit(c.mode, c.id, [&](TDOKUMENTY_EDIT& d) {
            EXPECT_EQ(d.Label1->text(), QString::fromUtf8(c.heading));
            EXPECT_EQ(d.MultiEdit1->vString(), QString::fromUtf8(c.read));
            if (c.mode != 0) {
                EXPECT_EQ(d.MultiEdit3->vString(), QStringLiteral("Kubek [ K-1 ]"));
                // Tag holds the picked mould's id; here it is mould 1, read from the document.
                EXPECT_EQ(d.MultiEdit3->Tag, 1);
            }
            // A name typed by hand, blanks and all; the mould picked.
            d.MultiEdit1->setVString(QStringLiteral(" Karta %1 ").arg(c.name));
            d.MultiEdit2->setVBool(true);
            // Answers the mould register that MultiEdit3's button opens by picking mould 2.
            answerNextModal(pickMould(2));
            d.MultiEdit3ButtonClick();
            d.MultiEdit6->setVString(QStringLiteral("uwaga"));
            d.XiButton1Click();
        });
        ASSERT_GT(saved, 0);
        // New rows take the generator's ids; an edit keeps its own.
        EXPECT_EQ(saved, c.mode == 1 ? c.id : c.mode == 0 ? 101 : 102);
        EXPECT_EQ(value(QStringLiteral("select '[' || nazwa || ']|' || jest || '|' || id_m || '|' || "
                                       "coalesce(lokalizacja, '') || '|' || uwagi from dokumenty where id = %1")
                            .arg(saved)),
                  QStringLiteral("[ Karta %1 ]|1|2|%2|uwaga").arg(QString::fromUtf8(c.name), QString::fromUtf8(c.kept)));
    }
    // The clone left its source as it was.
    EXPECT_EQ(value(QStringLiteral("select nazwa || '|' || id_m from dokumenty where id = 2")), QStringLiteral("Rysunek|1"));
    // Five fixture rows plus the added and the cloned one make 7.
    EXPECT_EQ(value(QStringLiteral("select count(*) from dokumenty")), QStringLiteral("7"));
    // The mould register opened positioned on the dialog's mould.
    EXPECT_EQ(TestMouldRegister::seen.value(1).section(u' ', 0, 1), QStringLiteral("find 1"));
}

TEST_F(Dokumenty, TheNameComesFromDictionary17AsShown)
{
    // The phrase is taken from dictionary 17 and shown in the name box exactly as stored.
    const int saved = edit(0, 0, [&](TDOKUMENTY_EDIT& d) {
        answerNextModal(choosePhrase(QStringLiteral("Dokumentacja techniczna")));
        d.MultiEdit1ButtonClick();
        EXPECT_EQ(d.MultiEdit1->vString(), QStringLiteral("Dokumentacja techniczna"));
        answerNextModal(pickMould(1));
        d.MultiEdit3ButtonClick();
        d.XiButton1Click();
    });
    ASSERT_GT(saved, 0);
    // Availability was never ticked, so jest is stored as 0, not null.
    EXPECT_EQ(value(QStringLiteral("select nazwa || '|' || id_m || '|' || jest from dokumenty where id = %1").arg(saved)),
              QStringLiteral("Dokumentacja techniczna|1|0"));
}

TEST_F(Dokumenty, AMissingNameOrMouldAndAFailedSaveKeepTheDialogOpen)
{
    struct Case {
        const char* name;
        std::function<void(TDOKUMENTY_EDIT&)> set;
        QString message;
    };
    // The refused case must come last: its trigger blocks every later update of dokumenty for the
    // rest of the test.
    const Case cases[] = {
        {"no name", [](TDOKUMENTY_EDIT& d) { d.MultiEdit1->setVString(QStringLiteral("  ")); }, shown(kRequired)},
        {"mould gone", [](TDOKUMENTY_EDIT&) {}, shown(kRequired)},
        {"refused",
         [](TDOKUMENTY_EDIT& d) {
             // A mould id is set by hand so the dialog's own check passes and the save reaches the
             // database, where the trigger refuses it.
             d.MultiEdit3->Tag = 1;
             sql(QStringLiteral("create exception DOK_REFUSED 'Dokumenty zablokowane'"));
             sql(QStringLiteral("create trigger DOK_REFUSE for dokumenty before update as begin "
                                "exception DOK_REFUSED; end"));
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        msgs.texts.clear();
        bool stayed = false;
        // Document 5's mould 99 does not exist, so the dialog opens with an empty mould box and
        // Tag 0.
        const int saved = edit(1, 5, [&](TDOKUMENTY_EDIT& d) {
            EXPECT_EQ(d.MultiEdit1->vString(), QStringLiteral("Karta"));
            EXPECT_EQ(d.MultiEdit3->Tag, 0);   // its mould is gone
            EXPECT_EQ(d.MultiEdit3->vString(), QString());
            c.set(d);
            // Queued before the click, as the save reports through a modal message box.
            answerNextModal(msgs.record());
            d.XiButton1Click();
            // Read inside work, before edit() rejects a dialog that is still open.
            stayed = d.isVisible();
        });
        EXPECT_TRUE(stayed);
        EXPECT_LE(saved, 0);
        ASSERT_EQ(msgs.texts.size(), 1);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Nie udało się zapisać rekordu"))) << msgs.texts[0].toStdString();
            EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Dokumenty zablokowane"))) << msgs.texts[0].toStdString();
        } else {
            EXPECT_TRUE(msgs.texts[0].contains(c.message)) << msgs.texts[0].toStdString();
        }
    }
    // None of the three attempts changed the row.
    EXPECT_EQ(value(QStringLiteral("select nazwa || '|' || id_m from dokumenty where id = 5")), QStringLiteral("Karta|99"));
}

TEST_F(Dokumenty, ADocumentThatCannotBeReadIsToldAndTheDialogDoesNotOpen)
{
    // Edit and clone both have to read the record first, and 42 is not in the fixture.
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        msgs.texts.clear();
        TDOKUMENTY_EDIT d(nullptr);
        d.mode = uint8_t(mode);
        d.idd = 42;
        answerNextModal(msgs.record());
        // exec() returns Rejected without the dialog being shown; the only modal is the message
        // about the failed read.
        EXPECT_EQ(d.exec(), int(QDialog::Rejected));
        EXPECT_TRUE(d.ReadFailed());
        // Both idd and Tag end as 0, so a caller cannot take this for a saved document.
        EXPECT_EQ(d.idd, 0);
        EXPECT_EQ(d.Tag, 0);
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Nie udało się odczytać rekordu"))) << msgs.texts[0].toStdString();
    }
}

TEST_F(Dokumenty, DeletingAMouldKeepsItsDocumentsWhichThenAskForAMould)
{
    // The database procedure removes mould 1; its documents 1 and 2 keep pointing at it.
    sql(QStringLiteral("execute procedure DELETE_FORMY(1)"));
    EXPECT_EQ(value(QStringLiteral("select list(id) from (select id from dokumenty where id_m = 1 order by id)")),
              QStringLiteral("1,2"));
    open([&](TDOKUMENTY& r) {
        const std::map<int, QString> all = listed(r);
        EXPECT_EQ(all.size(), 5u);
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        // The lost mould reads as an empty name in the list.
        EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("forma")), QString());
        // Its dialog asks for a mould; a new one is saved.
        answerNextModal([&](QWidget* w) {
            auto* d = dynamic_cast<TDOKUMENTY_EDIT*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->MultiEdit3->Tag, 0);
            answerNextModal(msgs.record());
            d->XiButton1Click();
            answerNextModal(pickMould(2));
            d->MultiEdit3ButtonClick();
            d->XiButton1Click();
        });
        r.XiButton_AddClick(r.XiButton_edit);
        // After the edit the register stays on document 1 and shows its new mould.
        EXPECT_EQ(r.DSA->ID(1), 1);
        EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("forma")), QStringLiteral("Pokrywa [ P-2 ]"));
    });
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].contains(shown(kRequired)));
    EXPECT_EQ(value(QStringLiteral("select id_m from dokumenty where id = 1")), QStringLiteral("2"));
}

TEST_F(Dokumenty, ADeleteAsksByNameAndRemovesTheRow)
{
    open([&](TDOKUMENTY& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 3));
        QStringList asked;
        // Answers the confirmation with "Tak" and records its text, which has to name the
        // document.
        answerNextModal(recordTexts(&asked, QStringLiteral("Tak")));
        r.XiButton_deleteClick();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("Atest"))) << asked[0].toStdString();
        EXPECT_EQ(listed(r).count(3), 0u);
    });
    EXPECT_EQ(value(QStringLiteral("select count(*) from dokumenty where id = 3")), QStringLiteral("0"));
}

// --- Local file links --------------------------------------------------------------------------------------

class LocalLinks : public Dokumenty {
protected:
    // The key as the file on disk holds it now.
    static QString stored(int n, int fid)
    {
        // A second reader of the same file, so only values already written to disk are seen, not
        // values held in memory.
        TMemIniFile again(ini().fileName());
        return again.readString(TLocalLink::Section(), TLocalLink::LinkKey(n, fid), QStringLiteral("<none>"));
    }
    // The dialog of mould fid through LokalneLinki; work runs while it shows.
    static void open(int fid, const std::function<void(TLocalLink&)>& work)
    {
        // Set only if the links dialog itself showed; any other window is closed so LokalneLinki
        // can return.
        bool ran = false;
        answerNextModal([&](QWidget* w) {
            auto* d = dynamic_cast<TLocalLink*>(w);
            if (!d) {
                ADD_FAILURE() << "not the links dialog: " << w->metaObject()->className();
                w->close();
                return;
            }
            // The global linki must point at the open dialog while it shows and be reset once
            // LokalneLinki returns.
            EXPECT_EQ(linki, d);
            ran = true;
            work(*d);
            d->close();
        });
        TD_FO->LokalneLinki(fid);
        EXPECT_TRUE(ran);
        EXPECT_EQ(linki, nullptr);
    }
    // Picked files live here and are removed with the fixture.
    QTemporaryDir files;
};

TEST_F(LocalLinks, APickedFileIsWrittenAtOnceAndShownOnlyForItsMould)
{
    const QString file = files.filePath(QStringLiteral("Rysunki/kubek.pdf"));
    put(file, "pdf");
    open(1, [&](TLocalLink& d) {
        // The header is plain text, so a mould name holding markup would be shown literally; note
        // the two blanks before the mould.
        EXPECT_EQ(d.Label2->text(), QStringLiteral("Linki do plików na tym komputerze dla  formy Kubek [K-1]"));
        EXPECT_EQ(d.Label2->textFormat(), Qt::PlainText);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(d.MultiEdit[n]->vString(), QString()) << n;
        answerNextModal(chooseFile(file));
        // The box's button opens the file dialog, which chooseFile answers.
        d.MultiEdit[2]->button()->click();
        EXPECT_EQ(d.MultiEdit[2]->vString(), file);
        // Read from disk while the dialog is still open, so the pick must be written immediately,
        // not on close.
        EXPECT_EQ(stored(2, 1), file);   // before the dialog closes
    });
    // Only slot 2 was written.
    EXPECT_EQ(stored(1, 1), QStringLiteral("<none>"));
    // Links are kept per mould, so mould 2 sees none of mould 1's.
    open(2, [](TLocalLink& d) {
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(d.MultiEdit[n]->vString(), QString()) << n;
    });
    open(1, [&](TLocalLink& d) { EXPECT_EQ(d.MultiEdit[2]->vString(), file); });
}

TEST_F(LocalLinks, OtworzOpensLocalFilesOnlyAndTellsWhatWentWrong)
{
    const QString file = files.filePath(QStringLiteral("karta.txt"));
    put(file, "karta");
    UrlCatcher urls;
    struct Case {
        const char* name;
        QString text;
        bool opens;
        QString message;   // "" none
    };
    const QString missing = files.filePath(QStringLiteral("nie_ma.pdf"));
    // Only an existing local path opens. Blanks do nothing and say nothing. A missing path, a web
    // address or a file URL is reported as not found and never handed to the desktop, even though
    // UrlCatcher would accept those schemes.
    const Case cases[] = {
        {"typed", file, true, QString()},
        {"empty", QStringLiteral("   "), false, QString()},
        {"missing", missing, false, shown(QStringLiteral("Nie znaleziono pliku<br>") + richtext::escape(missing))},
        {"address", QStringLiteral("http://example.com/a.pdf"), false,
         shown(QStringLiteral("Nie znaleziono pliku<br>http://example.com/a.pdf"))},
        {"file url", QUrl::fromLocalFile(file).toString(), false, QStringLiteral("Nie znaleziono pliku")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        urls.urls.clear();
        msgs.texts.clear();
        open(1, [&](TLocalLink& d) {
            d.MultiEdit[3]->setVString(c.text);
            // Queued only when a message is expected, so a case that expects none has no answer
            // waiting.
            if (!c.message.isEmpty())
                answerNextModal(msgs.record());
            d.XiButton[3]->click();
        });
        EXPECT_EQ(urls.urls.size(), c.opens ? 1 : 0);
        if (c.opens) {
            // The typed path reaches the desktop as a file URL.
            EXPECT_EQ(urls.urls.value(0), QUrl::fromLocalFile(file));
        }
        EXPECT_EQ(msgs.texts.size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(msgs.texts.value(0).contains(c.message)) << msgs.texts.value(0).toStdString();
        }
    }
    // The typed path was not kept.
    open(1, [](TLocalLink& d) { EXPECT_EQ(d.MultiEdit[3]->vString(), QString()); });
    EXPECT_EQ(stored(3, 1), QStringLiteral("<none>"));
}

TEST_F(LocalLinks, ALinkThatCannotBeWrittenIsToldAndTheBoxKeepsTheName)
{
    const QString file = files.filePath(QStringLiteral("a.pdf"));
    put(file, "a");
    // The INI file's path is taken by a folder (read-only modes do not stop root).
    const QString folder = files.filePath(QStringLiteral("ini_as_folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The real INI object is set aside and put back after the dialog, so later tests write to the
    // right file.
    std::unique_ptr<TMemIniFile> saved = std::move(LorkanPlus->CFG->A.AppLIniFile);
    // A folder cannot be written over as a file, so saving the link fails.
    LorkanPlus->CFG->A.AppLIniFile = std::make_unique<TMemIniFile>(folder);
    open(1, [&](TLocalLink& d) {
        answerNextModal(chooseFile(file));
        answerNextModal(msgs.record());
        d.MultiEdit[1]->button()->click();
        // Even when the write fails, the box keeps the picked name.
        EXPECT_EQ(d.MultiEdit[1]->vString(), file);
    });
    // Still the folder-backed INI: the failed save leaves no value in memory either.
    EXPECT_FALSE(ini().valueExists(TLocalLink::Section(), TLocalLink::LinkKey(1, 1)));
    LorkanPlus->CFG->A.AppLIniFile = std::move(saved);
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Nie udało się zapisać linku"))) << msgs.texts[0].toStdString();
    // The failed write did not replace the folder.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// --- The pane and the mould register -------------------------------------------------------------------------

class MouldCard : public Dokumenty {
protected:
    // Both modules are needed: the mould register comes from the moulds module and the documents
    // pane from the parts module.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MouldsModule, PartsModule}); }
    void SetUp() override
    {
        Dokumenty::SetUp();
        // Registered again for each test because the base TearDown clears the TFORMY form class.
        TD_FO->RegisterModules({MouldsModule});
        // Window slots are reset and registered again so that each test opens the mould register
        // in the same way.
        testsupport::resetWindowSlots();
        TD_FO->WindowRegister();
        ini().eraseSection(QStringLiteral("1000"));
    }

    // Returns the page of AdvPageControl2 whose tab text equals caption, or nullptr when no tab
    // has it.
    static QWidget* tab(TFORMY& reg, const QString& caption)
    {
        for (int t = 0; t < reg.AdvPageControl2->count(); ++t)
            if (reg.AdvPageControl2->tabText(t) == caption)
                return reg.AdvPageControl2->widget(t);
        return nullptr;
    }
    // The mould register on mould fid; work runs once it shows.
    static void openRegister(int fid, const std::function<void(TFORMY&)>& work)
    {
        bool ran = false;
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* reg = dynamic_cast<TFORMY*>(w);
            if (!reg) {
                ADD_FAILURE() << "not the mould register: " << w->metaObject()->className();
                w->close();
                return;
            }
            // Stopped before work so that its timeouts cannot act while the test steps through the
            // register.
            reg->Timer1->stop();
            ran = true;
            work(*reg);
            reg->close();
        }));
        // fid is the mould the register opens on; 0 is used once every mould has been deleted.
        TD_FO->BazaForm(fid);
        EXPECT_TRUE(ran);
    }
    static QStringList names(TDOKUMENTY_D& pane)
    {
        QStringList out;
        tdb::DataSet& ds = *pane.DSA->A[1].DS;
        ds.fetchAll();
        for (int row = 0; row < ds.rowCount(); ++row)
            out << ds.field(row, QStringLiteral("nazwa")).asString();
        // Sorted so that the checks ignore the pane's own order; "<b>x" sorts before "Atest"
        // because '<' comes before 'A'.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(MouldCard, TheDocumentsTabListsTheCurrentMouldsDocumentsReadOnly)
{
    openRegister(1, [](TFORMY& reg) {
        QStringList tabs;
        for (int t = 0; t < reg.AdvPageControl2->count(); ++t)
            tabs << reg.AdvPageControl2->tabText(t);
        // The Documents tab has to follow Części and sit immediately before Pliki.
        const qsizetype docs = tabs.indexOf(QStringLiteral("Dokumenty"));
        ASSERT_GE(docs, 0) << tabs.join(u',').toStdString();
        EXPECT_LT(tabs.indexOf(QStringLiteral("Części")), docs);
        EXPECT_EQ(tabs.indexOf(QStringLiteral("Pliki")), docs + 1);

        QWidget* page = reg.AdvPageControl2->widget(int(docs));
        // The pane may be nested inside the page or be the page itself.
        auto* pane = page->findChild<TDOKUMENTY_D*>();
        if (!pane)
            pane = qobject_cast<TDOKUMENTY_D*>(page);
        ASSERT_NE(pane, nullptr);
        reg.AdvPageControl2->setCurrentWidget(page);
        for (int mould : {1, 2}) {
            ASSERT_TRUE(reg.DSA->LocateId(1, mould));
            // zakladki() is called after each move so the open tab follows the current mould; the
            // pane's detail_id and its list must then match that mould.
            reg.zakladki();
            EXPECT_EQ(pane->detail_id, mould);
            EXPECT_EQ(names(*pane), mould == 1 ? (QStringList{"Instrukcja", "Rysunek"})
                                               : (QStringList{"<b>x", "Atest"}));
        }
        EXPECT_TRUE(pane->Panel_edit->isHidden());
        QStringList titles;
        for (int c = 0; c < pane->XDBGrid1->model()->columnCount(); ++c)
            titles << pane->XDBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"Dostępny", "Dokument", "Lokalizacja", "Kopia", "Uwagi"}));
        bool opened = false;
        // Any modal that shows would count as opened; none should, because the pane is read-only.
        answerNextModal([&](QWidget* m) {
            opened = true;
            rejectModal()(m);
        });
        pane->XDBGrid1->setCurrentIndex(pane->XDBGrid1->model()->index(0, 1));
        pane->XDBGrid1CellClick(pane->XDBGrid1->model()->index(0, 1));
        pane->XDBGrid1DblClick();
        pane->XiButton_AddClick(pane->XiButton_Add);
        pane->XiButton_deleteClick();
        EXPECT_FALSE(opened);
        // The unused answer is removed so it cannot answer a modal later in the test.
        clearModalAnswers();
    });
}

TEST_F(MouldCard, LinkiLokalneOpensTheLinksOfTheCurrentMouldAndNothingOnAnEmptyList)
{
    openRegister(2, [](TFORMY& reg) {
        EXPECT_TRUE(reg.XiButton_MarkOp->isEnabled());
        ASSERT_TRUE(reg.DSA->LocateId(1, 2));
        int idF = 0;
        QString header;
        answerNextModal([&](QWidget* w) {
            auto* d = dynamic_cast<TLocalLink*>(w);
            ASSERT_NE(d, nullptr);
            idF = d->idF;
            header = d->Label2->text();
            d->close();
        });
        // MarkOp opens the links dialog for the register's current mould, here mould 2.
        reg.XiButton_MarkOp->click();
        EXPECT_EQ(idF, 2);
        EXPECT_TRUE(header.endsWith(QStringLiteral("Pokrywa [P-2]"))) << header.toStdString();
    });
    // With formy empty, the register opens with no record at all.
    sql(QStringLiteral("delete from formy"));
    openRegister(0, [](TFORMY& reg) {
        ASSERT_TRUE(reg.DSA->NoRecord(1));
        reg.XiButton_MarkOp->click();
        // Nothing was queued, so any modal that opened would have been left unanswered; the count
        // shows none did.
        EXPECT_EQ(pendingModalAnswers(), 0);
    });
}

} // namespace

#include "test_dokumenty.moc"
