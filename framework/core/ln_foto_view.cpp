/*
 * Shows one picture in a dialog and offers it to the clipboard, to a report preview or to a JPEG
 * file. SetPicture keeps a copy in picture_, and every button works from that copy rather than
 * from the label. Image1 sits at its natural size inside the scroll area, so a large picture
 * scrolls. A mouse release on the picture closes the dialog.
 */
#include "framework/core/ln_foto_view.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/frtool.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "platform/report/report.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/clipboard.h"
#include "platform/shell/filedialogfolder.h"
#include "platform/shell/wholefile.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TLN_FOTO_IMG_Viev::TLN_FOTO_IMG_Viev(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TLN_FOTO_IMG_Viev"));
    // Closing only hides the dialog; whoever created it frees it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(800, 600);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    // The filter lets a click on the picture close the window; see eventFilter.
    Image1->installEventFilter(this);
    ScrollBox1->setWidget(Image1);
    // A non-resizable widget keeps the label at the picture's size, so scroll bars appear when it
    // is larger than the view.
    ScrollBox1->setWidgetResizable(false);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* bar = new QHBoxLayout(Panel1);
    const auto button = [this, bar](const char* name, const QString& caption) {
        auto* b = NewSilverButton(Panel1, QLatin1String(name), caption);
        bar->addWidget(b);
        return b;
    };
    Button_clipboard = button("Button_clipboard", QStringLiteral("Do schowka"));
    Button_print = button("Button_print", QStringLiteral("Drukuj"));
    Button_save = button("Button_save", QStringLiteral("Zapisz na dysk"));
    bar->addStretch();
    lay->addWidget(ScrollBox1, 1);
    lay->addWidget(Panel1);
    connect(Button_clipboard, &QAbstractButton::clicked, this, [this] { Button_clipboardClick(); });
    connect(Button_print, &QAbstractButton::clicked, this, [this] { Button_printClick(); });
    connect(Button_save, &QAbstractButton::clicked, this, [this] { Button_saveClick(); });
}

void TLN_FOTO_IMG_Viev::SetPicture(const QImage& picture)
{
    picture_ = picture;
    if (picture.isNull()) {
        Image1->clear();
        // A zero size removes the scroll ranges left by the previous picture.
        Image1->resize(0, 0);
        return;
    }
    // The scroll ranges follow the picture's size.
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->resize(picture.size());
}

bool TLN_FOTO_IMG_Viev::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        close();
        // Returning true consumes the release so the label gets no further handling.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TLN_FOTO_IMG_Viev::Button_clipboardClick()
{
    if (!picture_.isNull())
        shell::setClipboardImage(picture_);
}

void TLN_FOTO_IMG_Viev::Button_printClick()
{
    report::Report r;
    r.name = windowTitle();
    r.setVariable(QStringLiteral("cp"), windowTitle());
    const QSizeF page = r.pagePixels();
    const double width = page.width();
    // The picture fills the page width, keeping its proportions, under the caption.
    const double height = picture_.isNull() ? 0 : width * picture_.height() / qMax(1, picture_.width());
    const double room = qMin(height, page.height() - 40);
    // The band holds the 24-pixel caption, a 4-pixel gap and the picture placed at y 28, plus 2
    // pixels to spare.
    report::Band& title = r.addBand(report::BandKind::Title, room + 30);
    report::Cell caption;
    caption.rect = QRectF(0, 0, width, 24);
    caption.text = QStringLiteral("[") + windowTitle() + QStringLiteral("]");
    caption.plain = true;
    title.cells << caption;
    report::Cell Picture1;
    Picture1.rect = QRectF(0, 28, room < height ? width * room / height : width, room);
    Picture1.picture = picture_;
    title.cells << Picture1;
    FR_Tool()->ShowPreview(&r, this);
}

bool TLN_FOTO_IMG_Viev::SaveTo(const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // The picture is first encoded into memory; a missing picture and a failed encoding both give
    // the same message, and the file is written only after encoding succeeds.
    if (picture_.isNull() || !picture_.save(&buffer, "JPG")) {
        error = QStringLiteral("Brak zdjęcia do zapisania");
    } else if (shell::writeWholeFile(path, bytes, &error)) {
        return true;
    }
    // Each failure path ends here with a stop box naming the escaped path and reason.
    LorkanPlus->D->OK_Stop(QStringLiteral("Nie można zapisać pliku ") + richtext::escape(path) + QStringLiteral("<br>")
                           + richtext::escape(error));
    return false;
}

void TLN_FOTO_IMG_Viev::Button_saveClick()
{
    QFileDialog dlg(this);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(QStringLiteral("JPG (*.jpg)"));
    dlg.setDefaultSuffix(QStringLiteral("jpg"));
    shell::startFileDialogIn(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    // Pending paint events run, while user input stays blocked, so the closed file dialog is
    // cleared from the screen before the write starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    SaveTo(dlg.selectedFiles().first());
}
