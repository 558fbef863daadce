#pragma once
// The event registers (the schedule and the history) and their editors in a
// test: a register opened at a present of the test's, shown for a selection
// and from a plan board card; an editor answered.
#include "app/shell/utd_fo.h"
#include "support/modal_answer.h"
#include "support/register_open.h"

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Opens the register R through view (what names it in a failure) with its
// present at now and its filters at their defaults; work runs in its loop.
template <class R>
void openAtPresent(double now, const char* what, const std::function<void()>& view, const std::function<void(R&)>& work)
{
    const auto prepared = [&](R& reg) {
        reg.clock = [now] { return now; };
        reg.XiButton_FDClick();
        work(reg);
    };
    openRegisterModal<R>(what, view, prepared);
}

// select(id) shows the register R on row id and its "yes" gives the row back
// in TD_FO->RV (id and name); a plan board card of kind mode on row card then
// shows R on that row.
template <class R>
void expectSelectionAndCard(const std::function<bool(int)>& select, int id, const QString& name, int mode, int card)
{
    answerNextModal(inItsOwnLoop([id](QWidget* w) {
        auto* r = dynamic_cast<R*>(w);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->DSA->ID(1), id);
        r->XiButton_yesClick();
    }));
    EXPECT_TRUE(select(id));
    EXPECT_EQ(TD_FO->RV.rID, id);
    EXPECT_EQ(TD_FO->RV.rName1, name);

    int shown = 0;
    answerNextModal(inItsOwnLoop([&shown](QWidget* w) {
        auto* r = dynamic_cast<R*>(w);
        ASSERT_TRUE(r);
        shown = r->DSA->ID(1);
        r->close();
    }));
    TD_FO->PlanBoardWindow(mode, card);
    EXPECT_EQ(shown, card);
}

// Answers the next modal window as the editor E (any other fails the test):
// work runs on it, then "Anuluj" (XiButton2) closes it when it is still open.
template <class E>
ModalAnswer editorAnswer(const std::function<void(E*)>& work)
{
    return [work](QWidget* w) {
        auto* e = qobject_cast<E*>(w);
        ASSERT_TRUE(e) << w->objectName().toStdString();
        work(e);
        if (e->isVisible())
            e->XiButton2->click();
    };
}

} // namespace testsupport
