// The test seams themselves: fresh databases and answered modal dialogs.
#include "support/fresh_databases.h"
#include "support/modal_answer.h"

#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testsupport;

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
    answerNextModal(acceptModal());
    EXPECT_EQ(first.exec(), QDialog::Accepted);

    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    answerNextModal(clickButton(box.button(QMessageBox::No)->text()));
    EXPECT_EQ(box.exec(), QMessageBox::No);
    EXPECT_EQ(pendingModalAnswers(), 0);
}
