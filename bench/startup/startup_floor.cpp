// The floor of the start-up benchmark: the least a program does to show the
// occupancy rows, with Qt Widgets and the Firebird client only. It attaches
// the main database named by its argument, runs the occupancy query, puts the
// rows into a table, shows it and reports when the table has painted and the
// event loop is idle.
#include "startup/idle_report.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QApplication>
#include <QStringDecoder>
#include <QTableWidget>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace Firebird;

// Left join, so machines whose mould matches no row in formy still appear, with the mould columns
// null; rows are ordered by symbol regardless of case.
const char* const kOccupancy = "select M.*,  F.nazwa as jforma, F.kod1 as jkod, F.id as FID from maszyny M\n"
                               " left join formy F  on F.id = M.formaz\n"
                               "order by upper(M.symbol1)";
// Upper-case aliases, as the engine reports them, matched against each output column; their order
// here sets the table's column order.
const char* const kShown[] = {"NAZWA", "SYMBOL1", "JFORMA", "JKOD", "FORMAZDT"};
constexpr int kColumns = 5;

// Where one column sits inside the fetched message buffer: its SQL type, its data offset and the
// offset of its null indicator.
struct Column {
    unsigned type = 0, offset = 0, nullOffset = 0;
};

// Cell text from one fetched row: null, or any type other than varying text or timestamp, gives an
// empty string. The low type bit only marks a nullable column and is masked off, so 449 and 448
// both count as SQL_VARYING.
QString text(IUtil* util, const Column& c, const unsigned char* row, QStringDecoder& cp1250)
{
    short isNull = 0;
    std::memcpy(&isNull, row + c.nullOffset, sizeof isNull);
    if (isNull)
        return QString();
    const unsigned char* p = row + c.offset;
    if ((c.type & ~1u) == SQL_VARYING) {
        unsigned short n = 0;
        std::memcpy(&n, p, sizeof n);
        // A varying value is a two-byte length followed by that many bytes.
        return cp1250.decode(QByteArrayView(p + 2, n));
    }
    if ((c.type & ~1u) == SQL_TIMESTAMP) {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        unsigned y, mo, d, h, mi, s, frac;
        util->decodeDate(ts.timestamp_date, &y, &mo, &d);
        util->decodeTime(ts.timestamp_time, &h, &mi, &s, &frac);
        // The fraction of a second is dropped.
        return QString::asprintf("%04u-%02u-%02u %02u:%02u:%02u", y, mo, d, h, mi, s);
    }
    return QString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATABASE\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    IMaster* master = fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    ThrowStatusWrapper st(master->getStatus());
    IProvider* provider = master->getDispatcher();
    IAttachment* att = nullptr;
    int rc = 1;
    try {
        IXpbBuilder* dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        // WIN1250 makes the server send text in the encoding the cp1250 decoder below expects.
        dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1250");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        att = provider->attachDatabase(&st, argv[1], dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();

        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version,
                                            isc_tpb_wait, isc_tpb_read};
        ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
        IStatement* stmt = att->prepare(&st, tra, 0, kOccupancy, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        Column cols[kColumns];
        for (unsigned i = 0; i < meta->getCount(&st); ++i)
            for (int c = 0; c < kColumns; ++c)
                if (std::strcmp(meta->getAlias(&st, i), kShown[c]) == 0)
                    cols[c] = {meta->getType(&st, i), meta->getOffset(&st, i), meta->getNullOffset(&st, i)};
        // One buffer of the message length, overwritten by each fetch.
        std::vector<unsigned char> row(meta->getMessageLength(&st));
        QStringDecoder cp1250("windows-1250");
        auto* table = new QTableWidget(0, kColumns);
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        while (rs->fetchNext(&st, row.data()) == IStatus::RESULT_OK) {
            const int r = table->rowCount();
            table->insertRow(r);
            for (int c = 0; c < kColumns; ++c)
                table->setItem(r, c, new QTableWidgetItem(text(util, cols[c], row.data(), cp1250)));
        }
        // Cursor, metadata, statement and transaction are all closed before the window shows, so
        // painting and the idle report involve no database work.
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        tra->commit(&st);

        table->resize(1200, 800);
        table->show();
        // Parented to the viewport, it exits the event loop once the table has rows and has
        // painted.
        new bench::IdleReport(table->viewport(), [table] { return table->rowCount() > 0; });
        rc = QApplication::exec();
        delete table;
        att->detach(&st);
        att = nullptr;
    } catch (const FbException& e) {
        char message[512];
        util->formatStatus(message, sizeof message, e.getStatus());
        std::fprintf(stderr, "%s\n", message);
        if (att)
            att->release();
    }
    // Reached on success and on error alike.
    provider->release();
    st.dispose();
    return rc;
}
