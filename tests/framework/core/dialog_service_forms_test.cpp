// Dialog service operations on the framework's own forms and on platform
// services: check list, information box with links, memo editor, text view,
// pop-up menu, quick help and folder choice.
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_f_datam.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "dialogs_library/file_bytes.h"
#include "framework/dataui/memostyler.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

using namespace testsupport;

namespace {

// Each test gets a fresh TLN_Dialog and its own temporary folder for the text and help files it
// writes.
class DialogForms : public ::testing::Test {
protected:
    // Drops any queued modal answer that no dialog took, so a test whose dialog never opened
    // cannot leave its answer for the next test's dialog.
    void TearDown() override { clearModalAnswers(); }
    TLN_Dialog D;
    QTemporaryDir dir;
};

// Returns the check boxes in findChildren order. The check-list cases click b.at(toggle) and then
// expect ch[toggle] to flip, so this order must match the item index.
QList<QCheckBox*> boxes(QWidget* w) { return w->findChildren<QCheckBox*>(); }

} // namespace

TEST_F(DialogForms, checkListTakesAndGivesTheFlags)
{
    // Count -1 must show no box, and 900 is cut to MaxItems. The result is both CheckList's return
    // value and the accept flag left behind. chAfter traces the flags: with OK, clicking item 1
    // sets ch[1]. With Anuluj, clicking item 0 does not clear ch[0].
    struct Case {
        const char* name;
        int count;
        int toggle;          // item clicked before closing, -1 none
        const char* button;
        bool result;
        int shownItems;
        std::vector<bool> chAfter;   // flags 0..2
    } cases[] = {
        {"empty list", -1, -1, "OK", true, 0, {true, false, true}},
        {"ok keeps the click", 2, 1, "OK", true, 3, {true, true, true}},
        {"cancel drops the click", 2, 0, "Anuluj", false, 3, {true, false, true}},
        {"count beyond the arrays", 900, -1, "OK", true, Tcheck_list_set::MaxItems, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tcheck_list_set& s = D.check_list_set;
        // Resets the whole record so flags and texts from the previous case do not carry over.
        s = Tcheck_list_set{};
        s.count = c.count;
        s.windowname = "Czynności";
        for (int i = 0; i < Tcheck_list_set::MaxItems; ++i)
            s.names[size_t(i)] = QString("<b>poz.</b> %1").arg(i);
        // Presets ch[0] and ch[2] so the cases can show that flags nobody clicks survive and that
        // a cancelled click is dropped.
        s.ch[0] = true;
        s.ch[2] = true;
        // Presets accept to the opposite of the expected result, so the check after the call
        // proves CheckList wrote it.
        s.accept = !c.result;
        int shown = -1;
        QString title;
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            const auto b = boxes(w);
            shown = int(b.size());
            if (c.toggle >= 0)
                b.at(c.toggle)->click();
            clickButton(c.button)(w);
        });
        EXPECT_EQ(D.CheckList(300, 400), c.result);
        EXPECT_EQ(title, "Czynności");
        EXPECT_EQ(shown, c.shownItems);
        EXPECT_EQ(s.accept, c.result);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.ch[size_t(i)], c.chAfter[size_t(i)]) << i;
    }
}

TEST_F(DialogForms, checkListTopTextShownOnlyWhenGiven)
{
    for (const QString& html : {QString(), QString("Zaznacz <b>czynności</b>")}) {
        D.check_list_set = Tcheck_list_set{};
        D.check_list_set.htmltxt = html;
        bool visible = !html.isEmpty();
        answerNextModal([&](QWidget* w) {
            // HTMLabel1 holds htmltxt; an empty text must leave it hidden.
            visible = w->findChild<QLabel*>("HTMLabel1")->isVisible();
            clickButton("OK")(w);
        });
        D.CheckList(200, 200);
        EXPECT_EQ(visible, !html.isEmpty());
    }
}

TEST_F(DialogForms, infoBoxAnchorTellsHowItClosed)
{
    // The anchor result is "OK" or "ANULUJ" for the buttons, the activated link target in upper
    // case ("edytuj_7" gives "EDYTUJ_7") and empty when the box is just closed. useAnuluj decides
    // whether the Anuluj button is visible.
    struct Case {
        const char* name;
        bool useAnuluj;
        std::function<void(QWidget*)> act;
        QString result;
    } cases[] = {
        {"ok", true, [](QWidget* w) { clickButton("OK")(w); }, "OK"},
        {"anuluj", true, [](QWidget* w) { clickButton("Anuluj")(w); }, "ANULUJ"},
        {"link", false, [](QWidget* w) { emit w->findChild<QLabel*>("HTMLabel1")->linkActivated("edytuj_7"); }, "EDYTUJ_7"},
        {"closed", false, [](QWidget* w) { w->close(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool anulujVisible = false;
        QString title;
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            // Scans every button for the Anuluj caption; if there is none, anulujVisible stays
            // false.
            for (auto* b : w->findChildren<QAbstractButton*>())
                if (b->text() == "Anuluj")
                    anulujVisible = b->isVisible();
            c.act(w);
        });
        EXPECT_EQ(D.InfoBoxAnchor("imgx3 Brak <a href=\"edytuj_7\">danych</a>", "Niepoprawne dane", c.useAnuluj), c.result);
        EXPECT_EQ(title, "Niepoprawne dane");
        EXPECT_EQ(anulujVisible, c.useAnuluj);
    }
}

TEST_F(DialogForms, memoEditorReturnsTextOnlyAfterOk)
{
    // OK returns the edited text. Anuluj returns an empty string even though the text was changed.
    struct Case {
        const char* button;
        QString result;
    } cases[] = {{"OK", "linia 1\nlinia 2 dopisana"}, {"Anuluj", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QString title;
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            auto* memo = w->findChild<QPlainTextEdit*>();
            // Moves the cursor to the end so the typed words are appended to "linia 2" rather than
            // put in front of the text.
            memo->moveCursor(QTextCursor::End);
            memo->insertPlainText(" dopisana");
            clickButton(c.button)(w);
        });
        EXPECT_EQ(D.ADVMemoEdit("linia 1\nlinia 2"), c.result);
        EXPECT_EQ(title, "memo");
    }
    // In the Ex variant the title and width come from the arguments. OK without edits returns the
    // text unchanged.
    answerNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Opis");
        EXPECT_EQ(w->width(), 500);
        clickButton("OK")(w);
    });
    EXPECT_EQ(D.ADVMemoEditEx("x", "Opis", 500, 300, true), "x");
}

TEST_F(DialogForms, memoEditorGetsTheStylerAndTheMemoMenuUnlessSyntaxIsOff)
{
    // The global LN_F_DataM exists only for this test and is deleted and nulled at its end. In
    // both cases the memo must get a custom context menu.
    LN_F_DataM = new TLN_F_DataM;
    struct Case {
        bool disableSyntax;
        bool styler;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disableSyntax);
        // Starts styled at the opposite of the expected value, so it only matches if the answer
        // really ran.
        bool styled = !c.styler, menu = false;
        answerNextModal([&](QWidget* w) {
            auto* memo = w->findChild<QPlainTextEdit*>();
            // The styler is looked up as a child of the memo's text document.
            styled = memo->document()->findChild<TMemoStyler*>() != nullptr;
            menu = memo->contextMenuPolicy() == Qt::CustomContextMenu;
            clickButton("OK")(w);
        });
        EXPECT_EQ(D.ADVMemoEditEx("begin", "Opis", 400, 300, c.disableSyntax), "begin");
        EXPECT_EQ(styled, c.styler);
        EXPECT_TRUE(menu);
    }
    delete LN_F_DataM;
    LN_F_DataM = nullptr;
}

TEST_F(DialogForms, textFileViewShowsExistingFileOnly)
{
    const QString path = dir.filePath("opis.txt");
    // The file uses CRLF line ends and a trailing line break. The view must show LF lines with no
    // trailing empty line.
    ASSERT_TRUE(filebytes::write(path, "pierwsza\r\ndruga\r\n"));

    QString text, title;
    bool readOnly = false;
    answerNextModal([&](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>();
        text = memo->toPlainText();
        readOnly = memo->isReadOnly();
        title = w->windowTitle();
        clickButton("OK")(w);
    });
    D.TxtFileView(path, "Opis");
    EXPECT_EQ(text, "pierwsza\ndruga");
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(title, "Opis");

    // For a file that does not exist no dialog opens, so the queued answer stays pending and the
    // count is 1.
    answerNextModal(acceptModal());
    D.TxtFileView(dir.filePath("brak.txt"), "Opis");
    EXPECT_EQ(pendingModalAnswers(), 1);
}

TEST_F(DialogForms, tapPopUpReturnsTheTextsPosition)
{
    // The result is the chosen text's index in the given list. So an empty gap is left out of the
    // menu but still counts: "Usuń" is index 2 with 2 entries. Only the first 32 texts are shown.
    // A list of empty texts shows no menu and returns -1.
    struct Case {
        const char* name;
        QStringList items;
        QString choose;   // empty: close without a choice
        int result;
        int entries;
    } cases[] = {
        {"gap keeps positions", {"Edytuj", "", "Usuń"}, "Usuń", 2, 2},
        {"closed", {"Edytuj", "Usuń"}, "", -1, 2},
        {"at most 32", [] { QStringList l; for (int i = 0; i < 40; ++i) l << QString("p%1").arg(i); return l; }(), "p31", 31, 32},
        {"nothing to show", {"", ""}, "", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int entries = 0;
        // The timer is armed only when a menu should open. Otherwise its callback would find no
        // active pop-up.
        if (c.entries > 0) {
            // A zero-delay timer runs once TapPopUp's pop-up is spinning its own event loop. It
            // then finds the menu as the active pop-up widget.
            QTimer::singleShot(0, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_TRUE(menu);
                entries = int(menu->actions().size());
                for (QAction* a : menu->actions())
                    if (a->text().remove(QLatin1Char('&')) == c.choose) {
                        a->trigger();
                        // Hiding the menu ends TapPopUp's loop after the choice is triggered.
                        menu->hide();
                        return;
                    }
                menu->hide();
            });
        }
        EXPECT_EQ(D.TapPopUp(c.items), c.result);
        EXPECT_EQ(entries, c.entries);
    }
}

// Every entry gets the first letter that no entry before it took; a text's own
// "&" is a character, and the letter key chooses its entry.
TEST_F(DialogForms, tapPopUpGivesHotKeys)
{
    // Trace: "Z bazy firm" takes Z and "Wpisz ręcznie" takes W. "Zapisz & zamknij" finds Z taken
    // and takes a, and its own & is doubled. "zamknij" finds z and a taken, regardless of case,
    // and takes m. "ZAW" has no free letter and gets no marker. The gap at index 2 makes "zamknij"
    // result 4.
    const QStringList items{"Z bazy firm", "Wpisz ręcznie", "", "Zapisz & zamknij", "zamknij", "ZAW"};
    struct Case {
        Qt::Key key;
        int result;
    } cases[] = {{Qt::Key_W, 1}, {Qt::Key_M, 4}, {Qt::Key_A, 3}};
    for (const Case& c : cases) {
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction* a : menu->actions())
                captions << a->text();
            // A working hot key closes the menu. A menu still visible afterwards means the key
            // matched nothing.
            QTest::keyClick(menu, c.key);
            if (menu->isVisible()) {
                ADD_FAILURE() << "the key chose nothing";
                menu->hide();
            }
        });
        EXPECT_EQ(D.TapPopUp(items), c.result) << c.key;
        EXPECT_EQ(captions, QStringList({"&Z bazy firm", "&Wpisz ręcznie", "Z&apisz && zamknij", "za&mknij", "ZAW"}));
    }
}

TEST(DialogServiceText, fastHelpTopicAndRounding)
{
    // Both "###0012" and "###12" open topic 12, and the text after the number on a header line is
    // not taken. Lines starting with a single # are skipped. The lines of every section with the
    // number are joined with no separator, and the next header ends a section. So 12 gives
    // "<b>Forma</b> to narzędzie<br>krótki numer" and 14 gives empty.
    const QStringList lines{"# pomoc", "###0012 Formy", "<b>Forma</b> ", "# uwaga", "to narzędzie<br>",
                            "###0013", "Maszyny", "###12", "krótki numer"};
    struct Case {
        int nr;
        QString text;
    } cases[] = {{12, "<b>Forma</b> to narzędzie<br>krótki numer"}, {13, "Maszyny"}, {14, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(TLN_Dialog::FastHelpTopic(lines, c.nr), c.text) << c.nr;

    // Ties go to the even neighbour: 2.5→2, 3.5→4, -2.5→-2 and 0.5→0. Other values round to the
    // nearest, so 2.4999→2. NaN gives 0.
    struct Round {
        double v;
        int r;
    } rounds[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {0.5, 0}, {1.5, 2},
                  // Outside the 32-bit range the calculator's number saturates.
                  {3e9, 2147483647}, {-3e9, -2147483647 - 1}, {2147483647.4, 2147483647},
                  {1e300, 2147483647}, {-HUGE_VAL, -2147483647 - 1}, {NAN, 0}};
    for (const Round& r : rounds)
        EXPECT_EQ(TLN_Dialog::RoundHalfEven(r.v), r.r) << r.v;
}

TEST_F(DialogForms, fastHelpShowsTopicOrTellsTheFileIsMissing)
{
    const QString path = dir.filePath("pomoc.txt");
    ASSERT_TRUE(filebytes::write(path, "###0007\r\n<b>Harmonogram</b>\r\n"));

    struct Case {
        QString file;
        QString title;
        QString label;
    } cases[] = {{path, "Pomoc", "Harmonogram"}, {dir.filePath("brak.txt"), "!", "Brak pliku " + dir.filePath("brak.txt")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        LorkanPlus->CFG->S.FastHelpFile = c.file;
        QString title, labels;
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            for (auto* l : w->findChildren<QLabel*>())
                labels += l->text();
            clickButton("OK")(w);
        });
        D.FastHelp(7, "Pomoc");
        EXPECT_EQ(title, c.title);
        EXPECT_TRUE(labels.contains(c.label)) << labels.toStdString();
    }
    // Clears the global help file setting so later tests do not read this test's file.
    LorkanPlus->CFG->S.FastHelpFile.clear();
}

TEST_F(DialogForms, folderDialogAndBalloonWithoutTray)
{
    answerNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->windowTitle(), "Folder kopii");
        dlg->selectFile(dir.path());
        static_cast<QDialog*>(dlg)->accept();
    });
    // The paths are compared as QDir, so spelling differences such as a trailing separator do not
    // matter. A rejected dialog returns an empty string.
    EXPECT_EQ(QDir(D.GetFolder(dir.path(), "Folder kopii", "Wybierz folder")), QDir(dir.path()));
    answerNextModal(rejectModal());
    EXPECT_EQ(D.GetFolder(dir.path(), "Folder kopii", ""), "");

    // No tray icon: nothing is shown and nothing fails.
    LorkanPlus->CFG->Current_TrayIcon = nullptr;
    D.Balon("ViveVeru", "3 nowe wiadomości", 1);
    EXPECT_EQ(pendingModalAnswers(), 0);
}
