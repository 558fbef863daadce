// Mail accounts export: defaults, the 21 keys written on "OK", other content
// left alone, nothing written on "Anuluj", and the file kept private.
#include "lrv_api/lrv_exports.h"
#include "dialogs_library/file_bytes.h"
#include "support/modal_answer.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testsupport;

namespace {

// The path is converted to UTF-8 into f first because p.s[1] points into f's buffer, which has to
// outlive the export call. The export's result is expected to be true after "OK" and false after
// "Anuluj".
bool runMail(const QString& path)
{
    const QByteArray f = path.toUtf8();
    TDLL_Params p{};
    p.s[0] = "nie czytane";
    p.s[1] = f.constData();
    return QDLLMAILSETINI(p);
}

// Holds the values read from one tab page of the dialog. A port of -1 means the page was not read.
struct Tab {
    int port = -1;
    bool auth = false;
    QString user, password;
    bool passwordMasked = false;
};

// Walks the pages of the first QTabWidget found in the dialog and returns one Tab per page. If
// there is no tab widget, the list is empty. Each page is expected to hold children with exactly
// these object names.
QList<Tab> readTabs(QWidget* w)
{
    QList<Tab> tabs;
    auto* pages = w->findChild<QTabWidget*>();
    for (int i = 0; pages && i < pages->count(); ++i) {
        QWidget* page = pages->widget(i);
        Tab t;
        t.port = page->findChild<QSpinBox*>(QStringLiteral("ServerPort"))->value();
        t.auth = page->findChild<QCheckBox*>(QStringLiteral("SMTPAuthenticationType"))->isChecked();
        t.user = page->findChild<QLineEdit*>(QStringLiteral("ServerUser"))->text();
        auto* pass = page->findChild<QLineEdit*>(QStringLiteral("ServerPassword"));
        t.password = pass->text();
        // The password counts as masked only when the echo mode is Password.
        t.passwordMasked = pass->echoMode() == QLineEdit::Password;
        tabs << t;
    }
    return tabs;
}

// QTemporaryDir gives each test its own fresh directory. TearDown drops any unused modal answers
// so that one test's leftovers cannot answer the next test's dialog.
class MailSet : public ::testing::Test {
protected:
    void TearDown() override { clearModalAnswers(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(MailSet, defaultsAndAllKeysWrittenOnOk)
{
    const QString path = dir.filePath(QStringLiteral("mail.ini"));
    // The existing content has a comment line, a foreign section and a non-ASCII value with a
    // trailing space. All of it must stay byte for byte at the start of the written file.
    const QByteArray other = "; konta\n[inne]\nKlucz = wartość \n";
    ASSERT_TRUE(filebytes::write(path, other));
    QList<Tab> tabs;
    // Runs while the modal dialog is open. It reads the tabs before changing anything, sets a
    // password only on the second tab, then confirms.
    answerNextModal([&](QWidget* w) {
        tabs = readTabs(w);
        auto* pages = w->findChild<QTabWidget*>();
        pages->widget(1)->findChild<QLineEdit*>(QStringLiteral("ServerPassword"))->setText(QStringLiteral("tajne"));
        clickButton(QStringLiteral("OK"))(w);
    });
    EXPECT_TRUE(runMail(path));

    // The dialog is expected to show three accounts. Each one starts with port 25, authentication
    // on and a masked password.
    ASSERT_EQ(tabs.size(), 3);
    for (const Tab& t : tabs) {
        EXPECT_EQ(t.port, 25);
        EXPECT_TRUE(t.auth);
        EXPECT_TRUE(t.passwordMasked);
    }
    const QByteArray written = filebytes::read(path);
    EXPECT_TRUE(written.startsWith(other)) << written.constData();
    QStringList expected;
    // Each of mail1 to mail3 contributes a header and seven keys, 21 keys in all. Only mail2
    // carries the password typed into the second tab.
    for (int i = 1; i <= 3; ++i) {
        expected << QStringLiteral("[mail%1]").arg(i) << QStringLiteral("account=") << QStringLiteral("ServerName=")
                 << QStringLiteral("ServerUser=") << (i == 2 ? QStringLiteral("ServerPassword=tajne") : QStringLiteral("ServerPassword="))
                 << QStringLiteral("FromAdress=") << QStringLiteral("ServerPort=25") << QStringLiteral("SMTPAuthenticationType=1");
    }
    // The part after the preserved prefix is split on newlines with empty lines dropped, so blank
    // separator lines do not affect the comparison.
    QStringList lines = QString::fromUtf8(written.mid(other.size())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, expected);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Permission bits masked with 0777 must be 0600: read and write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MailSet, storedValuesShownAndCancelWritesNothing)
{
    const QString path = dir.filePath(QStringLiteral("mail.ini"));
    // The section and key names differ in case from the ones written ("MAIL2", "serveruser"), and
    // the password contains '#'. Tab 1 must still show these values as stored.
    const QByteArray content = "[MAIL2]\nserveruser=jan\nServerPassword=ab#c\nServerPort=587\nSMTPAuthenticationType=0\n";
    ASSERT_TRUE(filebytes::write(path, content));
    QList<Tab> tabs;
    answerNextModal([&](QWidget* w) {
        tabs = readTabs(w);
        clickButton(QStringLiteral("Anuluj"))(w);
    });
    // Cancelling returns false, and the file must be left exactly as it was. The first tab, which
    // has no stored section, keeps its default port.
    EXPECT_FALSE(runMail(path));
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs[1].user, QStringLiteral("jan"));
    EXPECT_EQ(tabs[1].password, QStringLiteral("ab#c"));
    EXPECT_EQ(tabs[1].port, 587);
    EXPECT_FALSE(tabs[1].auth);
    EXPECT_EQ(tabs[0].port, 25);
    EXPECT_EQ(filebytes::read(path), content);
}
