// The filter builder's local filter over 100,000 fetched rows: the builder
// opened through LorkanPlus->Filtry->filtrBox on the data set, "Nazwa"
// "Zawiera" "łódź 7" joined by "I " to "Klucz" "<" 50, "Filtruj" until the
// data set shows the rows kept, then the filter off again. Floor: a bare loop
// over the same fetched rows testing the same conditions (the text upper-cased
// and searched, the number compared). Both count the rows kept.
#include "common/bench_support.h"

#include "framework/core/ln_filtry.h"
#include "framework/core/ln_filtry_filtrbox1.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QComboBox>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

int nRows = 100000;   // the first argument sets it
constexpr int kRuns = 7;
const char* const kSelect = "select id, i, b, d, n, s, c, ts, dt, k from bench_rows order by id";
const QStringList kNames = {QStringLiteral("Nazwa"), QStringLiteral("Ilość"), QStringLiteral("Wartość"),
                            QStringLiteral("Klucz")};
const QStringList kFields = {QStringLiteral("s"), QStringLiteral("i"), QStringLiteral("d"), QStringLiteral("k")};
const QStringList kModes = {QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("F"), QStringLiteral("I")};

long long bareLoop(tdb::DataSet& ds)
{
    const QString text = QStringLiteral("łódź 7").toUpper();
    const int s = ds.fieldIndex(QStringLiteral("s")), k = ds.fieldIndex(QStringLiteral("k"));
    long long kept = 0;
    for (int r = 0; r < ds.rowCount(); ++r) {
        const tdb::Field name = ds.field(r, s), key = ds.field(r, k);
        if (name.isNull() || key.isNull())
            continue;
        if (name.asString().toUpper().contains(text) && double(key.asInt64()) < 50.0)
            ++kept;
    }
    return kept;
}

long long builderLoop(tdb::DataSet& ds)
{
    testsupport::answerNextModal([](QWidget* w) {
        auto* b = qobject_cast<TLN_Filtry_Filtrbox1*>(w);
        if (!b) {
            std::fprintf(stderr, "no filter builder\n");
            w->close();
            return;
        }
        b->ComboBox_f1->setCurrentIndex(0);
        b->ComboBox_op1->setCurrentIndex(2);   // "Zawiera"
        b->Edit_v1->setVString(QStringLiteral("łódź 7"));
        b->ComboBox_join->setCurrentIndex(1);  // "I "
        b->ComboBox_f2->setCurrentIndex(3);
        b->ComboBox_op2->setCurrentIndex(2);   // "<"
        b->Edit_v2->setVInt(50);
        b->XiButton_filtruj->click();
        b->XiButton_zamknij->click();
    });
    LorkanPlus->Filtry->filtrBox(0, ds, kNames, kFields, kModes, {0, 0, 0, 0});
    if (!ds.filtered())
        throw std::runtime_error("the filter is not on");
    const long long kept = ds.rowCount();
    ds.setFiltered(false);
    return kept;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Start<QApplication> start(argc, argv, &nRows);
    if (!start.ok())
        return 2;
    std::printf("rows %d fetched once (not timed), text and number conditions joined by \"I \"\n", nRows);
    return bench::compare("local_filter", kRuns, [](tdb::Database& db) { bench::fillMixedRows(db, nRows); },
                          [&](tdb::Database& db, bench::Bare&) {
                              // Held by the loops, which go before the attachment.
                              auto ds = std::make_shared<tdb::DataSet>(db);
                              ds->setSql(kSelect);
                              ds->open();
                              ds->fetchAll();
                              return bench::Loops{[ds] { return bareLoop(*ds); }, [ds] { return builderLoop(*ds); }};
                          }, "bare loop", "filter builder");
}
