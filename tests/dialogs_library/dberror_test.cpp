// Connection-error dialog export: the report (stored login cut off), its two
// outputs, the missing-INI case and saving an unlocked, changed INI file.
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/file_bytes.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The serwer.ini bytes, with CRLF line ends. The key= line holds a stored login value. " KEY ="
// (spaced, upper case) and "keys=" are near-miss names: the expected report keeps keys=abc whole,
// but cuts both key= and " KEY =" down to the name and the equals sign.
const QByteArray kServerIni =
    "[sql]\r\nbaza=srv/3050:\r\nuse_key=1\r\nkey=U1lTREJBJHRham5l\r\n KEY =dGFqbmU=\r\nkeys=abc\r\n";

// Calls the connection-error export with a caption, the database path, the server's two-line error
// text and the INI path. s[3] points into the local ini, so that UTF-8 copy must stay alive until
// the export returns. The export must return 1 in every test here.
void runDialog(const QString& iniPath)
{
    const QByteArray ini = iniPath.toUtf8();
    TDLL_Params p{};
    p.s[0] = "Błąd połączenia";
    p.s[1] = "srv/3050:/data/formy_db.fdb";
    p.s[2] = "Unable to complete network request\nto host \"srv\".";
    p.s[3] = ini.constData();
    EXPECT_EQ(QDLLDBError1(p), 1);
}

using DBError = ServerIniTest<kServerIni>;

// The report's fixed opening lines: the title with today's date, the running executable, the
// database path, and then the error text split at its newline, between rules of 43 dashes.
QStringList expectedHead()
{
    const QString rule(43, QLatin1Char('-'));
    return {QStringLiteral("Raport o błędnym połączeniu wygenerowany ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
            QStringLiteral("Aplikacja: ") + QCoreApplication::applicationFilePath(),
            QStringLiteral("Aplikacja usiłowała podłączyć się do bazy srv/3050:/data/formy_db.fdb"),
            rule, QStringLiteral("Kod błędu:"), rule,
            QStringLiteral("Unable to complete network request"), QStringLiteral("to host \"srv\"."), rule};
}

} // namespace

TEST_F(DBError, clipboardReportCutsStoredLogin)
{
    QString memo;
    bool unlockVisible = false;
    // The answer runs while the dialog is open. It reads the memo and the checkbox before pressing
    // any button, then copies the report and closes with OK.
    answerNextModal([&](QWidget* w) {
        memo = w->findChild<QPlainTextEdit*>(QStringLiteral("AdvMemo1"))->toPlainText();
        unlockVisible = w->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isVisible();
        clickButton(QStringLiteral("Raport do schowka"))(w);
        clickButton(QStringLiteral("OK"))(w);
    });
    runDialog(path);

    // With the INI file present, the checkbox that unlocks editing is shown.
    EXPECT_TRUE(unlockVisible);
    // The on-screen memo cuts the stored login too, not only the report.
    EXPECT_FALSE(memo.contains(QStringLiteral("U1lTREJBJHRham5l")));
    QStringList expected = expectedHead();
    expected << QStringLiteral("plik ini: ") + path << QStringLiteral("[sql]") << QStringLiteral("baza=srv/3050:")
             << QStringLiteral("use_key=1") << QStringLiteral("key=") << QStringLiteral(" KEY =")
             << QStringLiteral("keys=abc") << QString() << QString();
    // The clipboard text uses CRLF and ends with an empty line and a final break, so the split
    // gives two trailing empty strings.
    EXPECT_EQ(QApplication::clipboard()->text().split(QStringLiteral("\r\n")), expected);
    // Copying the report leaves the INI file byte for byte as it was.
    EXPECT_EQ(filebytes::read(path), kServerIni);
}

TEST_F(DBError, fileReportAndMissingIni)
{
    const QString missing = dir.filePath(QStringLiteral("brak.ini"));
    const QString report = dir.filePath(QStringLiteral("raport"));
    bool unlockVisible = true;
    answerNextModal([&](QWidget* w) {
        unlockVisible = w->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isVisible();
        clickButton(QStringLiteral("Raport do pliku TXT"))(w);
        clickButton(QStringLiteral("OK"))(w);
    });
    // Answers are used in order; this second one takes the save dialog opened by the TXT button.
    answerNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dlg);
        // The chosen name has no extension; the read below expects ".txt" to have been added.
        dlg->selectFile(report);
        static_cast<QDialog*>(dlg)->accept();
    });
    runDialog(missing);

    // With no INI file, the unlock checkbox is hidden.
    EXPECT_FALSE(unlockVisible);
    QStringList expected = expectedHead();
    // The INI part of the report becomes one not-found line with the path in brackets, then a
    // final line break.
    expected << QStringLiteral("plik ini: Nie znaleziono pliku INI [ ") + missing + QStringLiteral(" ]") << QString();
    EXPECT_EQ(QString::fromUtf8(filebytes::read(report + QStringLiteral(".txt"))).split(QStringLiteral("\r\n")), expected);
}

TEST_F(DBError, unlockedChangeIsSavedWithStoredLogin)
{
    struct Case {
        const char* answer;
        bool written;
    } cases[] = {{"Tak", true}, {"Nie", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case starts again from the original bytes, because the Tak case changes the file.
        ASSERT_TRUE(filebytes::write(path, kServerIni));
        answerNextModal([](QWidget* w) {
            auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("AdvMemo1"));
            // The memo stays read-only until the checkbox is clicked.
            EXPECT_TRUE(memo->isReadOnly());
            w->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
            EXPECT_FALSE(memo->isReadOnly());
            memo->moveCursor(QTextCursor::End);
            // Text typed with \n is expected on disk with \r\n, matching the file's own line ends.
            memo->insertPlainText(QStringLiteral("[zasoby]\nfolder=/srv/formy\n"));
            clickButton(QStringLiteral("OK"))(w);
        });
        // OK on an unlocked, changed memo asks a question: Tak writes the file, Nie leaves it.
        answerNextModal(clickButton(QString::fromUtf8(c.answer)));
        runDialog(path);
        // Both answers must have been used, which proves the question really appeared.
        EXPECT_EQ(pendingModalAnswers(), 0);
        // The written file keeps the full stored key value, even though the memo showed it cut.
        EXPECT_EQ(filebytes::read(path), c.written ? kServerIni + "[zasoby]\r\nfolder=/srv/formy\r\n" : kServerIni);
    }
}

namespace {
// An INI file whose database path is stored in single-byte CP1250, not UTF-8.
const QByteArray kCp1250Ini = "[sql]\r\nbaza=srv/3050:/dane/\xA3\xF3\x64\x9F.fdb\r\n";
using DBErrorCp1250 = ServerIniTest<kCp1250Ini>;
} // namespace

TEST_F(DBErrorCp1250, unlockedChangeIsSavedInTheFilesCodePage)
{
    QString memo;
    answerNextModal([&](QWidget* w) {
        auto* edit = w->findChild<QPlainTextEdit*>(QStringLiteral("AdvMemo1"));
        memo = edit->toPlainText();
        w->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QStringLiteral("; zmienił Żak\n"));
        clickButton(QStringLiteral("OK"))(w);
    });
    answerNextModal(clickButton(QStringLiteral("Tak")));
    runDialog(path);
    EXPECT_EQ(pendingModalAnswers(), 0);
    // The memo must show the path decoded from the file's code page.
    EXPECT_TRUE(memo.contains(QStringLiteral("/dane/Łódź.fdb"))) << memo.toStdString();
    // The added line goes back in the same code page with CRLF, not as UTF-8, and the bytes before
    // it stay unchanged.
    EXPECT_EQ(filebytes::read(path), kCp1250Ini + "; zmieni\xB3 \xAF" "ak\r\n");
}
