// The set-up procedure editor TSMED_Editor over the blob smed of maszyny_lf,
// alone and from the mould register's machines tab, on fresh embedded
// databases offscreen.
#include "app/moulds/formy.h"
#include "app/moulds/smed_editor.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dataset.h"
#include "platform/richtext/rtf.h"
#include "support/moulds_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// A procedure as another editor stored it: a centred bold heading in red, a
// bullet, a plain line in a smaller font of its own.
const char kStored[] =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1"
    "\\pard\\qc\\cf1\\b\\f0\\fs24 Monta\\'bf\\cf0\\b0\\par"
    "\\pard{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360 Dokr\\'eaci\\'e6 "
    "\\'9cruby\\par\\pard\\f1\\fs20 Koniec\\par}";

class SmedEditor : public MouldsTest {
protected:
    // Three batches: the rows, then the exception, then the trigger that uses it. The links of
    // mould 1 are: machine 1 with no smed, machine 2 with the RTF, and machines 3 and 4 with plain
    // text, where the trigger refuses any update of machine 3.
    QList<QStringList> Fixture() const override
    {
        return {
            {
                QStringLiteral("insert into formy (id, nazwa, kod1, fp, status) values (1, 'Kubek <1>', 'K&1', 1, 0)"),
                QStringLiteral("insert into maszyny (id, nazwa, symbol1) values (1, 'Prasa', 'A1')"),
                QStringLiteral("insert into maszyny (id, nazwa, symbol1) values (2, 'Wtryskarka <B>', 'B&2')"),
                QStringLiteral("insert into maszyny (id, nazwa, symbol1) values (3, 'Zablokowana', 'Z3')"),
                QStringLiteral("insert into maszyny (id, nazwa, symbol1) values (4, 'Stara', 'S4')"),
                QStringLiteral("insert into maszyny_lf (idm, idf) values (1, 1)"),
                QStringLiteral("insert into maszyny_lf (idm, idf, smed) values (2, 1, '%1')")
                    .arg(QString::fromLatin1(kStored).replace(u'\'', QStringLiteral("''"))),
                QStringLiteral("insert into maszyny_lf (idm, idf, smed) values (3, 1, 'Krok 1')"),
                QStringLiteral("insert into maszyny_lf (idm, idf, smed) values (4, 1, 'Zdjąć')"),
            },
            // The plant forbids changing the procedure of machine 3.
            {QStringLiteral("create exception e_smed_locked 'Procedura zablokowana'")},
            {QStringLiteral("create trigger t_smed_locked for maszyny_lf before update as begin "
                            "if (new.idm = 3) then exception e_smed_locked; end")},
        };
    }

    // Reads the raw bytes of the link of machine idm with mould 1 in its own transaction; "<no
    // row>" marks a missing link and is distinct from an empty blob.
    static QByteArray stored(int idm)
    {
        tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
        q.transaction().start();
        q.setSql(QStringLiteral("select smed from maszyny_lf where idm = :idm and idf = 1"));
        q.setParam(0, idm);
        q.exec();
        const QByteArray b = q.eof() ? QByteArray("<no row>") : q.field(0).asBytes();
        q.close();
        q.transaction().commit();
        return b;
    }

    // Opens the editor on machine idm and mould 1; work runs while it is shown.
    static int edit(int idm, const std::function<void(TSMED_Editor&)>& work, bool* opened = nullptr)
    {
        // BuildForm reads the procedure before exec; when the read fails, the dialog is never
        // shown.
        TSMED_Editor e(nullptr);
        e.id_m = idm;
        e.id_f = 1;
        e.BuildForm();
        bool ran = false;
        answerNextModal([&](QWidget* w) {
            ran = true;
            work(*static_cast<TSMED_Editor*>(w));
            // Closes the editor when work left it open, so exec returns.
            if (w->isVisible())
                w->close();
        });
        e.exec();
        // With opened given, a dialog that never showed is allowed; without it, the dialog must
        // have shown.
        if (opened)
            *opened = ran;
        else
            EXPECT_TRUE(ran);
        // The queued answer was never used and is removed, so it cannot answer a later modal.
        if (!ran)
            clearModalAnswers();
        // 10 after a successful OK; 0 after a failed save or a close.
        return e.Tag;
    }
};

// Every position of the text, from the start to the end, with the toolbar's
// state at each; the whole text and then each character are selected on the way.
QStringList walk(TSMED_Editor& e)
{
    QStringList states;
    // From the start, a selection over every format the text has.
    e.Editor->moveCursor(QTextCursor::Start);
    // Selecting everything first puts a selection across every format on the way.
    e.Editor->selectAll();
    QTextCursor c(e.Editor->document());
    c.movePosition(QTextCursor::Start);
    do {
        // Selects one character and then collapses back to the caret, so each state is the toolbar
        // after a selection change as well as after a caret move.
        QTextCursor one = c;
        if (one.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor))
            e.Editor->setTextCursor(one);
        e.Editor->setTextCursor(c);
        QString state;
        // Each state is bold, centred and bullet flags followed by the colour box's name; for
        // example "BC-Czerwony" is bold, centred, no bullet, red.
        state += e.BoldButton->isChecked() ? u'B' : u'-';
        state += e.CenterAlign->isChecked() ? u'C' : u'-';
        state += e.BulletsButton->isChecked() ? u'*' : u'-';
        states << state + e.ColorBox->currentText();
    } while (c.movePosition(QTextCursor::NextCharacter));
    return states;
}

} // namespace

TEST_F(SmedEditor, AnEmptyProcedureOpensEmptyAndSavesAValidEmptyRtf)
{
    const int tag = edit(1, [](TSMED_Editor& e) {
        // Machine 1's link has no smed at all.
        EXPECT_TRUE(e.Editor->document()->isEmpty());
        // The first number follows the caret's column and the second its line, both from 1; the
        // count is of characters.
        EXPECT_EQ(e.StatusPanel0->text(), QStringLiteral("W:1  K:1"));
        EXPECT_EQ(e.StatusPanel1->text(), QStringLiteral("0 znaków"));
        e.XiButton1->click();
    });
    EXPECT_EQ(tag, 10);
    const QByteArray rtf = stored(1);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    QTextDocument back;
    // The saved bytes must parse as RTF and give an empty document back.
    richtext::readRtf(rtf, back);
    EXPECT_TRUE(back.isEmpty());
}

TEST_F(SmedEditor, AStoredProcedureKeepsItsFormattingAndMovingTheCaretChangesNothing)
{
    QTextDocument expected;
    // The stored RTF read by the library itself gives the reference document.
    richtext::readRtf(QByteArray(kStored), expected);
    const int tag = edit(2, [](TSMED_Editor& e) {
        EXPECT_EQ(e.Editor->toPlainText(), QStringLiteral("Montaż\nDokręcić śruby\nKoniec"));
        const QStringList states = walk(e);
        // The heading is bold, red and centred, the second line a bullet, the last plain.
        EXPECT_EQ(states.first(), QStringLiteral("BC-Czerwony"));
        // Position 8 falls inside the second line, the bullet.
        EXPECT_EQ(states[8], QStringLiteral("--*Czarny"));
        EXPECT_EQ(states.last(), QStringLiteral("---Czarny"));
        e.XiButton1->click();
    });
    EXPECT_EQ(tag, 10);
    // After the walk and OK the stored bytes equal the library's own RTF of the reference, so
    // neither reading nor moving the caret changed the formatting.
    EXPECT_EQ(stored(2), richtext::writeRtf(expected));
}

TEST_F(SmedEditor, TheToolbarFormatsTheSelection)
{
    edit(1, [](TSMED_Editor& e) {
        QTest::keyClicks(e.Editor, QStringLiteral("Krok pierwszy"));
        QTextCursor c = e.Editor->textCursor();
        // Selects the first word, "Krok"; character formats apply to it, while alignment and
        // bullets apply to its whole paragraph.
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        e.Editor->setTextCursor(c);
        e.BoldButton->click();
        e.UnderlineButton->click();
        e.ColorBox->setCurrentIndex(e.ColorBox->findText(QStringLiteral("Niebieski")));
        e.FontSize->setValue(16);
        e.RightAlign->click();
        e.BulletsButton->click();
        // The alignment buttons carry a "Tag" property, 1 on the right-align button, and only the
        // chosen one stays checked.
        EXPECT_EQ(e.RightAlign->property("Tag").toInt(), 1);
        EXPECT_TRUE(e.RightAlign->isChecked());
        EXPECT_FALSE(e.LeftAlign->isChecked());
        e.XiButton1->click();
    });
    QTextDocument back;
    richtext::readRtf(stored(1), back);
    const QTextBlock b = back.begin();
    EXPECT_EQ(b.text(), QStringLiteral("Krok pierwszy"));
    EXPECT_NE(b.textList(), nullptr);
    EXPECT_TRUE(b.blockFormat().alignment() & Qt::AlignRight);
    const QTextCharFormat word = b.begin().fragment().charFormat();
    EXPECT_EQ(b.begin().fragment().text(), QStringLiteral("Krok"));
    EXPECT_EQ(word.fontWeight(), QFont::Bold);
    EXPECT_TRUE(word.fontUnderline());
    EXPECT_EQ(word.foreground().color(), QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(word.fontPointSize(), 16);
    // The fragment after "Krok" kept its own format, so the bold went only to the selection.
    EXPECT_NE((++b.begin()).fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST_F(SmedEditor, TheStatusBarCountsColumnLineAndEveryCharacterWithLineBreaks)
{
    edit(1, [](TSMED_Editor& e) {
        QTest::keyClicks(e.Editor, QStringLiteral("ab"));
        QTest::keyClick(e.Editor, Qt::Key_Return);
        QTest::keyClicks(e.Editor, QStringLiteral("cde"));
        EXPECT_EQ(e.StatusPanel0->text(), QStringLiteral("W:4  K:2"));
        EXPECT_EQ(e.StatusPanel1->text(), QStringLiteral("6 znaków"));
        QTest::keyClick(e.Editor, Qt::Key_Up);
        EXPECT_EQ(e.StatusPanel0->text(), QStringLiteral("W:3  K:1"));
        e.XiButton2->click();
    });
    // "Anuluj" writes nothing.
    EXPECT_TRUE(stored(1).isEmpty());
}

TEST_F(SmedEditor, APlainTextProcedureLoadsAsText)
{
    for (int idm : {3, 4})
        edit(idm, [idm](TSMED_Editor& e) {
            // Stored text that is not RTF is shown as it is.
            EXPECT_EQ(e.Editor->toPlainText(), idm == 3 ? QStringLiteral("Krok 1") : QStringLiteral("Zdjąć"));
            e.XiButton2->click();
        });
}

TEST_F(SmedEditor, AFailedWriteOrAVanishedLinkKeepsTheDialogOpenWithTheText)
{
    struct Case {
        const char* name;
        int idm;
        std::function<void()> meanwhile;
        QString message;
    };
    // Machine 3 is refused by the trigger, machine 1's link is deleted before OK, and machine 4's
    // text is changed by another connection before OK.
    const Case cases[] = {
        {"refused", 3, [] {}, QStringLiteral("Nie udało się zapisać rekordu<br>")},
        {"deleted", 1,
         [] { box().runOnMain({QStringLiteral("delete from maszyny_lf where idm = 1 and idf = 1")}); },
         QStringLiteral("Nie udało się zapisać rekordu<br>Nie znaleziono powiązania maszyny z formą.")},
        {"changed meanwhile", 4,
         [] { box().runOnMain({QStringLiteral("update maszyny_lf set smed = 'Inny' where idm = 4 and idf = 1")}); },
         QStringLiteral("Nie udało się zapisać rekordu<br>Rekord został zmieniony przez innego użytkownika. "
                        "Pola zmienione także przez niego: Procedura.")},
    };
    for (const Case& c : cases) {
        // Messages are counted per case; each failure must raise exactly one.
        msgs.texts.clear();
        const int tag = edit(c.idm, [&](TSMED_Editor& e) {
            e.Editor->setPlainText(QStringLiteral("Nowy tekst"));
            c.meanwhile();
            // Queued just before OK, so the failure's message is recorded and closed, and the
            // editor stays open to be checked.
            answerNextModal(msgs.record());
            e.XiButton1->click();
            EXPECT_TRUE(e.isVisible()) << c.name;
            EXPECT_EQ(e.Tag, 0) << c.name;
            EXPECT_EQ(e.Editor->toPlainText(), QStringLiteral("Nowy tekst")) << c.name;
            e.XiButton2->click();
        });
        EXPECT_EQ(tag, 0) << c.name;
        ASSERT_EQ(msgs.texts.size(), 1) << c.name;
        EXPECT_TRUE(msgs.texts[0].startsWith(c.message)) << msgs.texts[0].toStdString();
    }
    // None of the refused saves reached the database: machine 3 keeps its text and machine 4 keeps
    // the other connection's.
    EXPECT_EQ(stored(3), QByteArray("Krok 1"));
    EXPECT_EQ(stored(4), QByteArray("Inny"));
}

TEST_F(SmedEditor, AnUntouchedTextKeepsWhatAnotherStoredAndARepeatedOkWritesTheTyped)
{
    // Nothing typed: the other's text stays.
    int tag = edit(4, [](TSMED_Editor& e) {
        // The other connection changes the text while nothing was typed here; OK then succeeds and
        // keeps the other's text.
        box().runOnMain({QStringLiteral("update maszyny_lf set smed = 'Inny' where idm = 4 and idf = 1")});
        e.XiButton1->click();
    });
    EXPECT_EQ(tag, 10);
    EXPECT_EQ(stored(4), QByteArray("Inny"));
    // Typed over a change meanwhile: refused once, the second "OK" writes it.
    msgs.texts.clear();
    tag = edit(4, [this](TSMED_Editor& e) {
        e.Editor->setPlainText(QStringLiteral("Nowy tekst"));
        box().runOnMain({QStringLiteral("update maszyny_lf set smed = 'Drugi' where idm = 4 and idf = 1")});
        // One answer is queued, for the first OK's refusal; the count of one below shows the
        // second OK raised no message.
        answerNextModal(msgs.record());
        e.XiButton1->click();
        EXPECT_EQ(e.Tag, 0);
        // The second OK writes the typed text over the other's.
        e.XiButton1->click();
    });
    EXPECT_EQ(tag, 10);
    EXPECT_EQ(msgs.texts.size(), 1);
    EXPECT_NE(stored(4), QByteArray("Drugi"));
    EXPECT_TRUE(stored(4).contains("Nowy tekst"));
}

TEST_F(SmedEditor, AFailedReadIsReportedAndTheEditorDoesNotOpen)
{
    // A database without the column: the procedure cannot be read.
    box().runOnMain({QStringLiteral("drop trigger t_smed_locked")});
    // Without the column the read fails inside BuildForm.
    box().runOnMain({QStringLiteral("alter table maszyny_lf drop smed")});
    // Queued before edit, so it answers the read error shown by BuildForm; the editor never shows,
    // and edit removes its own unused answer.
    answerNextModal(msgs.record());
    bool opened = true;
    const int tag = edit(2, [](TSMED_Editor& e) { e.XiButton1->click(); }, &opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(tag, 0);
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Nie udało się odczytać procedury<br>")))
        << msgs.texts[0].toStdString();
}

// --- The machines tab ---------------------------------------------------------------------------------

TEST_F(SmedEditor, TheMachinesTabShowsTheProcedureAndEditsItForTheCurrentMachine)
{
    bool ran = false;
    // The register runs in its own event loop, shown by BazaForm below; every check runs inside
    // this answer.
    answerNextModal(inItsOwnLoop([&](QWidget* w) {
        auto* r = dynamic_cast<TFORMY*>(w);
        ASSERT_NE(r, nullptr);
        ran = true;
        // The timer is stopped and its handler called by hand nine times, so the tab's loading
        // steps run in a fixed order without waiting.
        r->Timer1->stop();
        auto* page = r->findChild<QWidget*>(QStringLiteral("AdvTabSheet_maszyny"));
        r->AdvPageControl2->setCurrentWidget(page);
        // Makes mould 1 current in the register's first data set before the ticks.
        ASSERT_TRUE(r->DSA->LocateId(1, 1));
        for (int tick = 1; tick <= 9; ++tick)
            r->Timer1Timer();
        tdb::DataSet& machines = *r->DSA->A[3].DS;
        ASSERT_TRUE(machines.isOpen());
        // The machine list is data set 3; making machine 2 current shows its RTF with the bold
        // heading, and machine 3 then shows plain text.
        ASSERT_TRUE(r->DSA->LocateId(3, 2));
        EXPECT_EQ(r->RichEdit1->toPlainText(), QStringLiteral("Montaż\nDokręcić śruby\nKoniec"));
        EXPECT_EQ(r->RichEdit1->document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
        ASSERT_TRUE(r->DSA->LocateId(3, 3));
        EXPECT_EQ(r->RichEdit1->toPlainText(), QStringLiteral("Krok 1"));

        ASSERT_TRUE(r->DSA->LocateId(3, 2));
        answerNextModal([](QWidget* m) {
            auto* e = dynamic_cast<TSMED_Editor*>(m);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->id_m, 2);
            EXPECT_EQ(e->id_f, 1);
            // The editor's header escapes the mould and machine names and codes.
            EXPECT_EQ(e->HTMLabel1->HTMLText(),
                      QStringLiteral("Procedura instalacji / deinstalacji (SMED) dla formy <b>Kubek &lt;1&gt; K&amp;1</b><br>"
                                     " na maszynie <b>Wtryskarka &lt;B&gt; B&amp;2"));
            e->Editor->setPlainText(QStringLiteral("Nowa procedura"));
            e->XiButton1->click();
        });
        // The button opens the editor for the current mould and machine; the answer above saves
        // new text.
        r->XiButton_SmedEdit->click();
        // The list is read again and the machine is current again, with its new text.
        EXPECT_EQ(r->DSA->ID(3), 2);
        EXPECT_EQ(r->RichEdit1->toPlainText(), QStringLiteral("Nowa procedura"));
        r->close();
    }));
    // Opens the register of mould 1 and returns after the answer closes it; the stored RTF then
    // holds the new text.
    TD_FO->BazaForm(1);
    EXPECT_TRUE(ran);
    QTextDocument back;
    richtext::readRtf(stored(2), back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Nowa procedura"));
}
