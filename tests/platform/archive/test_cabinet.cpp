// Cabinet archives: what is written is read back, by this layer and by
// libgcab's own extraction, and a failed write leaves the target alone.
#include <libgcab.h>

#include "platform/archive/cabinet.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Succeeds only when the file opens and every byte is written, so a short write fails the ASSERT
// that prepares a source file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened, so a missing extracted file fails the
// comparison instead of throwing.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// libgcab's extraction of the whole cabinet into folder.
bool extract(const QString& cab, const QString& folder)
{
    GError* e = nullptr;
    GFile* file = g_file_new_for_path(QFile::encodeName(cab).constData());
    GFileInputStream* in = g_file_read(file, nullptr, &e);
    GCabCabinet* cabinet = gcab_cabinet_new();
    GFile* dir = g_file_new_for_path(QFile::encodeName(folder).constData());
    // The && chain stops at the first failing step and e keeps that step's error. Objects are then
    // released in reverse order of creation, and in is null when g_file_read failed.
    const bool ok = in && gcab_cabinet_load(cabinet, G_INPUT_STREAM(in), nullptr, &e)
                    && gcab_cabinet_extract_simple(cabinet, dir, nullptr, nullptr, nullptr, &e);
    if (e)
        g_error_free(e);
    g_object_unref(dir);
    g_object_unref(cabinet);
    if (in)
        g_object_unref(in);
    g_object_unref(file);
    return ok;
}

} // namespace

TEST(Cabinet, FilesComeBackUnderTheirFolderWithTheirBytes)
{
    QTemporaryDir dir;
    // Each byte is (i * 7919) mod 251, computed in qint64 because 299999 * 7919 exceeds int. For
    // example, i = 1 gives 138 and i = 2 gives 25, so a lost or swapped block shows in the
    // comparison.
    QByteArray big(300000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((qint64(i) * 7919) % 251);
    ASSERT_TRUE(writeFile(dir.filePath("formy_db.fdb"), big));
    ASSERT_TRUE(writeFile(dir.filePath("fotobase.fdb"), "zdjęcia"));
    QList<int> progress;
    QString error;
    const QString cab = dir.filePath("bazy.cab");
    // Stored names use backslashes. The callback receives a running count of files written.
    ASSERT_TRUE(archive::writeCabinet(cab,
                                      {{dir.filePath("formy_db.fdb"), "baza\\formy_db.fdb"},
                                       {dir.filePath("fotobase.fdb"), "baza\\fotobase.fdb"}},
                                      [&progress](int n) { progress << n; }, &error))
        << error.toStdString();
    // One progress call is made per file, in the order given.
    EXPECT_EQ(progress, QList<int>({1, 2}));
    QStringList names;
    ASSERT_TRUE(archive::cabinetNames(cab, &names, &error)) << error.toStdString();
    EXPECT_EQ(names, QStringList({"baza\\formy_db.fdb", "baza\\fotobase.fdb"}));

    QTemporaryDir out;
    // libgcab turns the backslash names into the subfolder baza, hence the paths with a slash
    // below.
    ASSERT_TRUE(extract(cab, out.path()));
    EXPECT_EQ(readFile(out.filePath("baza/formy_db.fdb")), big);
    EXPECT_EQ(readFile(out.filePath("baza/fotobase.fdb")), QByteArray("zdjęcia"));
    // No temporary file is left beside the archive.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(Cabinet, AMissingSourceLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString cab = dir.filePath("bazy.cab");
    ASSERT_TRUE(writeFile(cab, "stare archiwum"));
    QString error;
    // The only source is missing, and no progress callback is passed.
    EXPECT_FALSE(archive::writeCabinet(cab, {{dir.filePath("nie_ma.fdb"), "baza\\nie_ma.fdb"}}, {}, &error));
    EXPECT_TRUE(error.contains("nie_ma.fdb")) << error.toStdString();
    EXPECT_EQ(readFile(cab), QByteArray("stare archiwum"));
    // Only the old archive remains, so no temporary file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    QStringList names;
    // The old content is not a cabinet, so listing its names fails.
    EXPECT_FALSE(archive::cabinetNames(cab, &names, &error));
}
