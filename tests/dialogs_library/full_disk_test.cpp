// Every file writer on a disk that takes no more bytes: in a forked child whose
// file-size limit lies between the old file's size and the new one's (SIGXFSZ
// ignored, so writes past it fail with EFBIG as on a full disk), each writer
// reports the failure, the old bytes stay and no temporary file is left.
#include "dialogs_library/file_bytes.h"
#include "dialogs_library/inimemotext.h"
#include "framework/core/minilog.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/wholefile.h"
#include "support/forked_child.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

// Returns "" when the write succeeded, otherwise the reason it gave.
using Writer = std::function<QString(const QString& path)>;

// Turns a writer's outcome into the child's output: empty on success, otherwise the reason. A
// failure that gives no reason gets a placeholder, so an empty string can never pass for success.
QString reasonOf(bool ok, const QString& reason)
{
    return ok ? QString() : (reason.isEmpty() ? QStringLiteral("(no reason)") : reason);
}

// 200000 characters, far above the 65536-byte limit given to the INI writers, so their new file
// cannot fit.
const QString kLongValue = QString(200000, QLatin1Char('x'));

// Source for the text export: a mini-log record filled to minilog::kEntries entries of 150
// characters each, with the letter cycling a to z by entry index.
QByteArray miniLogWithEntries()
{
    QByteArray record = minilog::emptyRecord();
    for (int i = 0; i < minilog::kEntries; ++i)
        minilog::push(record, 1, 45000.0 + i, QString(150, QLatin1Char('a' + i % 26)));
    return record;
}

} // namespace

TEST(FullDisk, EveryWriterKeepsTheOldBytesAndReportsTheFailure)
{
    struct Case {
        const char* name;
        QByteArray old;     // the file before
        // Chosen above the old file's size and below what the writer would produce, so the old
        // bytes fit but the new ones do not.
        qint64 limit;       // bytes the child may write into one file
        Writer write;
        const char* source = nullptr; // a file the writer reads (mini-log export)
    };
    const QByteArray oldIni = "[pos]\nleft=10\ntop=20\n[grid]\nw=100\n";
    const QByteArray oldRecord = [] {
        QByteArray r = minilog::emptyRecord();
        minilog::push(r, 2, 45000.5, QStringLiteral("stary wpis"));
        return r;
    }();
    const Case cases[] = {
        {"whole-file writer (connection-error report)", "stary raport\r\n", 4096,
         [](const QString& p) {
             QString reason;
             // 100000 bytes against a 4096-byte limit.
             const bool ok = shell::writeWholeFile(p, QByteArray(100000, 'r'), &reason);
             return reasonOf(ok, reason);
         }},
        {"TMemIniFile (settings, layouts, mail accounts)", oldIni, 65536,
         [](const QString& p) {
             TMemIniFile ini(p);
             ini.writeString(QStringLiteral("grid"), QStringLiteral("order"), kLongValue);
             // updateFile reports failure through its return value, and the reason comes from
             // errorString.
             const bool ok = ini.updateFile();
             return reasonOf(ok, ini.errorString());
         }},
        {"INI editor and connection-error dialog", oldIni, 65536,
         [](const QString& p) {
             TIniMemoText t;
             // If the old file cannot be loaded, the case yields a fixed text, which then fails
             // the reason check.
             if (!t.load(p))
                 return QStringLiteral("(not loaded)");
             QString reason;
             const bool ok = t.save(p, t.text() + QStringLiteral("[x]\nv=") + kLongValue + QLatin1Char('\n'), &reason);
             return reasonOf(ok, reason);
         }},
        {"mini-log record", oldRecord, 200000,
         [](const QString& p) {
             try {
                 // The mini-log writers report failure by throwing TMiniLogError rather than by
                 // returning a value.
                 minilog::add(p, 1, QStringLiteral("nowy wpis"), 45001.0);
                 return QString();
             } catch (const TMiniLogError& e) {
                 return reasonOf(false, e.message());
             }
         }},
        {"mini-log text export", "stary eksport\n", 32768,
         [](const QString& p) {
             try {
                 // Exports the full .log record as text into the target, in place of the short old
                 // export.
                 minilog::exportText(p + QStringLiteral(".log"), 1, p);
                 return QString();
             } catch (const TMiniLogError& e) {
                 return reasonOf(false, e.message());
             }
         },
         "log"},
    };
    // Prints a table of sizes and reasons for each writer alongside the assertions.
    std::printf("%-48s %9s %9s %9s  %s\n", "writer", "old", "limit", "after", "reason");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("target"));
        ASSERT_TRUE(filebytes::write(path, c.old));
        if (c.source) {
            ASSERT_TRUE(filebytes::write(path + QStringLiteral(".log"), miniLogWithEntries()));
        }
        // The listing includes hidden files, so a leftover temporary file of any name shows up in
        // the comparison.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        // The limit is set only inside the forked child, so the test process keeps its own. The
        // child's output is the writer's reason.
        const testsupport::ChildResult r = testsupport::runInChild([&] {
            // Without ignoring SIGXFSZ, going past the limit would kill the child instead of
            // making the write fail with EFBIG.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim {};
            ::getrlimit(RLIMIT_FSIZE, &lim);
            // Only the soft limit changes and the hard limit is read back unchanged, so lowering
            // the soft limit is allowed.
            lim.rlim_cur = rlim_t(c.limit);
            // If the limit cannot be set, the fixed text fails the reason check rather than
            // letting the case pass silently.
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0)
                return QByteArray("(no limit)");
            return c.write(path).toUtf8();
        });
        ASSERT_TRUE(r.exitedNormally);
        const QString reason = QString::fromUtf8(r.output);
        const QByteArray after = filebytes::read(path);
        std::printf("%-48s %9lld %9lld %9lld  %s\n", c.name, qint64(c.old.size()), c.limit, qint64(after.size()),
                    reason.isEmpty() ? "reported success" : qPrintable(reason));
        // Every writer must report the file-size error text; an empty reason means it claimed
        // success.
        EXPECT_TRUE(reason.contains(QStringLiteral("plik przekroczyłby dozwolony rozmiar"))) << reason.toStdString();
        EXPECT_EQ(after, c.old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
}
