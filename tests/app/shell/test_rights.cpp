// What a right does: a user of an ordinary profile holding no rights finds
// the action a right guards refused or disabled, and the same user holding
// that right finds it allowed; one right of each kind of guard: a register's
// add, edit and delete buttons, an action that checks its right when it
// runs, a navigation entry that checks its right when it runs.
#include "app/maintenance/harmonogram.h"
#include "app/maintenance/maintenance.h"
#include "app/moulds/maszyny.h"
#include "app/moulds/moulds.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "framework/core/rights.h"
#include "framework/util/mytime.h"
#include "support/event_register.h"
#include "support/register_grid.h"
#include "support/register_test.h"

#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QTabWidget>
#include <QTime>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// The present of the schedule: 2026-03-11 15:00.
const double kNow = Tmytime::FromQDateTime(QDateTime(QDate(2026, 3, 11), QTime(15, 0)));

const QString kRefused = QStringLiteral("refused");

class Rights : public RegisterTest {
protected:
    static void SetUpTestSuite() { TD_FO->RegisterModules({MouldsModule, MaintenanceModule, PartsModule}); }

    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (3, 'Wtryskarka', 'W-3', 0)"),
            QStringLiteral("insert into ev (id, mode, p_status, p_podmiot, timea, name) "
                           "values (12, 7, 2, 2, '2026-03-20 00:00:00', 'Przegląd')"),
        }};
    }
    // The disk resources' base folder.
    void BeforeWindowRegister() override { td_set.zpath = box().programFolder(); }
    void TearDown() override
    {
        td_set.zpath.clear();
        RegisterTest::TearDown();
    }

    // What action showed first, closed at once: kRefused for the message
    // refusing a right (answered "OK"), the class of any other window, empty
    // when none.
    static QString firstShown(const std::function<void()>& action)
    {
        QString shown;
        answerNextModal([&shown](QWidget* w) {
            const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            if (label && label->text().contains(QStringLiteral("Nie masz uprawnień"))) {
                shown = kRefused;
                clickButton(QStringLiteral("OK"))(w);
                return;
            }
            shown = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        action();
        clearModalAnswers();
        return shown;
    }

    // The machine register's editing: what it lets the user do and whether its edit tab shows.
    static QString machineEditing()
    {
        QStringList allowed;
        openRegisterModal<TMASZYNY>("not the machine register", [] { TD_FO->BazaMAszyn(3); }, [&](TMASZYNY& r) {
            if (!r.noadd)
                allowed << QStringLiteral("add");
            if (!r.noedit)
                allowed << QStringLiteral("edit");
            if (!r.nodelete)
                allowed << QStringLiteral("delete");
            if (r.AdvPageControl1->isTabVisible(1))
                allowed << QStringLiteral("edit tab");
        });
        return allowed.join(u',');
    }

    // What the schedule's confirmation of order 12 showed first.
    static QString orderConfirmation()
    {
        QString shown = QStringLiteral("no schedule");
        openAtPresent<THARMONOGRAM>(kNow, "not the schedule", [] { TD_FO->HarmonogramView(0); },
                                    [&](THARMONOGRAM& r) {
                                        ASSERT_TRUE(goToSlot1Row(r, 12));
                                        shown = firstShown([&] { r.XiButton5Click(); });
                                    });
        return shown;
    }
};

TEST_F(Rights, AnOrdinaryUserFindsAGuardedActionAllowedOnlyWithItsRight)
{
    struct Case {
        const char* name;
        rights::Right right;
        std::function<QString()> found;
        QString without, with;
    };
    const Case cases[] = {
        {"registerButtons", rights::EditMachines, machineEditing, QString(), QStringLiteral("add,edit,delete,edit tab")},
        {"actionWhenItRuns", rights::ConfirmActivities, orderConfirmation, kRefused,
         QStringLiteral("THISTORIA_POTWIERDZENIE")},
        {"navigationEntry", rights::OpenResources, [] { return firstShown([] { TD_FO->ZasobyLink(0); }); }, kRefused,
         QStringLiteral("TZASOBY")},
    };
    for (const Case& c : cases) {
        for (const bool holds : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (holds ? " with the right" : " without it"));
            // Stored profile 1: profile 2, which holds only its rights.
            ASSERT_NO_FATAL_FAILURE(loginUser(1, holds ? std::vector<int>{c.right} : std::vector<int>{}));
            EXPECT_EQ(c.found(), holds ? c.with : c.without);
        }
    }
}

} // namespace
