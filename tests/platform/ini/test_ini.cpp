#include "platform/ini/meminifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(MemIniFile, SectionsAndKeysIgnoreLetterCase)
{
    TMemIniFile ini;
    ini.setText(QStringLiteral("[SQL]\nBaza = serwer/3050: \nKey=abc\n"));
    EXPECT_EQ(ini.readString("sql", "baza"), "serwer/3050:");
    EXPECT_EQ(ini.readString("Sql", "KEY"), "abc");
    EXPECT_TRUE(ini.sectionExists("sQl"));
    EXPECT_TRUE(ini.valueExists("sql", "bAZA"));
    EXPECT_FALSE(ini.valueExists("sql", "use_key"));
    EXPECT_EQ(ini.readString("sql", "use_key", "dflt"), "dflt");
    ini.writeString("SQL", "BAZA", "x:");
    EXPECT_EQ(ini.keys("sql"), QStringList({"Baza", "Key"})); // rewritten in place, not added
    EXPECT_EQ(ini.readString("sql", "baza"), "x:");
}

TEST(MemIniFile, IntegersAndBooleans)
{
    struct Case {
        const char* text;
        int asInt; // default 7
        bool asBool; // default true
    };
    const Case cases[] = {
        {"1", 1, true},
        {"0", 0, false},
        {"-12", -12, true},
        {"+5", 5, true},
        {"$1F", 31, true},
        {"0x10", 16, true},
        {"", 7, true},
        {"abc", 7, true},
        {"12abc", 7, true},
        {"true", 7, true},
        {"false", 7, true}, // not an integer: the default
        {"3000000000", 7, true},
        {"--1", 7, true},
    };
    for (const Case& c : cases) {
        TMemIniFile ini;
        ini.setText(QStringLiteral("[s]\nv=") + QString::fromUtf8(c.text) + "\n");
        EXPECT_EQ(ini.readInteger("s", "v", 7), c.asInt) << c.text;
        EXPECT_EQ(ini.readBool("s", "v", true), c.asBool) << c.text;
    }
    TMemIniFile ini;
    ini.writeBool("s", "on", true);
    ini.writeBool("s", "off", false);
    ini.writeInteger("s", "n", -3);
    EXPECT_EQ(ini.text(), "[s]\non=1\noff=0\nn=-3\n");
}

TEST(MemIniFile, KeepsCommentsBlankLinesAndOddLines)
{
    const QString text = QStringLiteral(
        "; head comment\n"
        "\n"
        "[a]\n"
        "; about x\n"
        "x = 1\n"
        "odd line without equals\n"
        "\n"
        "[b]\n"
        "# hash comment\n"
        "y=2\n");
    TMemIniFile ini;
    ini.setText(text);
    EXPECT_EQ(ini.text(), text);
    ini.writeString("a", "x", "5");
    ini.writeString("a", "new", "n");
    ini.writeString("c", "z", "3");
    EXPECT_EQ(ini.text(),
        "; head comment\n"
        "\n"
        "[a]\n"
        "; about x\n"
        "x=5\n"
        "odd line without equals\n"
        "new=n\n"
        "\n"
        "[b]\n"
        "# hash comment\n"
        "y=2\n"
        "[c]\n"
        "z=3\n");
    EXPECT_EQ(ini.keys("a"), QStringList({"x", "new"}));
    EXPECT_EQ(ini.readString("b", "# hash comment"), "");
}

TEST(MemIniFile, EraseDeleteAndLineBreaksInValues)
{
    TMemIniFile ini;
    ini.setText(QStringLiteral("[a]\nk=1\nK=2\n[b]\nq=1\n"));
    EXPECT_EQ(ini.readString("a", "k"), "1"); // the first of repeated keys
    ini.deleteKey("a", "K");
    EXPECT_FALSE(ini.valueExists("a", "k"));
    ini.eraseSection("B");
    EXPECT_EQ(ini.sections(), QStringList({"a"}));
    ini.writeString("a", "m", "line1\r\nline2\nline3");
    EXPECT_EQ(ini.readString("a", "m"), "line1 line2 line3");
    EXPECT_EQ(ini.sectionValues("a"), QStringList({"m=line1 line2 line3"}));
}

TEST(MemIniFile, FileRoundTripInEachEncoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString polish = QStringLiteral("Zażółć gęślą jaźń ŁŚ");

    struct Case {
        TextEncoding enc;
        QByteArray expectedBytes;
    };
    const Case cases[] = {
        {TextEncoding::Utf8, QByteArray("[s]\nt=") + polish.toUtf8() + "\n"},
        {TextEncoding::Cp1250, QByteArray("[s]\r\nt=Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\x8C\r\n")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("f%1.ini").arg(int(c.enc)));
        TMemIniFile w(path, c.enc);
        w.writeString("s", "t", polish);
        ASSERT_TRUE(w.updateFile()) << qPrintable(w.errorString());
        EXPECT_EQ(readBytes(path), c.expectedBytes);
        TMemIniFile r(path, c.enc);
        EXPECT_EQ(r.readString("S", "T"), polish);
    }
}

TEST(MemIniFile, FileKeepsItsLineEndsAndBom)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.ini");
    writeBytes(path, "\xEF\xBB\xBF[s]\r\nk=1\r\n");
    TMemIniFile ini(path);
    EXPECT_EQ(ini.readInteger("s", "k", 0), 1);
    ini.writeInteger("s", "k", 2);
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF[s]\r\nk=2\r\n"));
}

TEST(MemIniFile, FailedWriteLeavesTheFileAndTellsWhy)
{
    QTemporaryDir dir;
    TMemIniFile missingFolder(dir.filePath("no/such/folder/x.ini"));
    missingFolder.writeString("a", "b", "c");
    EXPECT_FALSE(missingFolder.updateFile());
    EXPECT_FALSE(missingFolder.errorString().isEmpty());

    TMemIniFile noName;
    noName.writeString("a", "b", "c");
    EXPECT_FALSE(noName.updateFile());

    // Unsaved changes never reach the disk; reload drops them.
    const QString path = dir.filePath("keep.ini");
    writeBytes(path, "[a]\nb=old\n");
    TMemIniFile ini(path);
    ini.writeString("a", "b", "new");
    EXPECT_EQ(readBytes(path), QByteArray("[a]\nb=old\n"));
    ASSERT_TRUE(ini.reload());
    EXPECT_EQ(ini.readString("a", "b"), "old");
}
