#pragma once
// A test of the moulds module's windows with the program's data module: the
// module's form classes registered, fresh databases filled by the test's
// statements, the administrator logged in, the windows 1 to 4 registered.
// Include it in one source file of a test program, which links app_moulds
// and tandrel_program_sandbox.
#include "app/moulds/moulds.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/qstring_print.h"
#include "support/window_slots.h"
#include "support/modal_answer.h"
#include "support/program_environment.h"
#include "support/program_sandbox.h"

#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

namespace testsupport {

inline ProgramEnvironment<TWFDM>* const mouldsEnv = [] {
    auto* env = new ProgramEnvironment<TWFDM>;
    ::testing::AddGlobalTestEnvironment(env);
    return env;
}();

class MouldsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TD_FO->RegisterModules({MouldsModule}); }

    // Each list runs in its own transaction of another attachment, in order.
    virtual QList<QStringList> Fixture() const = 0;

    void SetUp() override
    {
        LorkanPlus->CFG->DB.BaseDataBase->disconnect();
        LorkanPlus->USR->wyloguj();
        ASSERT_TRUE(box().renewDatabases());
        for (const QStringList& statements : Fixture())
            box().runOnMain(statements);
        ASSERT_TRUE(box().loginAdministrator());
        testsupport::resetWindowSlots();
        TD_FO->WindowRegister();
        clearModalAnswers();
    }
    void TearDown() override
    {
        LorkanPlus->USR->wyloguj();
        LorkanPlus->CFG->DB.BaseDataBase->disconnect();
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    static ProgramSandbox& box() { return *mouldsEnv->box; }

    // The rows of a select on the program's attachment, one line each,
    // columns joined by blanks, NULL as "NULL".
    static QString rows(const QString& select)
    {
        tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
        q.transaction().start();
        q.setSql(select);
        q.exec();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cols;
            for (int c = 0; c < q.fieldCount(); ++c)
                cols << (q.field(c).isNull() ? QStringLiteral("NULL") : q.field(c).asString());
            out << cols.join(u' ');
        }
        q.close();
        q.transaction().commit();
        return out.join(u'|');
    }

    // Message windows: their texts, each closed by "OK".
    struct Messages {
        QStringList texts;
        ModalAnswer record()
        {
            return [this](QWidget* w) {
                const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
                texts << (label ? label->text() : QStringLiteral("?"));
                clickButton(QStringLiteral("OK"))(w);
            };
        }
    } msgs;
};

} // namespace testsupport
