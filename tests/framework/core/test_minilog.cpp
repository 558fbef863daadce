// The mini-log file: byte layout, rolling, cutting and the text export.
#include "framework/core/minilog.h"

#include "framework/util/mytime.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace minilog;

// Checks the mini-log file through the minilog functions. add and exportText work on a file path,
// while readRecord, writeRecord, push, entry and lines work on a whole record held in memory, so a
// test can fill a log quickly in memory, write it back and then continue through the file. A
// record is four logs of kLogSize bytes in a row, and entry 0 of a log is its newest. timeAt reads
// the little-endian double stored at a byte offset of a record, which lets a time be checked
// without going through entry().
double timeAt(const QByteArray& rec, qsizetype offset) { return qFromLittleEndian<double>(rec.constData() + offset); }

class MiniLog : public ::testing::Test {
protected:
    // A temporary folder that could not be made stops the test before any path inside it is used.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Paths lie in the fixture's temporary folder, so every test starts with no mini-log file, and
    // the folder goes away with the fixture.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(MiniLog, FileLayoutAndOffsetsAreExact)
{
    // The record is exactly four logs: 4 × 79,664 = 318,656. The log size fits 501 entry times of
    // 8 bytes (4,008), then 501 texts of a length byte plus 150 bytes (75,651), with 5 bytes left
    // over as padding.
    EXPECT_EQ(kLogSize, 79664);
    EXPECT_EQ(kRecordSize, 318656);
    const QString file = path("prog.zlq");
    const double t = Tmytime::EncodeDateTime(2024, 3, 5, 7, 9, 59);
    // Adding to a file that does not exist yet creates a full-size record that is zero everywhere
    // except the new entry, as the checks below show.
    add(file, 2, QStringLiteral("Łódź"), t);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rec = f.readAll();
    ASSERT_EQ(rec.size(), 318656);
    // Log 2 begins at 79,664: entry 0's time, then at +4,008 its length byte and CP1250 text.
    EXPECT_EQ(timeAt(rec, 79664), t);
    EXPECT_EQ(rec.mid(79664 + 4008, 5), QByteArray("\x04\xA3\xF3\x64\x9F", 5));
    // Every other byte is zero: the other logs, the other entries and the padding.
    QByteArray rest = rec;
    // Zeroing only the two spots that were written and comparing with emptyRecord() proves that
    // add touched nothing else in the 318,656 bytes.
    rest.replace(79664, 8, QByteArray(8, '\0'));
    rest.replace(79664 + 4008, 5, QByteArray(5, '\0'));
    EXPECT_EQ(rest, emptyRecord());
}

TEST_F(MiniLog, EntryAfterTheFiveHundredAndFirstDropsTheOldestOnlyInItsLog)
{
    const QString file = path("prog.zlq");
    // Entries in logs 1 and 4 are there to show that rolling log 3 leaves its neighbours alone.
    add(file, 1, QStringLiteral("inny log"), 1.0);
    add(file, 4, QStringLiteral("czwarty"), 4.0);
    const QByteArray before = readRecord(file);

    // Entries 1..500 in memory, 501 and 502 through the file.
    QByteArray rec = before;
    // push puts each new entry at index 0, so after the loop entry 0 is "wpis 500" and entry 499
    // is "wpis 1".
    for (int i = 1; i <= 500; ++i)
        push(rec, 3, 1000.0 + i, QStringLiteral("wpis %1").arg(i));
    writeRecord(file, rec);
    add(file, 3, QStringLiteral("wpis 501"), 1501.0);
    // With 501 entries the log is exactly full, and "wpis 1" has moved to the last slot, index
    // 500.
    EXPECT_EQ(entry(readRecord(file), 3, 500).text, QStringLiteral("wpis 1")) << "full, nothing dropped yet";
    // The 502nd entry pushes "wpis 1" out. Every other entry moves down one slot and keeps its
    // time with its text.
    add(file, 3, QStringLiteral("wpis 502"), 1502.0);

    const QByteArray after = readRecord(file);
    EXPECT_EQ(entry(after, 3, 0).text, QStringLiteral("wpis 502"));
    EXPECT_EQ(entry(after, 3, 0).time, 1502.0);
    EXPECT_EQ(entry(after, 3, 500).text, QStringLiteral("wpis 2"));
    EXPECT_EQ(entry(after, 3, 500).time, 1002.0);
    // The count stays at the capacity of 501 instead of growing.
    EXPECT_EQ(lines(after, 3).size(), 501);
    // Logs 1, 2 and 4 are byte for byte what they were.
    for (int nr : { 1, 2, 4 })
        EXPECT_EQ(after.mid((nr - 1) * kLogSize, kLogSize), before.mid((nr - 1) * kLogSize, kLogSize)) << nr;
    // The five bytes just before log 4 begins are log 3's padding, which rolling never writes.
    EXPECT_EQ(after.mid(3 * kLogSize - 5, 5), QByteArray(5, '\0')) << "padding of log 3";
}

TEST_F(MiniLog, TextsAreCutToOneHundredFiftyCharacters)
{
    // storedBytes is the length byte expected at the start of entry 0's text in log 1.
    struct Case {
        QString text;
        int storedBytes;
    } cases[] = {
        { QString(151, QChar(u'ż')), 150 },
        { QString(150, QChar(u'a')), 150 },
        { QString(), 0 },
        // A character CP1250 lacks is one '?', also outside the BMP.
        { QStringLiteral("x\U0001F600y"), 3 },
    };
    // Each case starts from an empty record, so the length byte read at kTextsOffset belongs to
    // this case's entry alone.
    for (const Case& c : cases) {
        QByteArray rec = emptyRecord();
        push(rec, 1, 2.0, c.text);
        EXPECT_EQ(quint8(rec.at(kTextsOffset)), c.storedBytes) << qPrintable(c.text.left(5));
        Entry e = entry(rec, 1, 0);
        // The expected text depends on the case. The 151-character text loses its last character,
        // the emoji case reads back with one '?' in place of the emoji, and the other cases come
        // back unchanged.
        if (c.text.size() == 151)
            EXPECT_EQ(e.text, c.text.left(150));
        else if (c.storedBytes == 3)
            EXPECT_EQ(e.text, QStringLiteral("x?y"));
        else
            EXPECT_EQ(e.text, c.text);
    }
    // The stored bytes are checked directly: 150 characters give 150 bytes, and the same character
    // gives the same byte each time.
    QByteArray rec = emptyRecord();
    push(rec, 1, 2.0, QString(151, QChar(u'ż')));
    EXPECT_EQ(rec.mid(kTextsOffset + 1, 150), QByteArray(150, '\xBF')) << "one CP1250 byte per character";
}

TEST_F(MiniLog, RefusesLogNumbersOutsideOneToFourAndBadFiles)
{
    const QString file = path("prog.zlq");
    // 0 and 5 lie just outside 1..4, and -1 is negative. add and exportText both reject all three
    // with TMiniLogError.
    for (int nr : { 0, 5, -1 }) {
        EXPECT_THROW(add(file, nr, QStringLiteral("x"), 1.0), TMiniLogError) << nr;
        EXPECT_THROW(exportText(file, nr, path("out.txt")), TMiniLogError) << nr;
    }
    // The refusal comes before the file is created, so the path still does not exist.
    EXPECT_FALSE(QFile::exists(file)) << "a refused number writes nothing";

    // A file of the wrong size is reported and left as it is.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 1,000 bytes is neither an empty file nor the record size.
        f.write(QByteArray(1000, 'x'));
    }
    try {
        add(file, 1, QStringLiteral("x"), 1.0);
        ADD_FAILURE() << "no error for a short file";
    } catch (const TMiniLogError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nieprawidłowy rozmiar"))) << e.what();
    }
    // The size is checked before anything is written, so the short file keeps its 1,000 bytes.
    EXPECT_EQ(QFileInfo(file).size(), 1000);

    // A file that cannot be written: the folder is missing.
    EXPECT_THROW(add(path("brak/prog.zlq"), 1, QStringLiteral("x"), 1.0), TMiniLogError);
}

TEST_F(MiniLog, TextExportListsNonEmptyEntriesNewestFirst)
{
    const QString file = path("prog.zlq");
    // Log 2 gets three entries, the second with an empty text. The entry in log 1 must not appear
    // in log 2's export.
    add(file, 2, QStringLiteral("pierwszy"), Tmytime::EncodeDateTime(2024, 3, 5, 7, 9, 59));
    add(file, 2, QString(), Tmytime::EncodeDateTime(2024, 3, 6, 8, 0, 0));
    add(file, 2, QStringLiteral("zażółć"), Tmytime::EncodeDateTime(2024, 12, 31, 23, 59, 0));
    add(file, 1, QStringLiteral("inny"), 1.0);

    const QString target = path("prog_2.txt");
    QFile::remove(target);
    { QFile old(target); ASSERT_TRUE(old.open(QIODevice::WriteOnly)); old.write("stara treść, dłuższa niż nowa\n\n\n\n\n\n\n"); }
    exportText(file, 2, target);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The lines come newest first, and the empty entry is left out. Each line is day-month,
    // hours:minutes, " > " and the text, and seconds are dropped, so 07:09:59 shows as "07:09".
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("31-12 23:59 > zażółć\n05-03 07:09 > pierwszy\n"));

    // A missing mini-log exports an empty file.
    exportText(path("brak.zlq"), 3, path("pusty.txt"));
    EXPECT_EQ(QFileInfo(path("pusty.txt")).size(), 0);
}

} // namespace
