#pragma once
// The program sandbox: a temporary program folder holding the deployment
// settings and fresh databases, private per-user data and cache folders, and
// the program-file override pointing into that folder. Optionally the
// program's data module and a logged-in administrator. Everything is put back
// when the sandbox ends: the data module goes first, then the override and
// the environment, then the folders.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QObject;
class QWidget;

namespace testsupport {

class ProgramSandbox {
public:
    struct Options {
        // The source tree's "tandrel_deploy.ini" beside the program; none when false.
        bool deploySettings = true;
        // Fresh "formy_db.fdb" and "fotobase.fdb" beside the program.
        bool databases = true;
    };

    ProgramSandbox() : ProgramSandbox(Options{}) {}
    explicit ProgramSandbox(Options options);
    ~ProgramSandbox();
    ProgramSandbox(const ProgramSandbox&) = delete;
    ProgramSandbox& operator=(const ProgramSandbox&) = delete;

    bool ok() const { return ok_; }

    // The program folder (no trailing "/") and a file in it.
    QString programFolder() const { return program_.path(); }
    QString beside(const QString& name) const { return program_.filePath(name); }
    // The override names program `name` in the folder ("tandrel" at the start).
    void setProgramName(const QString& name);

    // XDG_DATA_HOME and XDG_CACHE_HOME while the sandbox lives.
    QString dataHome() const { return home_.filePath(QStringLiteral("data")); }
    QString cacheHome() const { return home_.filePath(QStringLiteral("cache")); }
    // The program's per-user folder below the data home, with a trailing "/".
    QString userFolder() const;

    QString mainPath() const { return beside(QStringLiteral("formy_db.fdb")); }
    QString photoPath() const { return beside(QStringLiteral("fotobase.fdb")); }
    // Both databases replaced by fresh copies (detach them first).
    bool renewDatabases();
    // Statements on the main database in one committed transaction of their own.
    void runOnMain(const QStringList& statements) const;
    // A test's start with the data module: nobody logged in, the main
    // database detached, both databases renewed, `statements` run on the
    // main one, no modal answer waiting. False when the databases could not
    // be renewed.
    bool startFresh(const QStringList& statements);
    // A test's end: logged out, the main database detached, waiting modal
    // answers dropped. How many were waiting.
    int finish();

    // An administrator (profile "Administrator") in the main database, the
    // password stored as its hash, as the set-up tool adds one.
    bool addAdministrator(const QString& password, const QString& surname = QStringLiteral("Administrator")) const;
    // The same administrator logged in through the root object's login; the
    // configuration's main database is linked first when it is not.
    bool loginAdministrator(const QString& password = QStringLiteral("admin"));

    // The program's data module, created once with the sandbox as it stands
    // and destroyed with it.
    template <class DataModule>
    DataModule& startDataModule(QWidget* applicationWindow = nullptr)
    {
        auto* dm = new DataModule(applicationWindow);
        keepDataModule(dm);
        return *dm;
    }

    // Per-user settings below dataHome (the sandbox's when empty) of a child
    // program that logs itself in with password: the Base64 password the
    // program replaces by its key at the first login, and auto-login on.
    // extraLocal adds lines to section "gs" of the local settings.
    bool writeAutoLogin(const QString& password, const QString& dataHome = QString(),
                        const QByteArray& extraLocal = {}) const;
    // The environment of a program started as a child: offscreen, and the
    // data home given (the sandbox's when empty), its cache and a private
    // runtime folder.
    QProcessEnvironment childEnvironment(const QString& dataHome = QString()) const;

private:
    void keepDataModule(QObject* dataModule);

    QTemporaryDir program_;
    QTemporaryDir home_;
    QByteArray savedData_;
    QByteArray savedCache_;
    std::unique_ptr<QObject> dataModule_;
    bool ok_ = false;
};

} // namespace testsupport
