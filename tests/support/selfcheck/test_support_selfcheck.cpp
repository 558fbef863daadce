// The test seams themselves: fresh databases, answered modal dialogs and the
// program sandbox.
#include "platform/shell/specialfolders.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"

#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testsupport;

// Two sets made side by side must get different main paths, so each has its own private folder; a
// size above zero shows the template files were really copied.
TEST(FreshDatabases, CopiesBothTemplatesIntoPrivateFolder)
{
    FreshDatabases a, b;
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_NE(a.mainPath(), b.mainPath());
    EXPECT_GT(QFileInfo(a.mainPath()).size(), 0);
    EXPECT_GT(QFileInfo(a.photoPath()).size(), 0);
}

TEST(ModalAnswer, AnswersQueuedDialogsInOrder)
{
    QDialog first;
    first.setModal(true);
    // The answer is queued before exec, which blocks in its own loop until the queued answer
    // accepts the dialog.
    answerNextModal(acceptModal());
    EXPECT_EQ(first.exec(), QDialog::Accepted);

    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    // The button is named by the text the box itself shows, so the answer finds the same "No"
    // under any translation.
    answerNextModal(clickButton(box.button(QMessageBox::No)->text()));
    EXPECT_EQ(box.exec(), QMessageBox::No);
    // Each queued answer was used by its own dialog, so none is left over for a later test.
    EXPECT_EQ(pendingModalAnswers(), 0);
}

TEST(ProgramSandbox, HoldsTheProgramFolderAndPutsEverythingBack)
{
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    const QString program = shell::programFilePath();
    QString folder;
    {
        // The sandbox lives only in this scope, so the checks after it see what its destructor put
        // back.
        ProgramSandbox box;
        ASSERT_TRUE(box.ok());
        folder = box.programFolder();
        // By default the program-file override names "tandrel" in the sandbox's folder.
        EXPECT_EQ(shell::programFilePath(), box.beside("tandrel"));
        EXPECT_EQ(qgetenv("XDG_DATA_HOME"), QFile::encodeName(box.dataHome()));
        EXPECT_EQ(qgetenv("XDG_CACHE_HOME"), QFile::encodeName(box.cacheHome()));
        EXPECT_TRUE(QFileInfo::exists(box.beside("tandrel_deploy.ini")));
        EXPECT_GT(QFileInfo(box.mainPath()).size(), 0);
        EXPECT_GT(QFileInfo(box.photoPath()).size(), 0);
    }
    EXPECT_EQ(shell::programFilePath(), program);
    EXPECT_EQ(qgetenv("XDG_DATA_HOME"), data);
    EXPECT_EQ(qgetenv("XDG_CACHE_HOME"), cache);
    // The temporary program folder is removed together with the sandbox.
    EXPECT_FALSE(QFileInfo::exists(folder));
}
