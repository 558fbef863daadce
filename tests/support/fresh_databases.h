#pragma once
// Fresh embedded databases for one fixture: copies of the templates that the
// build makes from db/, in a private temporary folder removed at the end.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class FreshDatabases {
public:
    FreshDatabases();
    bool ok() const { return ok_; }
    QString folder() const { return dir_.path(); }
    QString mainPath() const;   // formy_db.fdb
    QString photoPath() const;  // fotobase.fdb
    // Another fresh copy of the main database in the same folder, e.g. for a second program.
    QString copyMain(const QString& name) const;

    // Loopback test server started by the test script, empty when not running.
    static QString serverPrefix();   // "127.0.0.1/port"
    static QString serverUser();
    static QString serverPassword();
    // A fresh copy of the main database in the server's data folder, as "host/port:path".
    QString copyMainToServer(const QString& name) const;

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

// The database templates and the source tree: from the test environment
// (CTest), else where the build put them (a test or benchmark run by hand).
QString templateDir();
QString sourceDir();

// Replaces `to` by a copy of `from` that only its owner may read and write.
bool copyFile(const QString& from, const QString& to);

} // namespace testsupport
