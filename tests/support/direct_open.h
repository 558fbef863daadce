#pragma once
// A window that the navigation object opens directly and that refuses to
// show (its row cannot be read, no new number can be drawn): the opening
// reports no confirmation and no id, and the one message it showed is
// recorded and answered "OK".
#include "app/shell/utd_fo.h"
#include "support/modal_answer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// The texts of the message the refused opening showed.
inline QStringList refusedOpening(const QString& className, int mode, const QList<int>& ids)
{
    QStringList seen;
    answerNextModal(recordTexts(&seen));
    TFoPreset p;
    p.mode = mode;
    p.ids = ids;
    TFoResult r;
    EXPECT_FALSE(TD_FO->OpenDirect(className, p, &r)) << className.toStdString();
    EXPECT_EQ(r.id_out, 0) << className.toStdString();
    return seen;
}

} // namespace testsupport
