/*
 * Exercises TMemIniFile, an INI document held in memory: text comes from setText or from the file
 * named at construction, is read and changed through typed read and write calls, and is written
 * back by updateFile. Sections and keys are looked up without regard to letter case, yet keep
 * their spelling, and comments, blank lines and lines without "=" keep their places. The file
 * tests check that the encoding, BOM and line ends read are written back, and that a file which
 * already holds the text is left alone. They also check that a failed or refused write leaves the
 * old bytes and sets errorString. Tests that change the account run in a child process through
 * runInChild.
 */
#include "platform/ini/meminifile.h"
#include "support/forked_child.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// as empty.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT inside a void helper only returns from the helper; the calling test goes on after a
// failed open.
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
    // Blanks around the key and the value are dropped: "Baza = serwer/3050: " reads back as
    // "serwer/3050:".
    ini.setText(QStringLiteral("[SQL]\nBaza = serwer/3050: \nKey=abc\n"));
    EXPECT_EQ(ini.readString("sql", "baza"), "serwer/3050:");
    EXPECT_EQ(ini.readString("Sql", "KEY"), "abc");
    EXPECT_TRUE(ini.sectionExists("sQl"));
    EXPECT_TRUE(ini.valueExists("sql", "bAZA"));
    EXPECT_FALSE(ini.valueExists("sql", "use_key"));
    EXPECT_EQ(ini.readString("sql", "use_key", "dflt"), "dflt");
    ini.writeString("SQL", "BAZA", "x:");
    // Writing "BAZA" finds the existing "Baza" line and changes its value, so the key keeps its
    // spelling and place and no third key appears.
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
    // readInteger takes an optional sign, "$" hex and "0x" hex. An empty value, trailing letters,
    // words, a value beyond int such as 3000000000, or a doubled sign all give the default 7.
    // readBool follows the integer: 0 gives false, any other integer gives true, and a non-integer
    // gives the default true.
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
    // A new section is appended with its keys in the order written; booleans are stored as 1 and
    // 0, and every line ends in LF.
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
    // Text set and not changed comes back byte for byte.
    EXPECT_EQ(ini.text(), text);
    ini.writeString("a", "x", "5");
    ini.writeString("a", "new", "n");
    ini.writeString("c", "z", "3");
    // A rewritten line loses the blanks around "=" ("x = 1" becomes "x=5"). A new key goes after
    // the section's last non-blank line, here the odd line, so it comes before the blank line. A
    // new section goes at the end.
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
    // Keys list only "key=value" lines; comments and the odd line are not keys.
    EXPECT_EQ(ini.keys("a"), QStringList({"x", "new"}));
    // A comment line is never read as a key, so asking for it gives an empty value.
    EXPECT_EQ(ini.readString("b", "# hash comment"), "");
}

TEST(MemIniFile, EraseDeleteAndLineBreaksInValues)
{
    TMemIniFile ini;
    ini.setText(QStringLiteral("[a]\nk=1\nK=2\n[b]\nq=1\n"));
    // Two keys that differ only in letter case: reading returns the first one.
    EXPECT_EQ(ini.readString("a", "k"), "1"); // the first of repeated keys
    ini.deleteKey("a", "K");
    // k is gone after deleting "K", so deleteKey removes every line whose key matches without
    // regard to case, and not just the first.
    EXPECT_FALSE(ini.valueExists("a", "k"));
    // Section names match without regard to case here too.
    ini.eraseSection("B");
    EXPECT_EQ(ini.sections(), QStringList({"a"}));
    ini.writeString("a", "m", "line1\r\nline2\nline3");
    // CRLF and LF each become one blank, so a stored value never spans lines.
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
    // A new UTF-8 file is written with LF line ends. A new CP1250 file gets CRLF and one byte per
    // letter.
    const Case cases[] = {
        {TextEncoding::Utf8, QByteArray("[s]\nt=") + polish.toUtf8() + "\n"},
        {TextEncoding::Cp1250, QByteArray("[s]\r\nt=Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\x8C\r\n")},
    };
    for (const Case& c : cases) {
        // The enum value goes into the file name, so each encoding writes its own file.
        const QString path = dir.filePath(QStringLiteral("f%1.ini").arg(int(c.enc)));
        TMemIniFile w(path, c.enc);
        w.writeString("s", "t", polish);
        ASSERT_TRUE(w.updateFile()) << qPrintable(w.errorString());
        EXPECT_EQ(readBytes(path), c.expectedBytes);
        TMemIniFile r(path, c.enc);
        // A fresh object reads the file back under other letter cases of the section and the key.
        EXPECT_EQ(r.readString("S", "T"), polish);
    }
}

TEST(MemIniFile, FileKeepsItsLineEndsAndBom)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.ini");
    // A UTF-8 BOM followed by CRLF lines, written as another program might leave them.
    writeBytes(path, "\xEF\xBB\xBF[s]\r\nk=1\r\n");
    TMemIniFile ini(path);
    EXPECT_EQ(ini.readInteger("s", "k", 0), 1);
    ini.writeInteger("s", "k", 2);
    ASSERT_TRUE(ini.updateFile());
    // After a change the BOM and the CRLF ends are still there.
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF[s]\r\nk=2\r\n"));
}

TEST(MemIniFile, AFileThatHoldsTheTextAlreadyIsNotWrittenAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("same.ini");
    writeBytes(path, "[a]\r\nb=1\r\n");
    // Gives the file's inode number, or 0 when stat fails; an unchanged inode shows the file was
    // not replaced by a renamed new one.
    const auto inode = [&path] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    TMemIniFile ini(path);
    // The value already in the file is written again, so the text in memory equals the file and
    // updateFile succeeds without writing.
    ini.writeInteger("a", "b", 1);
    ASSERT_TRUE(ini.updateFile()) << qPrintable(ini.errorString());
    EXPECT_EQ(inode(), before);   // no new file renamed over it

    // Another writer changed the file since it was read: it gets this text again.
    writeBytes(path, "[a]\r\nb=2\r\n");
    // updateFile compares with what is on disk now, not with what it read, so the other writer's
    // value 2 is replaced by this text's 1.
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(readBytes(path), QByteArray("[a]\r\nb=1\r\n"));
    ini.writeInteger("a", "b", 3);
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(readBytes(path), QByteArray("[a]\r\nb=3\r\n"));
}

TEST(MemIniFile, FailedWriteLeavesTheFileAndTellsWhy)
{
    QTemporaryDir dir;
    // The parent folder does not exist: updateFile returns false and errorString gives a reason.
    TMemIniFile missingFolder(dir.filePath("no/such/folder/x.ini"));
    missingFolder.writeString("a", "b", "c");
    EXPECT_FALSE(missingFolder.updateFile());
    EXPECT_FALSE(missingFolder.errorString().isEmpty());

    TMemIniFile noName;
    noName.writeString("a", "b", "c");
    // An object with no file name has nowhere to write, and updateFile returns false.
    EXPECT_FALSE(noName.updateFile());

    // Unsaved changes never reach the disk; reload drops them.
    const QString path = dir.filePath("keep.ini");
    writeBytes(path, "[a]\nb=old\n");
    TMemIniFile ini(path);
    ini.writeString("a", "b", "new");
    // writeString changes only the text in memory.
    EXPECT_EQ(readBytes(path), QByteArray("[a]\nb=old\n"));
    // reload reads the file again and drops the unsaved value.
    ASSERT_TRUE(ini.reload());
    EXPECT_EQ(ini.readString("a", "b"), "old");
}

TEST(MemIniFile, WritesBackInTheEncodingItRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString added = QStringLiteral("Gdańsk");
    struct Case {
        const char* name;
        QByteArray bytes;            // the file as another workstation left it
        TextEncoding newFileEncoding;
        QString readBack;            // [s] k as read
        QByteArray expected;         // after writing [s] nowy=Gdańsk
    };
    // newFileEncoding applies only when the bytes do not decide. A file with a byte that is not
    // UTF-8 is read as CP1250 and keeps its CRLF ends. A UTF-8 file with a BOM stays UTF-8
    // although CP1250 was asked for. A pure ASCII file takes the encoding asked for, for the text
    // added to it.
    const Case cases[] = {
        {"CP1250 with CRLF", "[s]\r\nk=\xA3\xF3\x64\x9F\r\n; za\xBF\xF3\xB3\xE6\r\n", TextEncoding::Utf8, QStringLiteral("Łódź"),
         "[s]\r\nk=\xA3\xF3\x64\x9F\r\n; za\xBF\xF3\xB3\xE6\r\nnowy=Gda\xF1sk\r\n"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[s]\nk=\xC5\x81\xC3\xB3\x64\xC5\xBA\n", TextEncoding::Cp1250, QStringLiteral("Łódź"),
         "\xEF\xBB\xBF[s]\nk=\xC5\x81\xC3\xB3\x64\xC5\xBA\nnowy=Gda\xC5\x84sk\n"},
        {"ASCII, new text in UTF-8", "[s]\nk=1\n", TextEncoding::Utf8, QStringLiteral("1"), "[s]\nk=1\nnowy=Gda\xC5\x84sk\n"},
        {"ASCII, new text in CP1250", "[s]\nk=1\n", TextEncoding::Cp1250, QStringLiteral("1"), "[s]\nk=1\nnowy=Gda\xF1sk\n"},
        // One byte that is not UTF-8 makes the whole file CP1250; every byte read is written back.
        {"UTF-8 and one CP1250 byte", "[s]\nk=\xB9\nu=\xC5\x81\n", TextEncoding::Utf8, QStringLiteral("ą"),
         "[s]\nk=\xB9\nu=\xC5\x81\nnowy=Gda\xF1sk\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name) + ".ini");
        writeBytes(path, c.bytes);
        TMemIniFile ini(path, c.newFileEncoding);
        EXPECT_EQ(ini.readString("s", "k"), c.readBack);
        ini.writeString("s", "nowy", added);
        ASSERT_TRUE(ini.updateFile()) << qPrintable(ini.errorString());
        EXPECT_EQ(readBytes(path), c.expected);
    }
}

TEST(MemIniFile, Cp1250FileRefusesTextItCannotHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cp.ini");
    const QByteArray old = "[s]\r\nk=\xA3\xF3\x64\x9F\r\n";
    writeBytes(path, old);
    TMemIniFile ini(path);
    // The encoding comes from the file's bytes, not from a constructor argument.
    ASSERT_EQ(ini.encoding(), TextEncoding::Cp1250);
    ini.writeString("s", "k", QStringLiteral("Żuk 😀"));
    // The emoji is outside CP1250: the write is refused, and the file keeps its old bytes.
    EXPECT_FALSE(ini.updateFile());
    // The reason names the character and its code point.
    EXPECT_TRUE(ini.errorString().contains(QStringLiteral("„😀” (U+1F600)"))) << qPrintable(ini.errorString());
    EXPECT_EQ(readBytes(path), old);
    // What the code page holds is written.
    ini.writeString("s", "k", QStringLiteral("Żuk €"));
    ASSERT_TRUE(ini.updateFile());
    // The euro sign is within the code page, so this text is written, still with CRLF.
    EXPECT_EQ(readBytes(path), QByteArray("[s]\r\nk=\xAFuk \x80\r\n"));
}

TEST(MemIniFile, FileThatCannotBeReadIsNeverWrittenOver)
{
    // A file of eight keys that this account may not read, in a folder where it
    // may create files: the old way of writing would replace it by this run's keys.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("tandrelSetsLSets.ini");
    // Eight keys, k1=10 up to k8=80.
    QByteArray old = "[pos]\n";
    for (int i = 1; i <= 8; ++i)
        old += "k" + QByteArray::number(i) + "=" + QByteArray::number(i * 10) + "\n";
    writeBytes(path, old);
    // Mode 0200 lets the owner write the file but not read it; the folder is opened to every
    // account, so the child can create files there.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);

    const testsupport::ChildResult r = testsupport::runInChild([&] {
        // When running as root, the child first switches group and then user to another account,
        // because root reads the file regardless of its mode.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return QByteArray("no other account");
        TMemIniFile ini(path);
        // readFailed is true when the file exists but could not be read.
        const bool read = !ini.readFailed();
        ini.writeInteger("pos", "k1", 99);
        const bool written = ini.updateFile();
        // The output reads "read" or "unread", then "written" or "refused", then "|" and the error
        // text.
        return QByteArray(read ? "read" : "unread") + (written ? " written|" : " refused|") + ini.errorString().toUtf8();
    });
    ASSERT_TRUE(r.exitedNormally);
    const QString out = QString::fromUtf8(r.output);
    // The file was not read, so the write is refused rather than replacing eight keys with one.
    EXPECT_TRUE(out.startsWith("unread refused|")) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("nie udało się go odczytać"))) << qPrintable(out);
    // Read permission is restored so that the old bytes can be compared.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(readBytes(path), old);
    // Only the original file is left: no temporary file or copy, hidden ones included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tandrelSetsLSets.ini"});
}
