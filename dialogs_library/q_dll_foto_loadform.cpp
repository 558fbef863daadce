/*
 * Lets the user load a photo from a file or the clipboard, crop it in TCropImage, and store the
 * cropped region as JPEG in the photo database. The preview on the right is rebuilt from the
 * crop's current region, and OK rebuilds it once more before encoding, so what is stored is what
 * the crop shows. QDLLFOTOID_LI runs the form to store by photo id and returns the id written.
 * QDLLFOTO_LI stores by owner ids and returns whether a photo was stored.
 */
#include "dialogs_library/q_dll_foto_loadform.h"

#include "dialogs_library/cropimage.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/formkit.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/photostore.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/query.h"
#include "platform/shell/clipboard.h"
#include "platform/shell/filedialogfolder.h"
#include "platform/shell/wholefile.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kCannotLoad = QStringLiteral("Nie można wczytać zdjęcia z pliku");
// A stored photo is at most this many pixels on each side: a larger picture
// is read scaled down to fit, keeping its proportions.
constexpr int kMaxSide = 2560;
// A file that declares more pixels than this is refused unread.
constexpr qint64 kMaxPixels = 250'000'000;

// Decodes image bytes after checking the declared size. A size over kMaxPixels gives a null image
// without decoding, and a width or height over kMaxSide is decoded scaled. For example, 5000 x
// 4000 is 20,000,000 pixels, under the limit, and is read as 2560 x 2048. When the reader cannot
// tell the size, the image is read as it is.
QImage readPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (qint64(size.width()) * size.height() > kMaxPixels)
            return QImage();
        if (size.width() > kMaxSide || size.height() > kMaxSide)
            reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio));
    }
    return reader.read();
}

} // namespace

// Puts the crop view and the preview side by side above the command row; every button but Anuluj
// runs through guarded.
TQ_DLL_FOTO_LoadForm::TQ_DLL_FOTO_LoadForm()
{
    setObjectName(QStringLiteral("TQ_DLL_FOTO_LoadForm"));
    resize(900, 560);
    auto* lay = new QVBoxLayout(this);
    auto* views = new QHBoxLayout;
    CropImage1 = new TCropImage(this);
    CropImage1->setBorder(true);
    CropImage1->setToolColor(Qt::blue);
    CropImage1->setToolWidth(3);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    Image_preview = new QLabel;
    Image_preview->setObjectName(QStringLiteral("Image_preview"));
    ScrollBox1->setWidget(Image_preview);
    views->addWidget(CropImage1, 1);
    views->addWidget(ScrollBox1, 1);
    lay->addLayout(views, 1);
    auto* buttons = new QHBoxLayout;
    Button_file = msg_Button(QStringLiteral("Ładuj z pliku"), this);
    Button_clipboard = msg_Button(QStringLiteral("Ładuj ze schowka"), this);
    Button_clear = msg_Button(QStringLiteral("Wyczyść"), this);
    Button_refresh = msg_Button(QStringLiteral("Odśwież podgląd"), this);
    Button_ok = msg_Button(QStringLiteral("OK"), this);
    Button_cancel = msg_Button(QStringLiteral("Anuluj"), this);
    for (TXiButton* b : {Button_file, Button_clipboard, Button_clear, Button_refresh}) {
        b->setFixedSize(130, 25);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    for (TXiButton* b : {Button_ok, Button_cancel}) {
        b->setFixedSize(90, 25);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(Button_file, &QAbstractButton::clicked, this, guarded([this](bool) { Button_fileClick(); }));
    connect(Button_clipboard, &QAbstractButton::clicked, this, guarded([this](bool) { Button_clipboardClick(); }));
    connect(Button_clear, &QAbstractButton::clicked, this, guarded([this](bool) { Button_clearClick(); }));
    connect(Button_refresh, &QAbstractButton::clicked, this, guarded([this](bool) { Button_refreshClick(); }));
    // A click in the crop view refreshes the preview in the same way as "Odśwież podgląd".
    connect(CropImage1, &TCropImage::clicked, this, guarded([this] { Button_refreshClick(); }));
    connect(Button_ok, &QAbstractButton::clicked, this, guarded([this](bool) { Button_okClick(); }));
    connect(Button_cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    dll_CenterOnScreen(this);
}

void TQ_DLL_FOTO_LoadForm::adopt(Firebird::IAttachment* att) { db_.adopt(att, 1); }

void TQ_DLL_FOTO_LoadForm::Button_fileClick()
{
    QFileDialog dlg(this);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(QStringLiteral("Bmp, JPG (*.jpg *.jpeg *.bmp)"));
    shell::startFileDialogIn(dlg);
    // Cancelling, or choosing nothing, leaves the current picture.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    LoadFile(dlg.selectedFiles().first());
}

bool TQ_DLL_FOTO_LoadForm::LoadFile(const QString& path)
{
    QByteArray bytes;
    QImage picture;
    // A file that cannot be read and one that cannot be decoded give the same message, and the
    // current picture and name stay.
    if (shell::readWholeFile(path, &bytes))
        picture = readPicture(bytes);
    if (picture.isNull()) {
        dll_Message(4, kCannotLoad);
        return false;
    }
    CropImage1->setPicture(picture);
    // Only the file name, without its folder, is kept; it is handed to photostore with the photo.
    GetFileName = QFileInfo(path).fileName();
    Button_refreshClick();
    return true;
}

void TQ_DLL_FOTO_LoadForm::Button_clipboardClick()
{
    // The name is dropped even when the clipboard holds no image; in that case only the title
    // changes and the picture stays.
    GetFileName.clear();
    const QImage picture = shell::clipboardImage();
    if (picture.isNull()) {
        setWindowTitle(QStringLiteral("no image"));
        return;
    }
    CropImage1->setPicture(picture);
    Button_refreshClick();
}

void TQ_DLL_FOTO_LoadForm::Button_clearClick()
{
    GetFileName.clear();
    CropImage1->setPicture(QImage());
}

void TQ_DLL_FOTO_LoadForm::Button_refreshClick()
{
    // The preview is scrolled back to its origin before it is replaced.
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    Preview = CropImage1->GetRegion();
    // A null region, for example after Wyczyść, empties the preview and shrinks the label to
    // nothing.
    if (Preview.isNull()) {
        Image_preview->clear();
        Image_preview->resize(0, 0);
        return;
    }
    Image_preview->setPixmap(QPixmap::fromImage(Preview));
    Image_preview->resize(Preview.size());
}

void TQ_DLL_FOTO_LoadForm::Button_okClick()
{
    // The preview is rebuilt first so the JPEG matches the crop as it is now; with no region, the
    // form stays open.
    Button_refreshClick();
    if (Preview.isNull())
        return;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    Preview.save(&buffer, "JPG");
    // The limit is msize, which the exports take from the caller's maxSizeMB; a JPEG over it is
    // refused, and the form stays open so a smaller region can be cut.
    if (photostore::tooLarge(jpeg.size(), msize)) {
        dll_Message(4, photostore::tooLargeText(msize));
        return;
    }
    tdb::Query q(db_);
    // FotoIDMode picks the store: by the photo id foto_id, or by the owner pair fidm and fid1.
    const photostore::Written w = FotoIDMode ? photostore::storeById(q, jpeg, foto_id, GetFileName)
                                             : photostore::storeByOwner(q, jpeg, fidm, fid1, GetFileName);
    // A storing error is shown, yet the form still ends confirmed; the exports then read id_out
    // and Stored(), both taken from w.id.
    if (!w.error.isEmpty())
        dll_Message(4, w.error.toHtmlEscaped());
    // Outside id mode id_out stays 0, and stored_ records whether any id came back.
    id_out = FotoIDMode ? w.id : 0;
    stored_ = w.id != 0;
    endWithTag(dll_TagConfirmed);
}

LRV_EXPORT int32_t QDLLFOTOID_LI(Firebird::IAttachment* photoDb, int32_t photoId, int32_t maxSizeMB,
                                 const char16_t* caption)
{
    return dll_Guard("QDLLFOTOID_LI", int32_t(0), [&] {
        // Without an attachment, no form is shown and 0 is returned.
        if (!photoDb)
            return int32_t(0);
        // The id is returned only for a confirmed form; Anuluj gives 0.
        return dll_RunForm<TQ_DLL_FOTO_LoadForm>(
            [&](TQ_DLL_FOTO_LoadForm& f) {
                f.adopt(photoDb);
                f.FotoIDMode = true;
                f.foto_id = photoId;
                f.msize = maxSizeMB;
                f.setWindowTitle(dll_PWideToStr(caption));
                f.GetFileName.clear();
            },
            [&](TQ_DLL_FOTO_LoadForm& f, int tag) { return dll_Confirmed(tag) ? int32_t(f.id_out) : int32_t(0); });
    });
}

LRV_EXPORT bool QDLLFOTO_LI(Firebird::IAttachment* photoDb, int32_t idp, int32_t id1, int32_t maxSizeMB,
                            const char16_t* caption)
{
    return dll_Guard("QDLLFOTO_LI", false, [&] {
        // Without an attachment, no form is shown and false is returned.
        if (!photoDb)
            return false;
        // The result is true only when the form was confirmed and storing returned an id.
        return dll_RunForm<TQ_DLL_FOTO_LoadForm>(
            [&](TQ_DLL_FOTO_LoadForm& f) {
                f.adopt(photoDb);
                f.FotoIDMode = false;
                f.fidm = idp;
                f.fid1 = id1;
                f.msize = maxSizeMB;
                f.setWindowTitle(dll_PWideToStr(caption));
                f.GetFileName.clear();
            },
            [&](TQ_DLL_FOTO_LoadForm& f, int tag) { return dll_Confirmed(tag) && f.Stored(); });
    });
}
