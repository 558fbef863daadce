#pragma once
// A test of the program's windows with its data module: one program
// environment for the whole test program, and each test started on fresh
// databases filled by its statements, the administrator logged in and the
// window register made anew; each test ends logged out with the main
// database detached and no modal answer left waiting. A test suite
// registers its modules in its own SetUpTestSuite. Include it in one source
// file of a test program, which links tandrel_program_sandbox.
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/program_environment.h"
#include "support/program_sandbox.h"
#include "support/qstring_print.h"
#include "support/register_open.h"
#include "support/window_slots.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport {

// The test program's one environment, added before its tests run.
inline ProgramEnvironment<TWFDM>* const programEnv = [] {
    auto* env = new ProgramEnvironment<TWFDM>;
    ::testing::AddGlobalTestEnvironment(env);
    return env;
}();

class RegisterTest : public ::testing::Test {
protected:
    // Each list runs in its own committed transaction of another attachment, in order.
    virtual QList<QStringList> Fixture() const = 0;
    // Runs after the window slots were emptied, before the window register is made.
    virtual void BeforeWindowRegister() {}

    void SetUp() override
    {
        LorkanPlus->CFG->DB.BaseDataBase->disconnect();
        LorkanPlus->USR->wyloguj();
        ASSERT_TRUE(box().renewDatabases());
        for (const QStringList& statements : Fixture())
            box().runOnMain(statements);
        ASSERT_TRUE(box().loginAdministrator());
        resetWindowSlots();
        BeforeWindowRegister();
        TD_FO->WindowRegister();
        clearModalAnswers();
    }
    void TearDown() override { EXPECT_EQ(box().finish(), 0); }

    static ProgramSandbox& box() { return *programEnv->box; }
    static tdb::Database& mainDb() { return *LorkanPlus->CFG->DB.BaseDataBase; }

    // A statement on the program's attachment, committed.
    static void sql(const QString& statement) { runCommitted(mainDb(), {statement}); }
    // A statement committed by an attachment of its own to the main database.
    static void sqlElsewhere(const QString& statement) { box().runOnMain({statement}); }
    // The first row's columns of select as texts, NULL as "NULL"; empty when no row.
    static QStringList row(const QString& select) { return table(select, 1).value(0); }
    // The rows of select, one line each, columns joined by blanks, NULL as "NULL".
    static QString rows(const QString& select)
    {
        QStringList out;
        for (const QStringList& cols : table(select, -1))
            out << cols.join(u' ');
        return out.join(u'|');
    }
    // The first column of select's first row as a number; -1 when no row.
    static int count(const QString& select) { return row(select).value(0, QStringLiteral("-1")).toInt(); }
    // The first column of every row of select on db (the program's attachment
    // when null), joined by "|", NULL as empty.
    static QString value(const QString& select, tdb::Database* db = nullptr)
    {
        return firstColumn(db ? *db : mainDb(), select).join(u'|');
    }

    // User 77 "Nowak Jan" of stored profile storedProfil holding rights, logged in instead.
    static void loginUser(int storedProfil, const std::vector<int>& rights)
    {
        sql(QStringLiteral("delete from ln_users where id = 77"));
        sql(testUserInsert(storedProfil, rights));
        LorkanPlus->USR->wyloguj();
        ASSERT_TRUE(LorkanPlus->USR->logowanie_s(QStringLiteral("tajne")));
    }

    // Whether action shows a window modally; the window is closed (a dialog
    // rejected) at once.
    static bool showsWindow(const std::function<void()>& action)
    {
        bool shown = false;
        answerNextModal([&shown](QWidget* w) {
            shown = true;
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
        action();
        if (!shown)
            clearModalAnswers();
        return shown;
    }

    // The program's main database is the photo database while the object
    // lives: one without the main database's tables, so that reads fail.
    class PhotoAsMain {
    public:
        PhotoAsMain() : main_(LorkanPlus->CFG->DB.BaseDataBase)
        {
            tdb::ConnectParams photo;
            photo.database = box().photoPath();
            scratch_.connect(photo);
            LorkanPlus->CFG->DB.BaseDataBase = &scratch_;
        }
        ~PhotoAsMain()
        {
            LorkanPlus->CFG->DB.BaseDataBase = main_;
            scratch_.disconnect();
        }
        PhotoAsMain(const PhotoAsMain&) = delete;
        PhotoAsMain& operator=(const PhotoAsMain&) = delete;

    private:
        tdb::Database scratch_;
        tdb::Database* main_;
    };

    // Message windows: their texts, each closed by "OK" or by button.
    struct Messages {
        QStringList texts;
        ModalAnswer record() { return record(QStringLiteral("OK")); }
        ModalAnswer record(const QString& button)
        {
            return [this, button](QWidget* w) {
                const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
                texts << (label ? label->text() : QStringLiteral("?"));
                clickButton(button)(w);
            };
        }
    } msgs;

private:
    // Up to limit rows of select (all when negative), each its columns as texts.
    static QList<QStringList> table(const QString& select, int limit)
    {
        tdb::Query q(mainDb());
        q.transaction().start();
        q.setSql(select);
        q.exec();
        QList<QStringList> out;
        for (; !q.eof() && limit != 0; q.next(), --limit) {
            QStringList cols;
            for (int c = 0; c < q.fieldCount(); ++c)
                cols << (q.field(c).isNull() ? QStringLiteral("NULL") : q.field(c).asString());
            out << cols;
        }
        q.close();
        q.transaction().commit();
        return out;
    }
};

} // namespace testsupport
