#include "app/maintenance/ev_register.h"

#include "framework/core/dsarray.h"
#include "framework/dataui/ibtimer.h"
#include "framework/util/mytime.h"

TEvRegister::TEvRegister(QWidget* parent, const QString& rows)
    : TDirectRegister(parent), clock([] { return Tmytime::Now(); })
{
    Table = QStringLiteral("ev");
    MarkCondition = QStringLiteral("and H.M=1");
    DeleteProcedure = QStringLiteral("DELETE_EV");
    DeleteQuestionField = QStringLiteral("name");
    DefaultOrder = QStringLiteral("timea");
    ibtimer1->setDelay(2);
    Barcode = {QStringLiteral("and H.id=:fid"), QStringLiteral("barcode"), QStringLiteral("barcode"),
               {QStringLiteral("barcode")}, rows};
    Barcode.offerOnFindMiss = true;
    Barcode.codeIsId = true;
}

QString TEvRegister::RowDisplayText() { return DSA->FBN(1, QStringLiteral("name")); }

void TEvRegister::AttachDateRange()
{
    DTSelect1.Clock = [this] { return clock(); };
    DTSelect1.Attach(HTMLComboBox_dt, [this] { FilterChanged(); });
    DTSelect1.LoadOrMonth(inikey);
}
