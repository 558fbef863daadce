// Copying a file into a folder: new and existing targets, a link standing at
// the target, a target name taken by a folder, a write cut short by a file
// size limit, names that would leave the folder, and a copy onto itself.
#include "platform/shell/filecopy.h"

#include "support/forked_child.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// A missing or unreadable file gives the marker <missing>, which never equals the test data, so
// the comparison fails instead of passing on empty bytes.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT in a void helper only returns from the helper; the calling test keeps running.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each test gets a new temporary folder with src holding the large source file and an empty dst
// beside it.
class FileCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("src")));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dst")));
        // More than one block, so the copy streams.
        big = QByteArray(3 * (1 << 20) + 17, 'x');
        // A letter every 4096 bytes, picked by offset, so a misplaced or repeated chunk changes
        // the content; e.g. offset 4096 gets 'a' + 4096 % 26 = 'a' + 14 = 'o'.
        for (int k = 0; k < big.size(); k += 4096)
            big[k] = char('a' + k % 26);
        put(source(), big);
    }
    QString source() const { return dir.filePath(QStringLiteral("src/film.mp4")); }
    QString dst() const { return dir.filePath(QStringLiteral("dst")); }
    // Names in dst other than the expected ones (a stray new file).
    QStringList entries() const
    {
        // Hidden and system entries are listed too, so a leftover temporary file would show up.
        return QDir(dst()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QByteArray big;
};

TEST_F(FileCopy, NewAndExistingTargetsGetTheSourceBytes)
{
    QString error;
    ASSERT_TRUE(shell::copyFileInto(source(), dst(), QStringLiteral("film.mp4"), &error)) << error.toStdString();
    EXPECT_EQ(bytesOf(dst() + QStringLiteral("/film.mp4")), big);
    put(dst() + QStringLiteral("/old.mp4"), "old bytes");
    // A trailing slash on the folder makes no difference, and an existing target is overwritten in
    // full.
    ASSERT_TRUE(shell::copyFileInto(source(), dst() + u'/', QStringLiteral("old.mp4"), &error));
    EXPECT_EQ(bytesOf(dst() + QStringLiteral("/old.mp4")), big);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("film.mp4"), QStringLiteral("old.mp4")}));
}

TEST_F(FileCopy, ALinkAtTheTargetIsReplacedNotFollowed)
{
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    put(outside, "keep me");
    // A symbolic link at the target name pointing outside dst; the copy must replace the link
    // itself and leave the outside file untouched.
    ASSERT_TRUE(QFile::link(outside, dst() + QStringLiteral("/film.mp4")));
    ASSERT_TRUE(shell::copyFileInto(source(), dst(), QStringLiteral("film.mp4")));
    EXPECT_EQ(bytesOf(outside), QByteArray("keep me"));
    const QFileInfo target(dst() + QStringLiteral("/film.mp4"));
    EXPECT_FALSE(target.isSymLink());
    EXPECT_EQ(bytesOf(target.filePath()), big);
}

TEST_F(FileCopy, FailuresAreReportedAndLeaveNoStrayFile)
{
    // A folder where the file should go.
    ASSERT_TRUE(QDir(dst()).mkdir(QStringLiteral("film.mp4")));
    QString error;
    EXPECT_FALSE(shell::copyFileInto(source(), dst(), QStringLiteral("film.mp4"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(dst() + QStringLiteral("/film.mp4")).isDir());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("film.mp4")});

    // A write cut short: the old target keeps its bytes.
    put(dst() + QStringLiteral("/kept.mp4"), "old bytes");
    // Runs in a child process, so the file size limit and the ignored signal never apply to the
    // test process itself.
    const testsupport::ChildResult r = testsupport::runInChild([&] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child, so the copy can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        ::getrlimit(RLIMIT_FSIZE, &lim);
        // 100000 bytes, far below the source's size, so the write stops partway through.
        lim.rlim_cur = 100000;
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0)
            return QByteArray("(no limit)");
        QString e;
        // An empty result means the copy succeeded; otherwise the child hands back the error text.
        return shell::copyFileInto(source(), dst(), QStringLiteral("kept.mp4"), &e) ? QByteArray() : e.toUtf8();
    });
    ASSERT_TRUE(r.exitedNormally);
    EXPECT_FALSE(r.output.isEmpty());
    EXPECT_EQ(bytesOf(dst() + QStringLiteral("/kept.mp4")), QByteArray("old bytes"));
    // The old bytes and the absence of any third entry show that a write cut short neither changes
    // the target nor leaves a partial file in dst.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("film.mp4"), QStringLiteral("kept.mp4")}));

    // A source that is missing.
    EXPECT_FALSE(shell::copyFileInto(dir.filePath(QStringLiteral("none")), dst(), QStringLiteral("x"), &error));
    EXPECT_FALSE(QFileInfo::exists(dst() + QStringLiteral("/x")));
}

TEST_F(FileCopy, NamesThatLeaveTheFolderAreRefused)
{
    // The empty name, dot names and names with either kind of slash would name dst, its parent or
    // a subfolder; each must fail with a message.
    for (const char* name : {"", ".", "..", "../up.mp4", "a/b.mp4", "a\\b.mp4"}) {
        QString error;
        EXPECT_FALSE(shell::copyFileInto(source(), dst(), QString::fromUtf8(name), &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    EXPECT_TRUE(entries().isEmpty());
    // Nothing is written into dst, nor into its parent by way of "..".
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("up.mp4"))));
}

TEST_F(FileCopy, CopyOntoItselfLeavesTheFileWhole)
{
    // Source and target are the same path; afterwards the file still holds all its bytes and src
    // gains no other file.
    ASSERT_TRUE(shell::copyFileInto(source(), dir.filePath(QStringLiteral("src")), QStringLiteral("film.mp4")));
    EXPECT_EQ(bytesOf(source()), big);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("src"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("film.mp4")});
}

} // namespace
