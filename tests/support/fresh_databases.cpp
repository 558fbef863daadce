/*
 * Makes fresh copies of the database templates for one fixture. The constructor copies both
 * templates into the private temporary folder and records success in ok_. copyMain and
 * copyMainToServer make further copies of the main template. The server helpers read their
 * settings from the environment. Every copy goes through copyFile, which leaves the target
 * readable and writable by its owner only.
 */
#include "support/fresh_databases.h"

#include <QDir>
#include <QFile>

namespace testsupport {

// The environment variable wins; the build-time path is used only when the variable is not set.
QString templateDir() { return qEnvironmentVariable("TANDREL_DB_TEMPLATE_DIR", QStringLiteral(TANDREL_BUILT_TEMPLATE_DIR)); }
QString sourceDir() { return qEnvironmentVariable("TANDREL_SOURCE_DIR", QStringLiteral(TANDREL_BUILT_SOURCE_DIR)); }

bool copyFile(const QString& from, const QString& to)
{
    // The old target is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    return QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

FreshDatabases::FreshDatabases()
{
    const QString t = templateDir();
    // Short-circuit: an invalid temporary folder or empty template path skips both copies, and a
    // failed main copy skips the photo copy; ok_ stays false in each case.
    ok_ = dir_.isValid() && !t.isEmpty()
        && copyFile(t + "/formy_db.fdb", mainPath())
        && copyFile(t + "/fotobase.fdb", photoPath());
}

QString FreshDatabases::mainPath() const { return dir_.filePath("formy_db.fdb"); }
QString FreshDatabases::photoPath() const { return dir_.filePath("fotobase.fdb"); }

QString FreshDatabases::copyMain(const QString& name) const
{
    const QString to = dir_.filePath(name);
    return copyFile(templateDir() + "/formy_db.fdb", to) ? to : QString();
}

QString FreshDatabases::serverPrefix() { return qEnvironmentVariable("TANDREL_TEST_SERVER"); }
QString FreshDatabases::serverUser() { return qEnvironmentVariable("TANDREL_TEST_SERVER_USER"); }
QString FreshDatabases::serverPassword() { return qEnvironmentVariable("TANDREL_TEST_SERVER_PASSWORD"); }

QString FreshDatabases::copyMainToServer(const QString& name) const
{
    const QString data = qEnvironmentVariable("TANDREL_TEST_SERVER_DIR");
    // Without either the data folder or the server prefix, the caller gets an empty string, the
    // same result as a failed copy.
    if (data.isEmpty() || serverPrefix().isEmpty())
        return {};
    // Unique per fixture: the temporary folder's name is part of the file name.
    const QString file = data + "/data/" + QDir(dir_.path()).dirName() + "_" + name;
    // With data folder /srv, fixture folder F and name b.fdb, the copy lands in /srv/data/F_b.fdb
    // and the result is prefix + ":" + that path.
    if (!copyFile(templateDir() + "/formy_db.fdb", file))
        return {};
    return serverPrefix() + ":" + file;
}

} // namespace testsupport
