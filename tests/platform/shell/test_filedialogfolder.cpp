// File dialogs of the program: Qt's own texts in Polish, and the folder they
// open in: the documents folder at first, then the last one used, never the
// working folder (the program's); a folder the caller names wins.
#include "platform/shell/filedialogfolder.h"
#include "platform/shell/qtpolish.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// What the answering callback saw inside the dialog.
struct Seen {
    QString folder;
    QStringList texts;   // labels and buttons
};

// Records where the dialog opened and its texts, then accepts file (or cancels when empty).
ModalAnswer recordAndChoose(Seen* seen, const QString& file)
{
    // Runs when the next modal dialog opens; it holds seen as a pointer, so the Seen must outlive
    // the dialog's exec.
    return [seen, file](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) {
            ADD_FAILURE() << "no file dialog";
            w->close();
            return;
        }
        // Read before anything is chosen, so it records where the dialog opened, not where the
        // choice leads.
        seen->folder = d->directory().absolutePath();
        for (QLabel* l : d->findChildren<QLabel*>())
            seen->texts << l->text();
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            seen->texts << b->text();
        // An empty file name cancels, so nothing is chosen.
        if (file.isEmpty()) {
            d->reject();
            return;
        }
        d->selectFile(file);
        static_cast<QDialog*>(d)->accept();
    };
}

Seen showSaveDialog(const QString& file, const QString& folder = QString())
{
    Seen seen;
    QFileDialog dlg;
    // Qt's own widget dialog rather than a native one, so its labels and buttons are widgets the
    // callback can find and read.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Must run before exec; an empty folder leaves the choice to the helper (the documents folder
    // or the last one used).
    shell::startFileDialogIn(dlg, folder);
    answerNextModal(recordAndChoose(&seen, file));
    dlg.exec();
    return seen;
}

// Sets an environment variable for the object's lifetime and puts the old value back on
// destruction.
class Env {
public:
    Env(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) { qputenv(name, value); }
    ~Env() { qputenv(name_, old_); }

private:
    const char* name_;
    QByteArray old_;
};

} // namespace

TEST(FileDialogFolder, PolishDialogsOpenInTheDocumentsFolderThenInTheLastOneUsed)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString documents = home + QStringLiteral("/Documents");
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString elsewhere = dir.filePath(QStringLiteral("raporty 2026"));
    for (const QString& f : {documents, program, elsewhere})
        ASSERT_TRUE(QDir().mkpath(f));
    // HOME and the config folder under the temporary folder, so the documents folder resolves
    // inside it and the run starts from an empty config folder.
    Env homeEnv("HOME", QFile::encodeName(home));
    Env configEnv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    const QString oldCurrent = QDir::currentPath();
    // The working folder becomes program, so the test can tell that dialogs never open there.
    ASSERT_TRUE(QDir::setCurrent(program));

    ASSERT_TRUE(shell::installQtPolish()) << "Qt's Polish translation (qt6-translations-l10n) is not installed";
    // A bare name is placed in the folder the next dialog would open in, which at first is
    // documents.
    EXPECT_EQ(shell::inFileDialogFolder(QStringLiteral("raport.pdf")), documents + QStringLiteral("/raport.pdf"));

    // Cancelled: nothing remembered.
    const Seen first = showSaveDialog(QString());
    EXPECT_EQ(first.folder, documents);
    // Qt's Polish texts must replace the English ones on labels and buttons.
    for (const char* polish : {"Szukaj w:", "Nazwa &pliku:", "&Zachowaj", "Anuluj"})
        EXPECT_TRUE(first.texts.contains(QString::fromUtf8(polish))) << polish << ": " << first.texts.join('|').toStdString();
    EXPECT_FALSE(first.texts.contains(QStringLiteral("Look in:")));

    // A file accepted in elsewhere: this dialog still opened in documents, but the one after it
    // opens in elsewhere.
    EXPECT_EQ(showSaveDialog(elsewhere + QStringLiteral("/lista.csv")).folder, documents);
    EXPECT_EQ(showSaveDialog(QString()).folder, elsewhere);
    EXPECT_EQ(shell::inFileDialogFolder(QStringLiteral("raport.pdf")), elsewhere + QStringLiteral("/raport.pdf"));
    // A path that names its own folder keeps it.
    EXPECT_EQ(shell::inFileDialogFolder(program + QStringLiteral("/a.pdf")), program + QStringLiteral("/a.pdf"));
    // The caller's folder wins.
    EXPECT_EQ(showSaveDialog(QString(), program).folder, program);
    // Each queued answer was used by a dialog, so none is left over for later code.
    EXPECT_EQ(pendingModalAnswers(), 0);
    QDir::setCurrent(oldCurrent);
}
