#pragma once
// Opening a register window in a test as the program opens it, and the
// user a register test logs in with.
#include "support/modal_answer.h"

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport {

// Runs opener, a call that shows a register modally: when the window is an
// R, work runs on it in its own loop and the window closes; any other window
// fails the test (what, then its class) and is closed. The test fails too
// when no R came.
template <class R>
void openRegisterModal(const char* what, const std::function<void()>& opener, const std::function<void(R&)>& work)
{
    bool ran = false;
    answerNextModal(inItsOwnLoop([&](QWidget* w) {
        auto* reg = dynamic_cast<R*>(w);
        if (!reg) {
            ADD_FAILURE() << what << ": " << w->metaObject()->className();
            w->close();
            return;
        }
        ran = true;
        work(*reg);
        reg->close();
    }));
    opener();
    EXPECT_TRUE(ran);
}

// The insert of user 77 "Nowak Jan" of stored profile storedProfil (profile
// storedProfil + 1) with the password "TAJNE", holding rights.
inline QString testUserInsert(int storedProfil, const std::vector<int>& rights)
{
    QString cols = QStringLiteral("id, nazwisko, imie, profil, pass, status");
    QString vals = QStringLiteral("77, 'Nowak', 'Jan', %1, 'TAJNE', 0").arg(storedProfil);
    for (int r : rights) {
        cols += QStringLiteral(", u%1").arg(r);
        vals += QStringLiteral(", 1");
    }
    return QStringLiteral("insert into ln_users (%1) values (%2)").arg(cols, vals);
}

} // namespace testsupport
