// Crash-report settings: reading "EurekaSets", the log place, the summary and
// the custom data lines.
#include "framework/core/eurekasets.h"

#include "platform/ini/meminifile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds settings from literal text, so each case gives loadSet exactly the lines it shows and
// nothing read from disk.
TMemIniFile iniWith(const QString& text)
{
    TMemIniFile ini;
    ini.setText(text);
    return ini;
}

TEST(EurekaSets, MissingSectionGivesDefaultsAndKeysAreRead)
{
    // The keys sit under a section named "inne", not the crash-report one, so nothing is read.
    // Every field keeps its default: both modes 0, port 25 and empty texts.
    TEurekaSet empty = eureka::loadSet(iniWith(QStringLiteral("[inne]\nlmode=3\n")));
    EXPECT_EQ(empty.PathMode, 0);
    EXPECT_EQ(empty.Mail_Mode, 0);
    EXPECT_EQ(empty.Mail_port, 25);
    EXPECT_TRUE(empty.UserPath.isEmpty());
    EXPECT_TRUE(empty.Mail_pass.isEmpty());

    // The section is written in lower case and LMODE in upper case, yet both are read, so section
    // and key names match without regard to case. The keys map to fields: lmode to PathMode,
    // userpath to UserPath, mailmode to Mail_Mode, mail to Mail_atarget, smail to Mail_adress,
    // then port, host, login and pass.
    TEurekaSet s = eureka::loadSet(iniWith(QStringLiteral(
        "[eurekasets]\nLMODE=4\nuserpath=/srv/logi/\nmailmode=2\nmail=a@b.pl\nsmail=c@d.pl\n"
        "port=587\nhost=smtp.d.pl\nlogin=jan\npass=sekret\n")));
    EXPECT_EQ(s.PathMode, 4);
    EXPECT_EQ(s.UserPath, QStringLiteral("/srv/logi/"));
    EXPECT_EQ(s.Mail_Mode, 2);
    EXPECT_EQ(s.Mail_atarget, QStringLiteral("a@b.pl"));
    EXPECT_EQ(s.Mail_adress, QStringLiteral("c@d.pl"));
    EXPECT_EQ(s.Mail_port, 587);
    EXPECT_EQ(s.Mail_host, QStringLiteral("smtp.d.pl"));
    EXPECT_EQ(s.Mail_login, QStringLiteral("jan"));
    EXPECT_EQ(s.Mail_pass, QStringLiteral("sekret"));

    // Values that are not numbers fall back to the defaults rather than to 0 read from the text:
    // "abc" gives port 25 and "x" gives PathMode 0.
    TEurekaSet bad = eureka::loadSet(iniWith(QStringLiteral("[EurekaSets]\nport=abc\nlmode=x\n")));
    EXPECT_EQ(bad.Mail_port, 25);
    EXPECT_EQ(bad.PathMode, 0);
}

TEST(EurekaSets, LogPathFollowsPathMode)
{
    // The four places are given in order: the application data folder, the program folder, the
    // documents folder and the base name. The expected paths below show this. Modes 1 to 3 join
    // one folder to the base name and "_Log_Error.elf", so mode 3 gives
    // /home/u/Dokumenty/tandrel_Log_Error.elf.
    const TEurekaPlaces places { QStringLiteral("/home/u/.local/share/varlensoft/tandrel/"),
                                 QStringLiteral("/opt/tandrel"), QStringLiteral("/home/u/Dokumenty"),
                                 QStringLiteral("tandrel") };
    struct Case {
        int mode;
        QString expected;
    } cases[] = {
        { 0, QString() },
        { 1, QStringLiteral("/home/u/.local/share/varlensoft/tandrel/tandrel_Log_Error.elf") },
        // The program's folder, not whatever folder the process was started in.
        { 2, QStringLiteral("/opt/tandrel/tandrel_Log_Error.elf") },
        { 3, QStringLiteral("/home/u/Dokumenty/tandrel_Log_Error.elf") },
        { 4, QStringLiteral("/srv/logi/raport_Log_Error.elf") },
        { 9, QString() },
    };
    // Every case shares the same UserPath, so only the mode decides the result. Mode 4 treats
    // UserPath as a prefix, not as a folder: "/srv/logi/raport" becomes
    // "/srv/logi/raport_Log_Error.elf". Mode 0 and an unknown mode such as 9 give an empty path.
    for (const Case& c : cases) {
        TEurekaSet s;
        s.PathMode = quint8(c.mode);
        s.UserPath = QStringLiteral("/srv/logi/raport");
        // The mode is streamed with a failure so the failing row can be identified.
        EXPECT_EQ(eureka::logPath(s, places), c.expected) << c.mode;
    }
}

TEST(EurekaSets, MailSettingsInForceByMode)
{
    TEurekaSet s;
    s.Mail_atarget = QStringLiteral("a@b.pl");
    s.Mail_port = 587;
    s.Mail_pass = QStringLiteral("własne");
    // The maker's settings carry the target address and the password used in mode 1. The user's
    // own fields in s are used only in mode 2.
    const TEurekaMail maker { QStringLiteral("bledy@varlen.pl"), QString(), QString(), 25, QString(),
                              QStringLiteral("tulpig") };
    // Mode 0 sends nothing, so no password is in force even though s holds one. Mode 1 takes the
    // maker's target and password. Mode 2 takes the user's password and port 587.
    s.Mail_Mode = 0;
    EXPECT_TRUE(eureka::mailSettings(s, maker).password.isEmpty());
    s.Mail_Mode = 1;
    EXPECT_EQ(eureka::mailSettings(s, maker).password, QStringLiteral("tulpig"));
    EXPECT_EQ(eureka::mailSettings(s, maker).target, QStringLiteral("bledy@varlen.pl"));
    s.Mail_Mode = 2;
    EXPECT_EQ(eureka::mailSettings(s, maker).password, QStringLiteral("własne"));
    EXPECT_EQ(eureka::mailSettings(s, maker).port, 587);
}

TEST(EurekaSets, SummaryTexts)
{
    // The two flags passed to summary choose the first two heading lines. (true, true) gives
    // installed and enabled, (true, false) gives disabled, and (false, false) gives not installed.
    const QString head = QStringLiteral("<b>System raportowania zainstalowany</b><br><br>"
                                        "<b>System raportowania załaczony</b><br><br>"
                                        "<b>Konfiguracja systemu raportowania błędów EUREKA</b><br>");
    TEurekaSet s;
    s.PathMode = 1;
    s.Mail_Mode = 0;
    // PathMode 1 names the data folder given as the fourth argument, in brackets. The log path
    // given as the last argument ends the text after a blank line.
    EXPECT_EQ(eureka::summary(s, true, true, QStringLiteral("/u/"), QStringLiteral("/u/t_Log_Error.elf")),
              head + QStringLiteral("Lokalizacja pliku logu:<IND x=\"200\"><font color=\"clblue\">"
                                    "W katalogu danych aplikacji: (/u/)</font><br>"
                                    "Wysyłanie raportu pocztą email:  <IND x=\"200\"><font color=\"clblue\">"
                                    "Nie wysyłaj</font><br><br>/u/t_Log_Error.elf"));

    // Mail mode 2 adds the sender line; texts from the settings are escaped.
    s.PathMode = 4;
    // The angle brackets and the ampersand below check that text coming from the settings is
    // HTML-escaped in the summary.
    s.UserPath = QStringLiteral("/a<b>/");
    s.Mail_Mode = 2;
    s.Mail_atarget = QStringLiteral("x@y.pl");
    s.Mail_adress = QStringLiteral("z&w@y.pl");
    const QString text = eureka::summary(s, true, false, QStringLiteral("/u/"), QString());
    EXPECT_TRUE(text.contains(QStringLiteral("<b>System raportowania wyłaczony</b><br><br>")));
    EXPECT_TRUE(text.contains(QStringLiteral(">W katalogu użykownika: /a&lt;b&gt;/</font><br>")));
    EXPECT_TRUE(text.contains(QStringLiteral(">Wyślij na adres : x@y.pl</font><br><br>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("<IND x=\"30\">wyślij z adresu: <IND x=\"200\">"
                                             "<font color=\"clblue\">z&amp;w@y.pl</font><br><br>")));

    // Each remaining path mode and mail mode is checked for its own label inside the blue font
    // tag.
    struct Case {
        int pathMode, mailMode;
        const char16_t* place;
        const char16_t* mail;
    } cases[] = {
        { 0, 1, u"Nie zapisuj pliku logu", u"Wyślij do producenta" },
        { 2, 0, u"W katalogu aplikacji", u"Nie wysyłaj" },
        { 3, 0, u"W katalogu Moje Dokumenty", u"Nie wysyłaj" },
    };
    for (const Case& c : cases) {
        TEurekaSet t;
        t.PathMode = quint8(c.pathMode);
        t.Mail_Mode = quint8(c.mailMode);
        const QString out = eureka::summary(t, false, false, QString(), QString());
        EXPECT_TRUE(out.startsWith(QStringLiteral("<b>System raportowania nie zainstalowany</b><br><br>")));
        EXPECT_TRUE(out.contains(QStringLiteral("\"clblue\">") + QString::fromUtf16(c.place) + QStringLiteral("</font>")));
        EXPECT_TRUE(out.contains(QStringLiteral("\"clblue\">") + QString::fromUtf16(c.mail) + QStringLiteral("</font>")));
        // The sender line belongs to mail mode 2 only, so it must be absent in modes 0 and 1.
        EXPECT_FALSE(out.contains(QStringLiteral("wyślij z adresu")));
    }
}

TEST(EurekaSets, CustomDataLines)
{
    // Even with no SQL, comment or info, the two key lines are still written with empty values. No
    // separator line is added.
    EXPECT_EQ(eureka::customData(QString(), QString(), {}), (QStringList { QStringLiteral("ESQL="), QStringLiteral("ECMT=") }));

    // Eleven info lines are used so the index reaches two digits: [00] up to [10].
    QStringList info;
    for (int i = 0; i < 11; ++i)
        info << QStringLiteral("linia %1").arg(i);
    const QStringList lines = eureka::customData(QStringLiteral("select 1"), QStringLiteral("Podłaczenie bazy x.fdb"), info);
    // 14 = the ESQL and ECMT lines, one separator line, and one line for each of the 11 info
    // entries.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], QStringLiteral("ESQL=select 1"));
    EXPECT_EQ(lines[1], QStringLiteral("ECMT=Podłaczenie bazy x.fdb"));
    EXPECT_EQ(lines[2], QStringLiteral("[=-----------------------"));
    EXPECT_EQ(lines[3], QStringLiteral("[00]=linia 0"));
    EXPECT_EQ(lines[13], QStringLiteral("[10]=linia 10"));
}

} // namespace
