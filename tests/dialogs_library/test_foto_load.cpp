// The photo form through the real library's exports on a fresh embedded
// photo database: loading from a file and the clipboard, the size limit,
// replacing by owner keys, cancelling.
#include "lrv_api/lrv_exports.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QImage picture(int w, int h, bool noise = false)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    if (noise) {
        QRandomGenerator g(7);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, g.generate());
    } else {
        QPainter(&img).fillRect(0, 0, w / 2, h / 2, Qt::yellow);
    }
    return img;
}

class FotoLoad : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any test calls a library export.
    static void SetUpTestSuite() { DLL_Start(nullptr); }

    void SetUp() override
    {
        // An ASSERT in SetUp ends the test here when the fresh databases could not be made, so no
        // test body runs against a missing file.
        ASSERT_TRUE(fresh.ok());
        // Connects to the fresh photo database as SYSDBA with an empty password. The closing 1 is
        // passed as it stands.
        db.connect({fresh.photoPath(), QStringLiteral("SYSDBA"), QString(), 1});
        // Drops answers left over from an earlier test, so they cannot be applied to this test's
        // windows.
        clearModalAnswers();
    }
    void TearDown() override
    {
        // Every queued answer must have been used. A leftover one means a window the test expected
        // never opened.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        db.disconnect();
    }

    // Runs the select in its own transaction and returns the first column of the first row as a
    // string. A NULL gives an empty string. No row gives an invalid QVariant, whose toInt() is 0
    // and toString() is empty.
    QVariant value(const QString& select)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(select);
        q.exec();
        QVariant v;
        if (!q.eof())
            v = q.field(0).isNull() ? QVariant(QString()) : QVariant(q.field(0).asString());
        q.close();
        q.transaction().commit();
        return v;
    }
    int rows() { return value(QStringLiteral("select count(*) from fotografie")).toInt(); }

    // The file dialog answered with path, then "Ładuj z pliku"; then answers
    // the window the load opens next, when given.
    static void loadFile(QWidget* form, const QString& path, ModalAnswer then = {})
    {
        // This answer is used by the file dialog that the button opens. It selects the path and
        // accepts, as a user picking that file would.
        answerNextModal([path](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(dlg);
            dlg->selectFile(path);
            static_cast<QDialog*>(dlg)->accept();
        });
        // Queued after the file-dialog answer, so it is used by the window the load opens next,
        // such as a refusal message.
        if (then)
            answerNextModal(then);
        // clickButton returns a callable, which is applied here to the form.
        clickButton(QStringLiteral("Ładuj z pliku"))(form);
    }

    QString writeFile(const QString& name, const QImage& img, const char* format)
    {
        // Files go into the fixture's QTemporaryDir, so every test starts with its own empty
        // folder.
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // The QFile closes when it goes out of scope, so the bytes are on disk before the returned
        // path is loaded.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // A new photo loaded from good, then a load of refused tried (the one
    // message it shows goes to *seen), then "OK": the stored photo's id.
    int loadThenRefuse(const QString& good, const QString& refused, QStringList* seen)
    {
        // Captures by reference are valid here, because the answer runs while the call below is
        // still blocked in the modal form.
        answerNextModal([&](QWidget* w) {
            loadFile(w, good);
            // The refused load must show exactly one message, and recordTexts stores its text in
            // seen. The form must still hold the good picture for OK to store it.
            loadFile(w, refused, recordTexts(seen));
            clickButton(QStringLiteral("OK"))(w);
        });
        // Id 0 asks for a new photo. The result is the new row's id, or 0 when nothing was stored.
        return QDLLFOTOID_LI(db.attachment(), 0, 0, u"");
    }

    FreshDatabases fresh;
    tdb::Database db;
    QTemporaryDir dir;
};

TEST_F(FotoLoad, FileIsStoredWithItsNameAndTheNewIdReturned)
{
    // A 300 x 200 BMP with a yellow top-left quarter.
    const QString path = writeFile(QStringLiteral("forma.bmp"), picture(300, 200), "BMP");
    QString caption;
    answerNextModal([&](QWidget* w) {
        caption = w->windowTitle();
        loadFile(w, path);
        clickButton(QStringLiteral("OK"))(w);
    });
    // The last argument becomes the form's window title, as the check of caption below shows.
    const int id = QDLLFOTOID_LI(db.attachment(), 0, 0, u"Zdjęcie formy");
    EXPECT_EQ(caption, QStringLiteral("Zdjęcie formy"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(value(QStringLiteral("select orgfilename from fotografie where id = %1").arg(id)).toString(),
              QStringLiteral("forma.bmp"));
    // The stored bytes are a JPEG of the cut (the lines start inside the edges).
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral("select foto, rozmiar from fotografie where id = %1").arg(id));
    q.exec();
    const QByteArray bytes = q.field(0).asBytes();
    // The rozmiar column holds the byte length of the stored foto blob.
    EXPECT_EQ(q.field(1).asInt(), bytes.size());
    q.close();
    q.transaction().commit();
    // FF D8 is the JPEG start-of-image marker. A BMP went in, so the library re-encoded the
    // picture.
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    const QImage stored = QImage::fromData(bytes, "JPG");
    EXPECT_FALSE(stored.isNull());
    // The width must lie strictly between 270 and 300: narrower than the 300-pixel source, but not
    // by much.
    EXPECT_LT(stored.width(), 300);
    EXPECT_GT(stored.width(), 270);

    // Replacing that id keeps it.
    answerNextModal([&](QWidget* w) {
        loadFile(w, path);
        clickButton(QStringLiteral("OK"))(w);
    });
    // Passing an existing id overwrites that row and returns the same id. The count of 1 shows
    // that no second row was added.
    EXPECT_EQ(QDLLFOTOID_LI(db.attachment(), id, 0, u""), id);
    EXPECT_EQ(rows(), 1);
}

TEST_F(FotoLoad, ClipboardPictureHasNoFileNameAndAnEmptyClipboardSaysSo)
{
    // With an empty clipboard, the first clipboard load finds no image, and the form's title
    // becomes "no image".
    QApplication::clipboard()->clear();
    QString caption;
    answerNextModal([&](QWidget* w) {
        clickButton(QStringLiteral("Ładuj ze schowka"))(w);
        // The title is read right after the empty load, before a picture ever reaches the form.
        caption = w->windowTitle();
        // Nothing to store: "OK" does nothing and the form stays.
        clickButton(QStringLiteral("OK"))(w);
        EXPECT_TRUE(w->isVisible());
        QApplication::clipboard()->setImage(picture(120, 90));
        // "Wyczyść" leaves nothing to store either.
        clickButton(QStringLiteral("Ładuj ze schowka"))(w);
        // "Wyczyść" after a good clipboard load empties the form again, so the OK that follows
        // must not close it.
        clickButton(QStringLiteral("Wyczyść"))(w);
        clickButton(QStringLiteral("OK"))(w);
        EXPECT_TRUE(w->isVisible());
        clickButton(QStringLiteral("Ładuj ze schowka"))(w);
        clickButton(QStringLiteral("OK"))(w);
    });
    const int id = QDLLFOTOID_LI(db.attachment(), 0, 0, u"x");
    EXPECT_EQ(caption, QStringLiteral("no image"));
    ASSERT_GT(id, 0);
    // coalesce makes a NULL and an empty file name compare the same, as an empty string.
    EXPECT_EQ(value(QStringLiteral("select coalesce(orgfilename, '') from fotografie where id = %1").arg(id)).toString(),
              QString());
}

TEST_F(FotoLoad, UnreadableFileKeepsThePreviousPicture)
{
    const QString good = writeFile(QStringLiteral("a.jpg"), picture(100, 80), "JPG");
    // Plain text under a .jpg name, so the decoder fails on it.
    const QString bad = writeBytes(QStringLiteral("zepsute.jpg"), "to nie jest zdjęcie");
    QStringList seen;
    const int id = loadThenRefuse(good, bad, &seen);
    // Exactly one message, and the first picture is the one still stored under its own file name.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie można wczytać zdjęcia z pliku")));
    ASSERT_GT(id, 0);
    EXPECT_EQ(value(QStringLiteral("select orgfilename from fotografie where id = %1").arg(id)).toString(),
              QStringLiteral("a.jpg"));
}

TEST_F(FotoLoad, PhotoOfAPhoneLoadsScaledAndAnImageBombIsRefused)
{
    // 36 megapixels in colour decode past the library's allocation limit.
    QImage phone(6960, 5220, QImage::Format_RGB888);
    {
        QPainter p(&phone);
        QLinearGradient g(0, 0, phone.width(), phone.height());
        g.setColorAt(0, Qt::darkBlue);
        g.setColorAt(1, Qt::yellow);
        p.fillRect(phone.rect(), g);
    }
    const QString large = writeFile(QStringLiteral("telefon.jpg"), phone, "JPG");
    // The 6960 x 5220 RGB888 image takes 6960 * 3 * 5220 = 108,993,600 bytes. Releasing it here
    // keeps that memory free while the form decodes the file.
    phone = QImage();
    // A small JPEG whose frame header declares 20000 x 20000 pixels.
    QByteArray bomb;
    {
        QBuffer b(&bomb);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture(64, 48).save(&b, "JPG"));
    }
    // FF C0 is the JPEG baseline start-of-frame marker. After it come the length (2 bytes), the
    // precision (1), then the height at +5 and the width at +7, each big-endian.
    const qsizetype sof = bomb.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // 20000 >> 8 = 78 and 20000 & 0xFF = 32, and 78 * 256 + 32 = 20000. Both height and width are
    // rewritten this way.
    for (int k : {5, 7}) {
        bomb[sof + k] = char(20000 >> 8);
        bomb[sof + k + 1] = char(20000 & 0xFF);
    }
    const QString bombPath = writeBytes(QStringLiteral("bomba.jpg"), bomb);

    QStringList seen;
    const int id = loadThenRefuse(large, bombPath, &seen);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie można wczytać zdjęcia z pliku")));
    ASSERT_GT(id, 0);
    EXPECT_EQ(value(QStringLiteral("select orgfilename from fotografie where id = %1").arg(id)).toString(),
              QStringLiteral("telefon.jpg"));
    // A stored size under 500000 bytes shows the phone picture was scaled down before being
    // stored.
    EXPECT_LT(value(QStringLiteral("select rozmiar from fotografie where id = %1").arg(id)).toInt(), 500000);
}

TEST_F(FotoLoad, OverTheLimitTheFormStaysAndNothingIsWritten)
{
    // Random pixels compress poorly, so this 2400 x 1800 picture stays large once stored.
    const QString big = writeFile(QStringLiteral("duze.bmp"), picture(2400, 1800, true), "BMP");
    QStringList seen;
    bool stayed = false;
    answerNextModal([&](QWidget* w) {
        loadFile(w, big);
        // Queued inside the form's answer, after the file dialog's answer was used, so it answers
        // the message that OK shows.
        answerNextModal(recordTexts(&seen));
        clickButton(QStringLiteral("OK"))(w);
        // Read before "Anuluj" closes the form. A form that stayed open after OK is the expected
        // outcome.
        stayed = w->isVisible();
        clickButton(QStringLiteral("Anuluj"))(w);
    });
    // A cancelled form returns 0.
    EXPECT_EQ(QDLLFOTOID_LI(db.attachment(), 0, 1, u""), 0);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Rozmiar zdjęcia przekracza 1Mb ! "))) << seen[0].toStdString();
    EXPECT_EQ(rows(), 0);
}

TEST_F(FotoLoad, OwnerKeysReplaceTheirPhotoAndCancelStoresNothing)
{
    const QString first = writeFile(QStringLiteral("pierwsze.jpg"), picture(100, 80), "JPG");
    const QString second = writeFile(QStringLiteral("drugie.jpg"), picture(160, 120), "JPG");
    // Both loads use owner keys 12 and 3. The second replaces the first: still one row, and it
    // carries the second file's name.
    for (const QString& path : {first, second}) {
        answerNextModal([&](QWidget* w) {
            loadFile(w, path);
            clickButton(QStringLiteral("OK"))(w);
        });
        EXPECT_TRUE(QDLLFOTO_LI(db.attachment(), 12, 3, 0, u""));
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(value(QStringLiteral("select orgfilename from fotografie where idp = 12 and id1 = 3")).toString(),
              QStringLiteral("drugie.jpg"));

    answerNextModal([&](QWidget* w) {
        loadFile(w, first);
        clickButton(QStringLiteral("Anuluj"))(w);
    });
    // Cancelling makes QDLLFOTO_LI return false, and no row is made for keys 12 and 4.
    EXPECT_FALSE(QDLLFOTO_LI(db.attachment(), 12, 4, 0, u""));
    answerNextModal([&](QWidget* w) {
        loadFile(w, first);
        clickButton(QStringLiteral("Anuluj"))(w);
    });
    EXPECT_EQ(QDLLFOTOID_LI(db.attachment(), 0, 0, u""), 0);
    EXPECT_EQ(rows(), 1);
    // With no attachment the call returns 0. TearDown's count check shows that no queued answer
    // was used here.
    EXPECT_EQ(QDLLFOTOID_LI(nullptr, 0, 0, u""), 0);
}

TEST_F(FotoLoad, ReplacingAMissingPhotoFails)
{
    const QString path = writeFile(QStringLiteral("a.jpg"), picture(100, 80), "JPG");
    answerNextModal([&](QWidget* w) {
        loadFile(w, path);
        clickButton(QStringLiteral("OK"))(w);
    });
    // Id 777 does not exist, so the replace returns 0. The count of 0 shows that the load and OK
    // stored nothing either.
    EXPECT_EQ(QDLLFOTOID_LI(db.attachment(), 777, 0, u""), 0);
    EXPECT_EQ(rows(), 0);
}

} // namespace
