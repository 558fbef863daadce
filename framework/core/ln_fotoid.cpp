/*
 * Reads, stores and shows photos through the configuration's photo query. query() is checked at
 * the start of every path and returns null when the photo database is missing or not connected, so
 * callers return 0 or do nothing. Reads go through readPhoto, which runs one select in its own
 * transaction. view fills a label and times the read; bigView opens a modal viewer. Writes check
 * the JPEG format and the size limit before photostore stores the photo by id.
 */
#include "framework/core/ln_fotoid.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/ln_foto_view.h"
#include "framework/core/ln_tools.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/formbase.h"
#include "framework/util/photostore.h"
#include "framework/util/vsys.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/wholefile.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

#include <memory>

namespace {

const QString kSelect = QStringLiteral("select FOTO as xfoto from FOTOGRAFIE ");
const QString kByOwner = QStringLiteral("Where idp=:idp and id1=:id1 ");
const QColor kMaroon(0x80, 0x00, 0x00);

// Reads the blob of the one row the statement selects; false when there is no row.
bool readPhoto(tdb::Query& q, const QString& sql, const QString& n1, int p1, const QString& n2, int p2,
               QByteArray* blob)
{
    // A transaction left open by an earlier call is dropped quietly so start() can begin a new
    // one.
    if (q.transaction().isActive())
        q.transaction().rollbackQuietly();
    q.transaction().start();
    q.setSql(sql);
    q.setParam(n1, p1);
    // An empty second name binds only the first parameter, for the statements selected by id.
    if (!n2.isEmpty())
        q.setParam(n2, p2);
    q.exec();
    const bool found = !q.eof();
    if (found)
        *blob = q.field(0).asBytes();
    // On an exception nothing here closes or rolls back; each caller does it in its catch.
    q.close();
    q.transaction().commit();
    return found;
}

} // namespace

tdb::Query* TLN_FOTOID::query() const
{
    if (!LorkanPlus || !LorkanPlus->CFG)
        return nullptr;
    const TLNConfigDB& db = LorkanPlus->CFG->DB;
    if (!db.FOTODataBase || !db.Foto_TOOL_IBQ || !db.FOTODataBase->isConnected())
        return nullptr;
    return db.Foto_TOOL_IBQ;
}

void TLN_FOTOID::FotoCursor(QLabel* im, int id, const QString& caption)
{
    if (!im)
        return;
    if (id != 0)
        im->setCursor(Qt::PointingHandCursor);
    else
        im->unsetCursor();
    im->setProperty("Tag", id);
    im->setToolTip(caption);
}

int TLN_FOTOID::LoadPicture(int id)
{
    tdb::Query* q = query();
    if (!q)
        return 0;
    // The library gets the photo database attachment, the id, the size limit and an empty string,
    // and returns the id it stored.
    return QDLLFOTOID_LI(q->database().attachment(), id, maxsize, u"");
}

int TLN_FOTOID::InsUpdFromFile(const QString& fn, int id)
{
    QByteArray bytes;
    if (!shell::readWholeFile(fn, &bytes) || !photostore::isJpeg(bytes)) {
        LorkanPlus->D->OK_Stop(photostore::kNotJpeg);
        return 0;
    }
    return InsUpdFromMS(bytes, id, QFileInfo(fn).fileName());
}

int TLN_FOTOID::InsUpdFromMS(const QByteArray& ms, int id, const QString& filen)
{
    if (!photostore::isJpeg(ms)) {
        LorkanPlus->D->OK_Stop(photostore::kNotJpeg);
        return 0;
    }
    // A zero limit is replaced in the member itself, so later calls also see 3.
    if (maxsize == 0)
        maxsize = 3;
    // The checks run in order: the JPEG format first, then the size, and only then the database.
    if (photostore::tooLarge(ms.size(), maxsize)) {
        LorkanPlus->D->OK_Info(photostore::tooLargeText(maxsize));
        return 0;
    }
    tdb::Query* q = query();
    if (!q)
        return 0;
    const photostore::Written w = photostore::storeById(*q, ms, id, filen);
    // An error is shown, yet w.id is still returned as given; the header documents 0 for a failed
    // write.
    if (!w.error.isEmpty())
        LorkanPlus->D->OK_Stop(richtext::escape(w.error));
    return w.id;
}

int TLN_FOTOID::view(QLabel* img, bool mini, const QString& where, int p1, int p2)
{
    tdb::Query* q = query();
    QByteArray blob;
    bool found = false;
    if (q && img) {
        LorkanPlus->Tools->pomiar_start();
        try {
            // The where text is compared by value: only kByOwner binds two parameters (idp, id1);
            // every other text binds only id.
            if (where == kByOwner)
                found = readPhoto(*q, kSelect + where, QStringLiteral("idp"), p1, QStringLiteral("id1"), p2, &blob);
            else
                found = readPhoto(*q, kSelect + where, QStringLiteral("id"), p1, QString(), 0, &blob);
        } catch (...) {
            // A thumbnail that cannot be read shows as none.
            q->close();
            q->transaction().rollbackQuietly();
            found = false;
        }
    }
    // A missing row and an empty blob are handled alike: the label is cleared and time_load
    // becomes -1 with no timing taken.
    if (!found || blob.isEmpty()) {
        if (img)
            img->clear();
        time_load = -1;
        return 0;
    }
    time_load = LorkanPlus->Tools->pomiar_stop();
    const QImage picture = QImage::fromData(blob, "JPG");
    if (mini)
        Vsys->myGraph.miniaturka(picture, img, kMaroon);
    else
        img->setPixmap(QPixmap::fromImage(picture));
    // The blob's byte size is returned, not anything measured from the decoded image.
    return int(blob.size());
}

int TLN_FOTOID::IMGView(QLabel* img, bool mini, int id)
{
    return view(img, mini, QStringLiteral("Where id=:id "), id, 0);
}

int TLN_FOTOID::IMGViewOLD(QLabel* img, bool mini, int idm, int id1) { return view(img, mini, kByOwner, idm, id1); }

void TLN_FOTOID::bigView(const QString& where, int p1, int p2, const QString& nazwa, bool bar)
{
    tdb::Query* q = query();
    if (!q)
        return;
    // The viewer lives in a unique_ptr and is freed when the function returns, whichever path it
    // takes.
    auto viewer = std::make_unique<TLN_FOTO_IMG_Viev>(TFormBase::activeParent());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray blob;
    try {
        // The BigView where text names its parameter idp, so the single-parameter branch binds
        // idp.
        const bool found = where == kByOwner
            ? readPhoto(*q, kSelect + where, QStringLiteral("idp"), p1, QStringLiteral("id1"), p2, &blob)
            : readPhoto(*q, kSelect + where, QStringLiteral("idp"), p1, QString(), 0, &blob);
        if (!found) {
            // The wait cursor set above is restored on this early return too; otherwise it would
            // stay on.
            QApplication::restoreOverrideCursor();
            return;
        }
    } catch (...) {
        // The window opens empty.
        q->close();
        q->transaction().rollbackQuietly();
        blob.clear();
    }
    viewer->SetPicture(QImage::fromData(blob, "JPG"));
    viewer->setWindowTitle(nazwa);
    viewer->Panel1->setVisible(bar);
    QApplication::restoreOverrideCursor();
    viewer->exec();
}

void TLN_FOTOID::BigView(int id, const QString& nazwa, bool bar)
{
    bigView(QStringLiteral("Where id=:idp  "), id, 0, nazwa, bar);
}

void TLN_FOTOID::BigViewOLD(int idm, int id1, const QString& nazwa, bool bar)
{
    bigView(kByOwner, idm, id1, nazwa, bar);
}
