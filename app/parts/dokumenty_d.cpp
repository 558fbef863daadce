/*
 * Lists the documents of one mould, with the master's id bound to parameter idm and rows ordered
 * by name descending. DeclareColumns shows presence, name, both locations and remarks, and each
 * one sorts by its title.
 */
#include "app/parts/dokumenty_d.h"

TDOKUMENTY_D::TDOKUMENTY_D(QWidget* parent) : TRegisterPane(parent)
{
    setObjectName(QStringLiteral("TDOKUMENTY_D"));
    SelectLines = {QStringLiteral("select D.* from dokumenty D"), QStringLiteral("where D.id_m = :idm")};
    MasterParam = QStringLiteral("idm");
    Table = QStringLiteral("dokumenty");
    DefaultOrder = QStringLiteral("nazwa DESC");
    ReadOnly = true;
}

void TDOKUMENTY_D::DeclareColumns(TVarlenDataObject& d)
{
    int i = 0;
    // Declared as column 0 without an increment, so the visible columns are numbered from 1.
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasBool(++i, QStringLiteral("jest"), QStringLiteral("Dostępny"), true, 0);
    const auto text = [&](const char* field, const char* caption, int width) {
        d.FasString(++i, QLatin1String(field), QString::fromUtf8(caption), true, width, 0, 0);
    };
    text("nazwa", "Dokument", 200);
    // Applies to column i, the one just declared; here that is the name, and further down the
    // remarks.
    d.PESet(i, true, true, true, 200, 0);
    text("lokalizacja", "Lokalizacja", 150);
    text("lokalizacja2", "Kopia", 150);
    text("uwagi", "Uwagi", 200);
    d.PESet(i, true, true, true, 200, 0);
    // Starts at 1, so the hidden id column is not made sortable.
    for (int k = 1; k <= i; ++k)
        d.F[k].Grid1.use_as_order = true;
}
