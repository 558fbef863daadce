// INI editor export: what reaches the disk for each way of closing it, the
// not-found and read-only cases, and the masked stored login.
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/file_bytes.h"
#include "support/modal_answer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The same stored-login INI as the error-dialog test, without the near-miss key names.
const QByteArray kServerIni = "[sql]\r\nbaza=srv/3050:\r\nuse_key=1\r\nkey=U1lTREJBJHRham5l\r\n";

// Filled inside the modal answer and checked after the export returns.
struct Seen {
    QString title, pathLine, memo;
    bool memoReadOnly = false;
};

// Records what the editor shows, optionally types into the memo, then clicks a button.
ModalAnswer editor(Seen* seen, const QString& append, const QString& button)
{
    // Captured by value, so append and button outlive the call that built the answer. The seen
    // pointer must stay valid until the dialog closes.
    return [=](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("AdvMemo1"));
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        ASSERT_TRUE(memo && edit);
        seen->title = w->windowTitle();
        seen->pathLine = edit->text();
        seen->memo = memo->toPlainText();
        seen->memoReadOnly = memo->isReadOnly();
        // An empty append leaves the memo unchanged, so OK should raise no save question.
        if (!append.isEmpty()) {
            memo->moveCursor(QTextCursor::End);
            memo->insertPlainText(append);
        }
        clickButton(button)(w);
    };
}

// s[1] is the window caption, s[2] the file path and b[0] requests read-only. The UTF-8 copies
// live until the export returns, which in these tests gives 1 after OK and 0 after Anuluj.
int runEditor(const QString& caption, const QString& path, bool readOnly)
{
    const QByteArray c = caption.toUtf8(), f = path.toUtf8();
    TDLL_Params p{};
    p.s[0] = "Plik <b>serwer.ini</b>";
    p.s[1] = c.constData();
    p.s[2] = f.constData();
    p.b[0] = readOnly;
    return QDLLinieditor(p);
}

using IniEditor = ServerIniTest<kServerIni>;

} // namespace

TEST_F(IniEditor, closingWaysDecideWhatIsWritten)
{
    struct Case {
        const char* name;
        const char* button;
        const char* question; // answer to "Zapisać zmiany…", nullptr: no question expected
        int result;
        bool written;
    } cases[] = {
        {"ok, declined", "OK", "Nie", 1, false},
        {"ok, saved", "OK", "Tak", 1, true},
        {"cancel after change", "Anuluj", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(filebytes::write(path, kServerIni));
        Seen seen;
        bool asked = false;
        answerNextModal(editor(&seen, QStringLiteral("[x]\nnowy=5\n"), QString::fromUtf8(c.button)));
        // A second answer is always queued. It records whether the save question appeared, and
        // clicks Nie when none was expected, so an unexpected question still closes.
        answerNextModal([&](QWidget* w) {
            asked = true;
            clickButton(QString::fromUtf8(c.question ? c.question : "Nie"))(w);
        });
        EXPECT_EQ(runEditor(QStringLiteral("Serwer"), path, false), c.result);
        EXPECT_EQ(asked, c.question != nullptr);
        // The cancel case leaves its second answer unused; it must be dropped before the next case
        // queues its own.
        clearModalAnswers();
        if (c.written)
            EXPECT_EQ(filebytes::read(path), kServerIni + "[x]\r\nnowy=5\r\n");
        else
            EXPECT_EQ(filebytes::read(path), kServerIni);
    }
}

TEST_F(IniEditor, storedLoginIsMaskedAndKeptOnSave)
{
    Seen seen;
    answerNextModal(editor(&seen, QStringLiteral("; uwaga\n"), QStringLiteral("OK")));
    answerNextModal(clickButton(QStringLiteral("Tak")));
    EXPECT_EQ(runEditor(QStringLiteral("Serwer"), path, false), 1);
    // The memo hides the stored login value but shows the other lines.
    EXPECT_FALSE(seen.memo.contains(QStringLiteral("U1lTREJBJHRham5l")));
    EXPECT_TRUE(seen.memo.contains(QStringLiteral("baza=srv/3050:")));
    // Saving after the cut view writes the original stored value back, plus the new line with
    // CRLF.
    EXPECT_EQ(filebytes::read(path), kServerIni + "; uwaga\r\n");
}

TEST_F(IniEditor, typedLoginReplacesStoredOne)
{
    Seen seen;
    answerNextModal([&](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("AdvMemo1"));
        QString t = memo->toPlainText();
        // Finds the key= line that follows a newline; +1 keeps that newline, and everything from
        // key= onward is replaced by the typed line.
        const int at = t.indexOf(QStringLiteral("\nkey=")) + 1;
        t = t.left(at) + QStringLiteral("key=bm93eQ==\n");
        memo->setPlainText(t);
        clickButton(QStringLiteral("OK"))(w);
    });
    answerNextModal(clickButton(QStringLiteral("Tak")));
    EXPECT_EQ(runEditor(QStringLiteral("Serwer"), path, false), 1);
    // The typed value replaces the stored one.
    EXPECT_EQ(filebytes::read(path), QByteArray("[sql]\r\nbaza=srv/3050:\r\nuse_key=1\r\nkey=bm93eQ==\r\n"));
}

TEST_F(IniEditor, missingFileReadOnlyAndCaption)
{
    struct Case {
        const char* name;
        bool exists;
        bool readOnly;
        const char* caption;
        const char* title;
        bool memoReadOnly;
    } cases[] = {
        {"missing file", false, false, "", "?", true},
        {"read-only request", true, true, "Serwer", "Serwer", true},
        {"editable", true, false, "Serwer", "Serwer", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing case points at a name that does not exist in the folder.
        const QString file = c.exists ? path : dir.filePath(QStringLiteral("brak.ini"));
        Seen seen;
        bool asked = false;
        // Read-only and missing files: typing is refused and "OK" asks nothing.
        answerNextModal(editor(&seen, c.memoReadOnly ? QStringLiteral("x=1\n") : QString(), QStringLiteral("OK")));
        // Queued only to detect a question; none should come, because nothing typed is accepted.
        answerNextModal([&](QWidget* w) { asked = true; clickButton(QStringLiteral("Nie"))(w); });
        // OK returns 1 in all three cases.
        EXPECT_EQ(runEditor(QString::fromUtf8(c.caption), file, c.readOnly), 1);
        clearModalAnswers();
        EXPECT_FALSE(asked);
        // An empty caption gives the title "?".
        EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
        EXPECT_EQ(seen.memoReadOnly, c.memoReadOnly);
        // A missing file shows a not-found line in the path field instead of the path itself.
        EXPECT_EQ(seen.pathLine, c.exists ? file : QStringLiteral("Nie znaleziono pliku [ ") + file + QStringLiteral(" ]"));
        // Viewing a missing file must not create it.
        if (c.exists)
            EXPECT_EQ(filebytes::read(path), kServerIni);
        else
            EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_F(IniEditor, failedWriteIsReportedAndEditorStaysOpen)
{
    QString message;
    bool stillOpen = false;
    answerNextModal([&](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("AdvMemo1"));
        memo->appendPlainText(QStringLiteral("x=1"));
        // The folder goes away: the save cannot create its file.
        ASSERT_TRUE(QDir(dir.path()).removeRecursively());
        clickButton(QStringLiteral("OK"))(w);
        // Checked right after OK: a failed save keeps the editor open. Anuluj then closes it, so
        // the export returns 0.
        stillOpen = w->isVisible();
        clickButton(QStringLiteral("Anuluj"))(w);
    });
    // Answers are queued in the order their windows appear: the save question, then the error
    // message.
    answerNextModal(clickButton(QStringLiteral("Tak")));
    answerNextModal([&](QWidget* w) {
        for (auto* l : w->findChildren<QLabel*>())
            message += l->text();
        clickButton(QStringLiteral("OK"))(w);
    });
    EXPECT_EQ(runEditor(QStringLiteral("Serwer"), path, false), 0);
    EXPECT_TRUE(stillOpen);
    // The message must name the file that could not be saved.
    EXPECT_TRUE(message.contains(QStringLiteral("Nie można zapisać pliku"))) << message.toStdString();
    EXPECT_EQ(pendingModalAnswers(), 0);
}

namespace {
// serwer.ini as a workstation with the Windows code page left it.
const QByteArray kCp1250Ini = "[sql]\r\nbaza=srv/3050:/dane/\xA3\xF3\x64\x9F.fdb\r\n; opis: za\xBF\xF3\xB3\xE6\r\n";
using IniEditorCp1250 = ServerIniTest<kCp1250Ini>;
} // namespace

TEST_F(IniEditorCp1250, fileStaysInItsCodePage)
{
    // The first case's Polish text must be written in CP1250. The second holds a character CP1250
    // has no byte for, so the save is refused, the message names the character and its code point,
    // and the file keeps its old bytes.
    struct Case {
        const char* name;
        QString append;
        QByteArray expected;   // the file afterwards
        QString message;       // of a refused save, which keeps the editor open
    } cases[] = {
        {"Polish text added", QStringLiteral("[x]\nmiasto=Gdańsk\n"), kCp1250Ini + "[x]\r\nmiasto=Gda\xF1sk\r\n", QString()},
        {"text CP1250 cannot hold", QStringLiteral("[x]\ne=😀\n"), kCp1250Ini, QStringLiteral("„😀” (U+1F600)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(filebytes::write(path, kCp1250Ini));
        QString memo, message;
        bool stillOpen = false;
        answerNextModal([&](QWidget* w) {
            auto* edit = w->findChild<QPlainTextEdit*>(QStringLiteral("AdvMemo1"));
            memo = edit->toPlainText();
            edit->moveCursor(QTextCursor::End);
            edit->insertPlainText(c.append);
            clickButton(QStringLiteral("OK"))(w);
            stillOpen = w->isVisible();
            if (stillOpen)
                clickButton(QStringLiteral("Anuluj"))(w);
        });
        answerNextModal(clickButton(QStringLiteral("Tak")));
        // The message window appears only when the save is refused, so its answer is queued only
        // then.
        if (!c.message.isEmpty())
            answerNextModal([&](QWidget* w) {
                for (auto* l : w->findChildren<QLabel*>())
                    message += l->text();
                clickButton(QStringLiteral("OK"))(w);
            });
        // A refused save keeps the editor open until Anuluj, so the result is 0.
        EXPECT_EQ(runEditor(QStringLiteral("Serwer"), path, false), c.message.isEmpty() ? 1 : 0);
        // The memo shows the file decoded from its code page, with CRLF shown as \n.
        EXPECT_TRUE(memo.contains(QStringLiteral("/dane/Łódź.fdb\n; opis: zażółć"))) << memo.toStdString();
        EXPECT_EQ(stillOpen, !c.message.isEmpty());
        EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
        EXPECT_EQ(filebytes::read(path), c.expected);
        EXPECT_EQ(pendingModalAnswers(), 0);
        // Clears the queue even when the count check failed, so a leftover answer cannot reach the
        // next case.
        clearModalAnswers();
    }
}
