/*
 * Sets up the register pane over table wyroby. The constructor gives the query, whose rows are
 * those with id_F equal to the master parameter idl, and also the table, key field, edit right,
 * default order and delete label. DeclareColumns lays out the grid and editor fields. ReportSource
 * serves the pane's slot-1 dataset as the report source "wp".
 */
#include "app/moulds/wyroby_d.h"

#include "framework/core/rights.h"
#include "platform/report/datasetsource.h"

TWYROBY_D::TWYROBY_D(QWidget* parent) : TRegisterPane(parent)
{
    setObjectName(QStringLiteral("TWYROBY_D"));
    // The :idl placeholder is the one named in MasterParam, so only the products of the master row
    // are listed.
    SelectLines = {QStringLiteral("select W.*  from wyroby W"), QStringLiteral("where W.id_F = :idl")};
    MasterParam = QStringLiteral("idl");
    Table = QStringLiteral("wyroby");
    DIDField = QStringLiteral("ID_F");
    EditorHeader1 = QStringLiteral("Wyrób (wypraska)");
    EditRight = rights::EditMoulds;
    DefaultOrder = QStringLiteral("nazwa DESC");
    DeleteField = QStringLiteral("nazwa");
}

TWYROBY_D::~TWYROBY_D() = default;

report::DataSource* TWYROBY_D::ReportSource(const QString& name)
{
    // Any name other than "wp" (in any letter case), or an unused slot 1, gives null.
    if (name.compare(QLatin1String("wp"), Qt::CaseInsensitive) != 0 || !DSA->A[1].use)
        return nullptr;
    // The source is built on the first request over the slot-1 dataset and is kept and returned on
    // later calls.
    if (!wp_)
        wp_ = std::make_unique<report::DataSetSource>(*DSA->A[1].DS);
    return wp_.get();
}

void TWYROBY_D::DeclareColumns(TVarlenDataObject& d)
{
    int i = 0;
    d.FasInteger(i, QStringLiteral("id"), QStringLiteral("id"), false, 0);
    d.FasString(++i, QStringLiteral("nazwa"), QStringLiteral("Wyrób (wypraska)"), true, 220, 100, 400);
    d.F[i].Grid1.use_as_order = true;
    d.EditorSet(i, true, true, 0);
    d.FasInteger(++i, QStringLiteral("gniazd"), QStringLiteral("Gniazd"), true, 55);
    d.EditorSet(i, true, false, 60);
    const struct {
        const char* field;
        const char* caption;
        int width;
        const char* format;
        const char* unit;
        bool notNull;
    } numbers[] = {
        {"masa", "Masa Wypraski", 80, "0.00g", "g", true},    {"masaww", "Masa Wlewek", 80, "0.00g", "g", false},
        {"WX", "Wymiar X", 68, "0.00", "mm", false},           {"WY", "Wymiar Y", 68, "0.00", "mm", false},
        {"WZ", "Wymiar Z", 68, "0.00", "mm", false},           {nullptr, nullptr, 0, nullptr, nullptr, false},
        {"SKS", "Skórcz średni", 80, "0.00", "%", false},      {"SKW", "Skórcz wzdłuźny", 80, "0.00", "%", false},
        {"SKP", "Skórcz poprzeczny", 80, "0.00", "%", false},
    };
    // The entry with a null field is not a number: it puts the technologia text column between the
    // dimensions and the shrinkage columns.
    for (const auto& n : numbers) {
        if (!n.field) {
            // The description: a grid column, edited in the editor's small memo.
            d.FasString(++i, QStringLiteral("technologia"), QStringLiteral("Opis"), true, 300, 100, 400);
            continue;
        }
        // Every numeric column gets an editor width of 120; only masa is required.
        d.FasFloat(++i, QLatin1String(n.field), QString::fromUtf8(n.caption), true, n.width, QLatin1String(n.format));
        d.EditorSet(i, n.notNull, false, 120);
        d.F[i].Editor.unit_name = QString::fromUtf8(n.unit);
    }
    // The editor's memo edits Technologia, in the small memo form.
    d.Editor.MemoField = QStringLiteral("Technologia");
    d.Editor.MemoLabel = QStringLiteral("Technologia/Opis");
    d.Editor.MemoMini = true;
}
