/*
 * Lists, read-only, the disk resources linked through zasoby_lf to the master row whose key is
 * bound to :idx, sorted by name descending. ds1_scroll keeps the path label and the "Otwórz plik"
 * button in step with the current row. XiButton1Click checks the right and the row again, resolves
 * the stored path against td_set.zpath, and opens the file.
 */
#include "app/parts/zasoby_d.h"

#include "app/parts/zasoby_paths.h"
#include "app/shell/utd_set.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"

#include <QBoxLayout>
#include <QLabel>

TZASOBY_D::TZASOBY_D(QWidget* parent) : TRegisterPane(parent)
{
    setObjectName(QStringLiteral("TZASOBY_D"));
    SelectLines = {QStringLiteral("select Z.*   from zasoby Z"), QStringLiteral("where Z.id in  "),
                   QStringLiteral("(select L.idz  from zasoby_lf L where L.idf = :idx)")};
    // The master's key is bound under this name, matching :idx in the subselect.
    MasterParam = QStringLiteral("idx");
    Table = QStringLiteral("zasoby");
    DefaultOrder = QStringLiteral("nazwa DESC");
    ReadOnly = true;

    auto* row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("-----"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Plain text, so a stored path is shown literally and never read as markup.
    Label1->setTextFormat(Qt::PlainText);
    XiButton1 = NewSilverButton(this, QStringLiteral("XiButton1"), QStringLiteral("Otwórz plik"));
    XiButton1->setEnabled(false);
    row->addWidget(Label1, 1);
    row->addWidget(XiButton1);
    if (auto* main = qobject_cast<QBoxLayout*>(layout()))
        main->addLayout(row);
    // The handler returns false for every move, so columns cannot be reordered.
    XDBGrid1->setColumnMovingHandler([](int, int) { return false; });
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
}

void TZASOBY_D::DeclareColumns(TVarlenDataObject& d)
{
    int i = 0;
    // id is declared at index 0 without incrementing, and hidden; the visible columns are 1 to 4.
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasInteger(++i, QStringLiteral("ICO"), QStringLiteral("ICO"), true, 30);
    d.F[i].Grid1.column_as_ico = true;
    d.F[i].Grid1.Img = resources::extensionIcons();
    d.FasString(++i, QStringLiteral("nazwa"), QStringLiteral("Nazwa"), true, 200, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("uwagi"), QStringLiteral("Uwagi"), true, 200, 0, 0);
    d.F[i].Grid1.use_as_order = true;
    d.FasString(++i, QStringLiteral("path"), QStringLiteral("Plik w zasobach"), true, 300, 0, 0);
    d.F[i].Grid1.use_as_order = true;
}

void TZASOBY_D::ds1_scroll(tdb::DataSet*)
{
    if (DSA->NoRecord(1)) {
        Label1->setText(QStringLiteral("--"));
        XiButton1->setEnabled(false);
        return;
    }
    Label1->setText(DSA->FBN(1, QStringLiteral("path")));
    // The button is enabled only for UseResourceFiles; the click handler still checks the right
    // itself.
    XiButton1->setEnabled(LorkanPlus->USR->TUNR(rights::UseResourceFiles));
}

void TZASOBY_D::XiButton1Click()
{
    if (!LorkanPlus->USR->TUNR(rights::UseResourceFiles) || DSA->NoRecord(1))
        return;
    const QString path = DSA->FBN(1, QStringLiteral("path"));
    // A relative path with an empty base folder gets the settings message and nothing opens.
    if (!resources::resolvable(td_set.zpath, path)) {
        LorkanPlus->D->OK_Info(resources::emptyBaseText());
        return;
    }
    resources::openLocal(resources::fullPath(td_set.zpath, path));
}
