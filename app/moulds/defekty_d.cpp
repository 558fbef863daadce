/*
 * Pane listing one mould's defects from the Defekty table, the rows whose id_f equals the master's
 * id. Editing requires the EditMoulds right; the list is ordered by defekt descending and deletion
 * refers to the defekt field.
 */
#include "app/moulds/defekty_d.h"

#include "framework/core/rights.h"

TDEFEKTY_D::TDEFEKTY_D(QWidget* parent) : TRegisterPane(parent)
{
    setObjectName(QStringLiteral("TDEFEKTY_D"));
    // The :id parameter is the master parameter named on the next line.
    SelectLines = {QStringLiteral("select D.* from Defekty D "), QStringLiteral("where D.id_f =:id")};
    MasterParam = QStringLiteral("id");
    Table = QStringLiteral("defekty");
    DIDField = QStringLiteral("id_f");
    EditorHeader1 = QStringLiteral("Defekty formy");
    EditorHeader2 = QStringLiteral("Defekty nie wykluczajace formy z użycia ale zaniżające jej wartość użytkową");
    EditRight = rights::EditMoulds;
    DefaultOrder = QStringLiteral("defekt DESC");
    DeleteField = QStringLiteral("defekt");
}

void TDEFEKTY_D::DeclareColumns(TVarlenDataObject& d)
{
    int i = 0;
    // Column numbers follow the order of declaration through ++i; column 0, id, is hidden.
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasString(++i, QStringLiteral("defekt"), QStringLiteral("Defekt"), true, 350, 100, 300);
    d.F[i].Grid1.use_as_order = true;
    d.EditorSet(i, true, true, 0);
    d.FasDate(++i, QStringLiteral("powstal"), QStringLiteral("Powstał"), true);
    d.F[i].Grid1.use_as_order = true;
    d.EditorSet(i, false, false, 0);
    d.FasString(++i, QStringLiteral("skutek"), QStringLiteral("Skutek"), true, 350, 100, 300);
    d.F[i].Grid1.use_as_order = true;
    d.EditorSet(i, false, true, 0);
    d.FasInteger(++i, QStringLiteral("wg"), QStringLiteral("Wykluczonych gniazd"), true, 100);
    d.EditorSet(i, false, false, 0);
}
