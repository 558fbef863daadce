// The photo store of the root object and its viewer on a fresh embedded
// photo database; messages through the real dialogs library.
#include "framework/core/ln_foto_view.h"
#include "framework/core/ln_fotoid.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/xibutton.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/previewwindow.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A JPEG picture of w x h, padded by comment segments to exactly size bytes (0: unpadded).
QByteArray jpeg(int size = 0, int w = 64, int h = 48)
{
    // The picture is a yellow quarter on dark cyan so it is not one flat colour; with size 0 the
    // plain encoding is returned.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QPainter(&img).fillRect(0, 0, w / 2, h / 2, Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG");
    if (size == 0)
        return bytes;
    // Padding is made of comment segments (FF FE, a two-byte length counting itself, then data); a
    // segment is at most 65537 bytes, 4 of header and 65533 of data, whose length field 65535 is
    // the largest two bytes hold.
    QByteArray pad;
    qsizetype left = size - bytes.size();
    while (left > 0) {
        qsizetype seg = qMin<qsizetype>(left, 65537);
        // A remainder of 1 to 3 bytes cannot hold a 4-byte header, so the current segment gives
        // back 4: left 65539 gives a first segment of 65533 and a last of 6 with 2 data bytes.
        if (left - seg > 0 && left - seg < 4)
            seg -= 4;
        const qsizetype data = seg - 4;
        pad += char(0xFF);
        pad += char(0xFE);
        pad += char((data + 2) >> 8);
        pad += char((data + 2) & 0xFF);
        pad += QByteArray(data, 'x');
        left -= seg;
    }
    // The segments go right after the two-byte start marker, so the result still opens as a JPEG
    // and its size is exactly size.
    bytes.insert(2, pad);
    return bytes;
}

// A small picture in PNG, for the case where the store refuses anything not JPEG.
QByteArray png()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

class FotoStore : public ::testing::Test {
protected:
    // The dialogs library is started once for the suite, since messages go through it.
    static void SetUpTestSuite() { DLL_Start(nullptr); }

    // The global photo database and query point at this test's fresh database; maxsize is reset
    // because a test changes the limit.
    void SetUp() override
    {
        ASSERT_TRUE(fresh.ok());
        db.connect({fresh.photoPath(), QStringLiteral("SYSDBA"), QString(), 1});
        tra = std::make_unique<tdb::Transaction>(db);
        tool = std::make_unique<tdb::Query>(db, *tra);
        LorkanPlus->CFG->DB.FOTODataBase = &db;
        LorkanPlus->CFG->DB.Foto_TOOL_IBQ = tool.get();
        foto().maxsize = 0;
        clearModalAnswers();
    }
    // The globals are cleared before the query and transaction they point at are destroyed, then
    // the database disconnects.
    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        LorkanPlus->CFG->DB.FOTODataBase = nullptr;
        LorkanPlus->CFG->DB.Foto_TOOL_IBQ = nullptr;
        tool.reset();
        tra.reset();
        db.disconnect();
    }

    static TLN_FOTOID& foto() { return *LorkanPlus->FOTOId; }

    // Each statement runs and commits in its own transaction, so it is visible to the store's
    // separate transaction.
    void sql(const QString& statement)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(statement);
        q.exec();
        q.transaction().commit();
    }
    // Returns -1 when the select yields no row, apart from any real value.
    int number(const QString& select)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(select);
        q.exec();
        const int n = q.eof() ? -1 : q.field(0).asInt();
        q.close();
        q.transaction().commit();
        return n;
    }
    // An empty array when the id has no row.
    QByteArray stored(int id)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select foto from fotografie where id = :id"));
        q.setParam(QStringLiteral("id"), id);
        q.exec();
        const QByteArray b = q.eof() ? QByteArray() : q.field(0).asBytes();
        q.close();
        q.transaction().commit();
        return b;
    }

    FreshDatabases fresh;
    tdb::Database db;
    std::unique_ptr<tdb::Transaction> tra;
    std::unique_ptr<tdb::Query> tool;
};

TEST_F(FotoStore, StoresUnderTheLimitAndRefusesTheRestWithTheirMessages)
{
    struct Case {
        int limit;
        int size;       // 0: a PNG picture
        bool stored;
        const char* message;
    };
    // Limit 0 allows up to 2,999,999 bytes and refuses 3,000,000; limit 1 allows 999,999 and
    // refuses 1,000,000; a PNG is refused whatever its size.
    const Case cases[] = {
        {0, 2999999, true, nullptr},
        {0, 3000000, false, "Rozmiar zdjęcia przekracza 3Mb ! "},
        {1, 999999, true, nullptr},
        {1, 1000000, false, "Rozmiar zdjęcia przekracza 1Mb ! "},
        {0, 0, false, "Plik nie jest zdjęciem w formacie jpg !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray picture = c.size ? jpeg(c.size) : png();
        if (c.size) {
            // Confirms the padding hit the byte count that the stored rozmiar is compared with.
            ASSERT_EQ(picture.size(), c.size);
        }
        const int before = number(QStringLiteral("select count(*) from fotografie"));
        QStringList seen;
        if (c.message)
            answerNextModal(recordTexts(&seen));
        foto().maxsize = c.limit;
        const int id = foto().InsUpdFromMS(picture, 0, QStringLiteral("a.jpg"));
        EXPECT_EQ(id != 0, c.stored);
        EXPECT_EQ(number(QStringLiteral("select count(*) from fotografie")), before + (c.stored ? 1 : 0));
        if (c.stored) {
            EXPECT_EQ(number(QStringLiteral("select rozmiar from fotografie where id = %1").arg(id)), c.size);
        }
        if (c.message) {
            ASSERT_EQ(seen.size(), 1);
            EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.message))) << seen[0].toStdString();
        }
    }
}

// An insert must return its own new id: with a row of a higher id added in between, the second
// insert's id is not that row's.
TEST_F(FotoStore, InsertReturnsItsOwnRowAndUpdateReplacesByThatId)
{
    const QByteArray first = jpeg();
    const int a = foto().InsUpdFromMS(first, 0, QStringLiteral("pierwsze.jpg"));
    ASSERT_GT(a, 0);
    // Another workstation's row with a higher id comes in between.
    sql(QStringLiteral("insert into fotografie (id, rozmiar) values (%1, 0)").arg(a + 50));
    const int b = foto().InsUpdFromMS(first, 0, QStringLiteral("drugie.jpg"));
    EXPECT_GT(b, 0);
    EXPECT_NE(b, a + 50);
    EXPECT_EQ(number(QStringLiteral("select count(*) from fotografie where id = %1 and orgfilename = 'drugie.jpg'").arg(b)), 1);

    const QByteArray second = jpeg(0, 32, 32);
    // Passing an existing id replaces that row's picture and file name and returns the same id.
    EXPECT_EQ(foto().InsUpdFromMS(second, a, QStringLiteral("nowe.jpg")), a);
    EXPECT_EQ(stored(a), second);
    EXPECT_EQ(number(QStringLiteral("select count(*) from fotografie where orgfilename = 'nowe.jpg'")), 1);

    // A photo that is not there is not replaced.
    EXPECT_EQ(foto().InsUpdFromMS(second, 9999, QStringLiteral("x.jpg")), 0);
    EXPECT_EQ(number(QStringLiteral("select count(*) from fotografie where id = 9999")), 0);
}

// The file name is stored in a single-byte code page: 'ę' becomes byte 234 and each of the two
// characters outside it becomes '?'.
TEST_F(FotoStore, FileNamesOutsideTheCodePageBecomeQuestionMarks)
{
    const int id = foto().InsUpdFromMS(jpeg(), 0, QStringLiteral("zdjęcie_日本.jpg"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(number(QStringLiteral("select count(*) from fotografie where orgfilename = 'zdj' || ascii_char(234) || 'cie_??.jpg'")), 1);
}

// A trigger raises e_foto on every insert, so the store must return 0, leave no row, show one
// message and leave its query's transaction inactive.
TEST_F(FotoStore, RefusedWriteRollsBackAndIsReported)
{
    sql(QStringLiteral("create exception e_foto 'Zdjęcia zablokowane'"));
    sql(QStringLiteral("create trigger fotografie_no for fotografie before insert position 5 as begin exception e_foto; end"));
    QStringList seen;
    answerNextModal(recordTexts(&seen));
    EXPECT_EQ(foto().InsUpdFromMS(jpeg(), 0, QStringLiteral("a.jpg")), 0);
    EXPECT_EQ(number(QStringLiteral("select count(*) from fotografie")), 0);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("E_FOTO")) || seen[0].contains(QStringLiteral("zablokowane")))
        << seen[0].toStdString();
    EXPECT_FALSE(tool->transaction().isActive());
}

// A file named .png holding JPEG bytes is accepted and its name stored; a file that does not exist
// yields 0 and the not-a-JPEG message.
TEST_F(FotoStore, FileIsJudgedByItsBytesAndAnUnreadableOneStops)
{
    QTemporaryDir dir;
    const QString misnamed = dir.filePath(QStringLiteral("zdjecie.png"));
    QFile f(misnamed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpeg());
    f.close();
    const int id = foto().InsUpdFromFile(misnamed, 0);
    EXPECT_GT(id, 0);
    EXPECT_EQ(number(QStringLiteral("select count(*) from fotografie where orgfilename = 'zdjecie.png'")), 1);

    QStringList seen;
    answerNextModal(recordTexts(&seen));
    EXPECT_EQ(foto().InsUpdFromFile(dir.filePath(QStringLiteral("brak.jpg")), 0), 0);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Plik nie jest zdjęciem w formacie jpg !")));
}

// Row 500 has a null picture under owner keys (7, 2) and the stored photo gets (7, 1), for the
// IMGViewOLD cases.
TEST_F(FotoStore, ImageViewShowsStoredPhotosAndClearsForMissingOnes)
{
    const QByteArray picture = jpeg(0, 400, 100);
    const int id = foto().InsUpdFromMS(picture, 0, QString());
    sql(QStringLiteral("insert into fotografie (id, foto, rozmiar, idp, id1) values (500, null, 0, 7, 2)"));
    sql(QStringLiteral("update fotografie set idp = 7, id1 = 1 where id = %1").arg(id));
    QLabel label;
    label.resize(100, 80);

    // As a thumbnail the pixmap takes the label's 100x80; the 4:1 picture fits at 100 wide but
    // only 25 high, leaving background above and below.
    EXPECT_EQ(foto().IMGView(&label, true, id), picture.size());
    EXPECT_GE(foto().time_load, 0);
    ASSERT_FALSE(label.pixmap().isNull());
    EXPECT_EQ(label.pixmap().size(), QSize(100, 80));
    // The thumbnail lies on maroon: its top rows are background.
    EXPECT_EQ(label.pixmap().toImage().pixelColor(50, 2), QColor(0x80, 0, 0));

    EXPECT_EQ(foto().IMGView(&label, false, id), picture.size());
    EXPECT_EQ(label.pixmap().size(), QSize(400, 100));

    struct Case {
        const char* name;
        std::function<int()> view;
        int size;
    };
    const Case cases[] = {
        {"missing id", [&] { return foto().IMGView(&label, true, 4242); }, 0},
        {"owner keys", [&] { return foto().IMGViewOLD(&label, true, 7, 1); }, int(picture.size())},
        {"owner keys, empty blob", [&] { return foto().IMGViewOLD(&label, true, 7, 2); }, 0},
        {"owner keys missing", [&] { return foto().IMGViewOLD(&label, true, 8, 1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 5x5 pixmap is set first so a view that shows nothing can be seen to clear the label.
        label.setPixmap(QPixmap(5, 5));
        EXPECT_EQ(c.view(), c.size);
        EXPECT_EQ(label.pixmap().isNull(), c.size == 0);
        if (c.size == 0) {
            // time_load is -1 whenever nothing was loaded.
            EXPECT_EQ(foto().time_load, -1);
        }
    }
}

// With no photo database every call does nothing: the label is cleared, stores and loads return 0,
// and BigView opens no window, as no answer is queued.
TEST_F(FotoStore, WithoutPhotoDatabaseNothingHappens)
{
    LorkanPlus->CFG->DB.FOTODataBase = nullptr;
    QLabel label;
    label.setPixmap(QPixmap(5, 5));
    EXPECT_EQ(foto().IMGView(&label, true, 1), 0);
    EXPECT_TRUE(label.pixmap().isNull());
    EXPECT_EQ(foto().InsUpdFromMS(jpeg(), 0, QString()), 0);
    EXPECT_EQ(foto().LoadPicture(0), 0);
    foto().BigView(1, QStringLiteral("x"), true);   // no window
}

// A nonzero number sets the Tag property, a pointing-hand cursor and the tooltip; 0 resets Tag and
// restores the arrow cursor.
TEST_F(FotoStore, FotoCursorMarksTheImage)
{
    QLabel label;
    foto().FotoCursor(&label, 12, QStringLiteral("Forma [ K-1 ] "));
    EXPECT_EQ(label.property("Tag").toInt(), 12);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label.toolTip(), QStringLiteral("Forma [ K-1 ] "));
    foto().FotoCursor(&label, 0, QString());
    EXPECT_EQ(label.property("Tag").toInt(), 0);
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
}

// BigView shows the photo modally at its own 300x200, titled with the caption; its last argument
// decides whether Panel1 is shown.
TEST_F(FotoStore, BigViewShowsThePhotoUnderItsCaption)
{
    const int id = foto().InsUpdFromMS(jpeg(0, 300, 200), 0, QString());
    struct Seen {
        QString title;
        QSize picture;
        bool bar = false;
        QSize image;
    } seen;
    answerNextModal([&](QWidget* w) {
        auto* v = qobject_cast<TLN_FOTO_IMG_Viev*>(w);
        ASSERT_TRUE(v);
        seen = {v->windowTitle(), v->Picture().size(), v->Panel1->isVisibleTo(v), v->Image1->size()};
        // A click on the picture closes the window.
        QTest::mouseClick(v->Image1, Qt::LeftButton);
    });
    foto().BigView(id, QStringLiteral("Kubek [ K-1 ] "), true);
    EXPECT_EQ(seen.title, QStringLiteral("Kubek [ K-1 ] "));
    EXPECT_EQ(seen.picture, QSize(300, 200));
    EXPECT_EQ(seen.image, QSize(300, 200));
    EXPECT_TRUE(seen.bar);

    answerNextModal([&](QWidget* w) {
        auto* v = qobject_cast<TLN_FOTO_IMG_Viev*>(w);
        seen.bar = v->Panel1->isVisibleTo(v);
        w->close();
    });
    foto().BigView(id, QStringLiteral("bez paska"), false);
    EXPECT_FALSE(seen.bar);

    // No row: no window.
    foto().BigView(4242, QStringLiteral("brak"), true);
}

// The save dialog's default suffix is jpg, so choosing "zdjecie" writes zdjecie.jpg, which must
// decode back at 120x90.
TEST_F(FotoStore, ViewerSavesADecodableJpegAndReportsAFailedWrite)
{
    QTemporaryDir dir;
    TLN_FOTO_IMG_Viev v;
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::green);
    v.SetPicture(picture);

    answerNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->defaultSuffix(), QStringLiteral("jpg"));
        dlg->selectFile(dir.filePath(QStringLiteral("zdjecie")));
        static_cast<QDialog*>(dlg)->accept();
    });
    v.Button_saveClick();
    QImage back(dir.filePath(QStringLiteral("zdjecie.jpg")), "JPG");
    EXPECT_EQ(back.size(), QSize(120, 90));

    // A folder the write cannot enter: a plain file stands in its place.
    const QString locked = dir.filePath(QStringLiteral("zamkniety"));
    QFile blocker(locked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList seen;
    answerNextModal(recordTexts(&seen));
    EXPECT_FALSE(v.SaveTo(locked + QStringLiteral("/a.jpg")));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("a.jpg")));
    EXPECT_FALSE(QFile::exists(locked + QStringLiteral("/a.jpg")));
}

// The clipboard image is converted to RGB32 before comparing, since the clipboard may hand back
// another format.
TEST_F(FotoStore, ViewerCopiesAndPrintsThePictureUnderItsCaption)
{
    TLN_FOTO_IMG_Viev v;
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    v.SetPicture(picture);
    v.setWindowTitle(QStringLiteral("Kubek [ K-1 ] "));

    QGuiApplication::clipboard()->clear();
    v.Button_clipboard->click();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);

    QStringList texts;
    QSize printed;
    // The print preview must hold one page with a single text, the window title in square
    // brackets, and the picture at its own 120x90.
    answerNextModal([&](QWidget* w) {
        auto* preview = qobject_cast<report::PreviewWindow*>(w);
        ASSERT_TRUE(preview);
        const report::PreparedReport& r = preview->preview()->prepared();
        ASSERT_EQ(r.pages.size(), 1);
        for (const report::DrawnItem& item : r.pages[0].items) {
            if (item.kind == report::DrawnItem::Kind::Text)
                texts << item.text;
            if (item.kind == report::DrawnItem::Kind::Picture)
                printed = item.picture.size();
        }
        w->close();
    });
    v.Button_print->click();
    EXPECT_EQ(texts, QStringList{QStringLiteral("[Kubek [ K-1 ] ]")});
    EXPECT_EQ(printed, QSize(120, 90));
}

} // namespace
