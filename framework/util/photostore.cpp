/*
 * Stores JPEG photos in FOTOGRAFIE and checks pictures before storing. storeById updates a photo
 * by its id or inserts one and takes the new id from RETURNING. storeByOwner first asks myFib
 * whether the idp/id1 row exists, then updates or inserts it. Both run their statements through
 * write, which wraps one body in a fresh transaction on the caller's query. isJpeg, tooLarge and
 * storedName judge the bytes and file name beforehand.
 */
#include "framework/util/photostore.h"

#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/cp1250.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QBuffer>
#include <QImageReader>

namespace photostore {

const QString kNotJpeg = QStringLiteral("Plik nie jest zdjęciem w formacie jpg !");

namespace {

// Shared start of both updates; each caller appends its own where clause.
const QString kUpdate = QStringLiteral("update FOTOGRAFIE set FOTO =:FOTO, orgfilename=:orgfilename,rozmiar=:rozmiar ");

// Runs one write in a fresh transaction; fills *w.error and rolls back on a failure.
template <class Body>
bool write(tdb::Query& q, Written* w, Body&& body)
{
    try {
        // A transaction still active on the query is rolled back, so this commit covers only this
        // write.
        if (q.transaction().isActive())
            q.transaction().rollbackQuietly();
        q.transaction().start();
        // The body returns false when no row was written. That rolls back with no error text.
        const bool done = body();
        q.close();
        if (!done) {
            q.transaction().rollbackQuietly();
            return false;
        }
        q.transaction().commit();
        return true;
    } catch (const tdb::Error& e) {
        w->error = e.message();
    } catch (const std::exception& e) {
        w->error = QString::fromLocal8Bit(e.what());
    }
    // Reached only after an exception: the query is closed and the transaction rolled back
    // quietly.
    q.close();
    q.transaction().rollbackQuietly();
    return false;
}

void bindPicture(tdb::Query& q, const QByteArray& jpeg, const QString& orgfilename)
{
    q.setParam(QStringLiteral("FOTO"), jpeg);
    q.setParam(QStringLiteral("orgfilename"), storedName(orgfilename));
    // rozmiar is the byte count of the picture.
    q.setParam(QStringLiteral("rozmiar"), int(jpeg.size()));
}

} // namespace

bool isJpeg(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader has only the in-memory bytes, so the format it reports comes from the content.
    QImageReader reader(&buffer);
    return reader.canRead() && reader.format() == "jpeg";
}

// Only 0 is replaced; any other value, negative ones included, is used as given.
int limitMb(int maxsize) { return maxsize == 0 ? 3 : maxsize; }

// Megabytes here are decimal. With maxsize 0 the limit is 3,000,000 bytes, and exactly that size
// is refused. The qint64 product keeps a large maxsize from overflowing int.
bool tooLarge(qsizetype size, int maxsize) { return size >= qint64(limitMb(maxsize)) * 1000000; }

QString tooLargeText(int maxsize)
{
    return QStringLiteral("Rozmiar zdjęcia przekracza ") + QString::number(limitMb(maxsize)) + QStringLiteral("Mb ! ");
}

// The name goes through Windows-1250 and back, so it matches what the connection will keep.
QString storedName(const QString& filen) { return tdb::fromCp1250(tdb::toCp1250(filen)); }

Written storeById(tdb::Query& q, const QByteArray& jpeg, int id, const QString& orgfilename)
{
    Written w;
    int written = 0;
    const bool ok = write(q, &w, [&] {
        // An update counts only when a row changed, so a missing id fails without an error.
        if (id != 0) {
            q.setSql(kUpdate + QStringLiteral("Where id=:idd  "));
            bindPicture(q, jpeg, orgfilename);
            q.setParam(QStringLiteral("idd"), id);
            q.exec();
            written = id;
            return q.rowsAffected() > 0;
        }
        // The new id is read from RETURNING, and an id of 0 counts as failure.
        q.setSql(QStringLiteral("Insert into fotografie ( FOTO, orgfilename,rozmiar)")
                 + QStringLiteral("values (:FOTO, :orgfilename,:rozmiar)") + QStringLiteral(" RETURNING ID"));
        bindPicture(q, jpeg, orgfilename);
        q.exec();
        written = q.field(0).asInt();
        return written != 0;
    });
    // 0 whenever the transaction did not commit.
    w.id = ok ? written : 0;
    return w;
}

Written storeByOwner(tdb::Query& q, const QByteArray& jpeg, int idp, int id1, const QString& orgfilename)
{
    Written w;
    // The existence check runs before the write transaction. Any error text from it stops the
    // store before anything is written.
    const bool exists = Vsys->myFib.IsIdAndIdInTable(q, id1, idp, QStringLiteral("FOTOGRAFIE"), QStringLiteral("id1"),
                                                     QStringLiteral("idp"));
    if (!Vsys->myFib.lastError().isEmpty()) {
        w.error = Vsys->myFib.lastError();
        return w;
    }
    const bool ok = write(q, &w, [&] {
        if (exists) {
            q.setSql(kUpdate + QStringLiteral("Where idp=:idp and id1=:id1 "));
        } else {
            q.setSql(QStringLiteral("Insert into fotografie ( FOTO, orgfilename,rozmiar,idp,id1)")
                     + QStringLiteral("values (:FOTO, :orgfilename,:rozmiar,:idp,:id1)"));
        }
        bindPicture(q, jpeg, orgfilename);
        // Both statements bind idp and id1: the update uses them in its where clause, the insert
        // as column values.
        q.setParam(QStringLiteral("idp"), idp);
        q.setParam(QStringLiteral("id1"), id1);
        q.exec();
        return q.rowsAffected() > 0;
    });
    // 1 signals success here; it is not a photo id.
    w.id = ok ? 1 : 0;
    return w;
}

} // namespace photostore
