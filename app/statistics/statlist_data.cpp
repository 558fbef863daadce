/*
 * Keeps the parts values of one window in a hash keyed by mould and type, read by a single
 * statement, and hands them to each row of the per-mould list as calculated fields. The export
 * functions reset the shared export set of LorkanPlus->WF and add its entries in column order,
 * counting them in idx.
 */
#include "app/statistics/statlist_data.h"

#include "app/statistics/statlist_queries.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace statlists {

namespace {

// The mould goes in the upper bits and the type in the low byte: mould 5, type 2 gives 5 × 256 + 2
// = 1282.
qint64 key(int id_m, int typ) { return (qint64(id_m) << 8) | qint64(typ & 0xFF); }

// A missing column (index -1) or a null field reads as 0.
double number(tdb::DataSet& ds, int row, int col)
{
    if (col < 0)
        return 0;
    const tdb::Field f = ds.field(row, col);
    return f.isNull() ? 0 : f.asDouble();
}

} // namespace

void PartsValues::Load(tdb::Database& db, double day, double day2)
{
    v_.clear();
    const TRegisterQuery q = partsValues(day, day2);
    tdb::Query read(db);
    read.transaction().start();
    read.setSql(q.text());
    // The text and parameters come from partsValues(), whose columns are id_m, typ and the summed
    // value, in that order.
    for (const auto& [name, value] : q.params)
        read.setParam(name, value);
    read.exec();
    for (; !read.eof(); read.next())
        v_[key(read.field(0).asInt(), read.field(1).asInt())] = read.field(2).isNull() ? 0 : read.field(2).asDouble();
    read.close();
    read.transaction().commit();
}

double PartsValues::Get(int id_m, int typ) const { return v_.value(key(id_m, typ), 0); }

void DeclareMouldCalcFields(tdb::DataSet& ds)
{
    // Cleared first, so declaring the fields again before another open adds no second copy.
    ds.clearCalcFields();
    for (const char* name : {"SKC", "SumaKA", "SKCPP", "SumaKPP"})
        ds.addCalcField(QLatin1String(name), tdb::FieldKind::Float);
}

void MouldCalcFields(tdb::DataSet& ds, int row, const PartsValues& values)
{
    const int idc = ds.fieldIndex(QStringLiteral("id_m"));
    // A data set without id_m keeps its calculated fields unset.
    if (idc < 0)
        return;
    const tdb::Field id = ds.field(row, idc);
    const int mould = id.isNull() ? 0 : id.asInt();
    // Type 1 feeds SKC and type 2 feeds SKCPP; with k_aw 120 and type 1 parts worth 30, SumaKA is
    // 150.
    const double skc = values.Get(mould, 1);
    const double skcpp = values.Get(mould, 2);
    ds.setCalcValue(row, QStringLiteral("SKC"), skc);
    ds.setCalcValue(row, QStringLiteral("SumaKA"), number(ds, row, ds.fieldIndex(QStringLiteral("k_aw"))) + skc);
    ds.setCalcValue(row, QStringLiteral("SKCPP"), skcpp);
    ds.setCalcValue(row, QStringLiteral("SumaKPP"), number(ds, row, ds.fieldIndex(QStringLiteral("k_pp"))) + skcpp);
}

void ListExport(ListKind kind, tdb::DataSet* ds, int w_nr)
{
    TLN_WF& wf = *LorkanPlus->WF;
    // Reset first, so no entry or setting of an earlier export remains.
    wf.DSE = TDS_Export_set{};
    wf.DSE.DS = ds;
    wf.DSE.w_nr = w_nr;
    int idx = 0;
    if (kind == ListKind::Mould) {
        wf.DSE.w_name = QStringLiteral("Lista form");
        wf.DSE_SetString(idx, QStringLiteral("Nazwa"), QStringLiteral("Nazwa"));
        wf.DSE_SetString(idx, QStringLiteral("kod1"), QStringLiteral("Symbol"));
    } else {
        wf.DSE.w_name = QStringLiteral("Lista maszyn ");
        wf.DSE_SetString(idx, QStringLiteral("Nazwisko"), QStringLiteral("Nazwisko"));
        wf.DSE_SetString(idx, QStringLiteral("Imie"), QStringLiteral("Imie"));
    }
    const bool mould = kind == ListKind::Mould;
    const struct {
        const char* field;
        const char* label;
        bool count;
        bool mouldOnly;
    } cols[] = {
        {"l_aw", "LA", true, false},        {"l_aw_n", "LAN", true, false},   {"k_aw", "KosztN", false, false},
        {"skc", "KosztC", false, true},     {"cp_aw", "CzasN", false, false}, {"a_co", "CzasO", false, false},
        {"a_dt", "CzasDT", false, false},   {"l_ex", "LEX", true, false},     {"k_ex", "KosztEX", false, false},
        {"cp_ex", "CzasEX", false, false},  {"l_pp", "LP", true, false},      {"k_pp", "KosztP", false, false},
        {"skcpp", "KosztCP", false, true},  {"cp_pp", "CzasP", false, false},
    };
    // The columns skc and skcpp go only into the mould list, so a mould list gets 16 entries and a
    // worker list 14; counts are exported as integers, the rest as floats.
    for (const auto& c : cols) {
        if (c.mouldOnly && !mould)
            continue;
        if (c.count)
            wf.DSE_SetInteger(idx, QLatin1String(c.field), QLatin1String(c.label));
        else
            wf.DSE_SetFloat(idx, QLatin1String(c.field), QLatin1String(c.label));
    }
    wf.DSE.c_fields = idx;
}

void PartsExport(tdb::DataSet* ds)
{
    TLN_WF& wf = *LorkanPlus->WF;
    wf.DSE = TDS_Export_set{};
    wf.DSE.DS = ds;
    wf.DSE.w_name = QStringLiteral("Zestawienie rozchodu części");
    wf.DSE.w_nr = 5478;
    int idx = 0;
    // Every parts column, the counts and the value included, is exported as a string.
    wf.DSE_SetString(idx, QStringLiteral("Nazwa"), QStringLiteral("Nazwa"));
    wf.DSE_SetString(idx, QStringLiteral("symbol"), QStringLiteral("Symbol"));
    wf.DSE_SetString(idx, QStringLiteral("ic"), QStringLiteral("Ilość pobrań"));
    wf.DSE_SetString(idx, QStringLiteral("ile"), QStringLiteral("Ilość pobranych"));
    wf.DSE_SetString(idx, QStringLiteral("wartosc"), QStringLiteral("Wartość"));
    wf.DSE.c_fields = idx;
}

} // namespace statlists
