/*
 * Sets the common options of the EV registers in the constructor and provides two build steps for
 * subclasses. AttachDateRange ties the range selector to its combo box. AddClosingTab builds the
 * closing-summary sheet and lists it as a lower tab with its loader.
 */
#include "app/maintenance/ev_register.h"

#include "framework/core/dsarray.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/ibtimer.h"
#include "framework/util/mytime.h"

#include <QBoxLayout>
#include <QPlainTextEdit>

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
    // The lambda calls clock at each use, so a clock replaced later still takes effect.
    DTSelect1.Clock = [this] { return clock(); };
    // HTMLComboBox_dt starts as null, so the subclass must create it before this call.
    DTSelect1.Attach(HTMLComboBox_dt, [this] { FilterChanged(); });
    // The range stored under inikey is restored if there is one; otherwise the current month is
    // used.
    DTSelect1.LoadOrMonth(inikey);
}

void TEvRegister::AddClosingTab(const QString& caption, int labelWidth, std::function<void()> loader)
{
    AdvTabSheet_opis2 = new QWidget(this);
    AdvTabSheet_opis2->setObjectName(QStringLiteral("AdvTabSheet_opis2"));
    AdvTabSheet_opis2->hide();
    HTMLabel4 = new THTMLabel(AdvTabSheet_opis2);
    HTMLabel4->setObjectName(QStringLiteral("HTMLabel4"));
    HTMLabel4->setFixedWidth(labelWidth);
    HTMLabel4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AdvMemo2 = new QPlainTextEdit(AdvTabSheet_opis2);
    AdvMemo2->setObjectName(QStringLiteral("AdvMemo2"));
    AdvMemo2->setReadOnly(true);
    auto* o2 = new QHBoxLayout(AdvTabSheet_opis2);
    o2->addWidget(HTMLabel4);
    o2->addWidget(AdvMemo2, 1);
    // The loader is moved into the tab, which calls it to fill the sheet.
    AddListTab(AdvTabSheet_opis2, caption, std::move(loader));
}
