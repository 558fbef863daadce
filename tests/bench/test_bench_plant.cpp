// The benchmarks' plant fixture takes the program's writes: rows inserted
// without an id get free ones, and the mould bar codes are the program's.
#include "common/bench_support.h"
#include "framework/util/code_ean.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using testsupport::firstColumn;

TEST(BenchPlant, RowsInsertedAfterTheFillGetFreeIdsAndTheMouldCodesAreTheProgramsOwn)
{
    bench::ScratchDatabase scratch;
    ASSERT_TRUE(scratch.ok());
    tdb::Database db;
    db.connect({scratch.path(), QStringLiteral("SYSDBA"), QString(), 3});
    bench::Plant plant;
    plant.moulds = 120;
    plant.events = 300;
    plant.companies = 6;
    plant.phrases = 4;
    bench::fillPlant(db, plant);

    // The first rows the program writes take the ids after the filled ones.
    tdb::Query q(db);
    q.transaction().start();
    const QStringList inserts{
        QStringLiteral("insert into formy (nazwa, kod1) values ('Nowa', 'N-1') returning id"),
        QStringLiteral("insert into ev (mode, name, id_m) values (0, 'Nowe', 1) returning id"),
        QStringLiteral("insert into firmy (nazwa) values ('Nowa firma') returning id"),
        QStringLiteral("insert into ln_dict (typ, fraza) values (1, 'Nowa fraza') returning id"),
    };
    QStringList ids;
    for (const QString& sql : inserts) {
        q.setSql(sql);
        q.exec();
        ids << q.field(0).asString();
        q.close();
    }
    q.transaction().commit();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("121"), QStringLiteral("301"), QStringLiteral("7"), QStringLiteral("5")}));

    // Every mould's code is the one the mould editor gives its id.
    TCode_Ean ean;
    const QStringList codes = firstColumn(db, QStringLiteral("select id || ' ' || barcodean from formy where id <= 120 order by id"));
    ASSERT_EQ(codes.size(), 120);
    for (int id = 1; id <= 120; ++id)
        EXPECT_EQ(codes[id - 1], QString::number(id) + u' ' + ean.Ean13Create(id));
}
