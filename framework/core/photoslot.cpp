/*
 * Shows the photo of the current row of one TDSARRAY slot and lets the user replace or clear the
 * photo id stored in a column. Fill reads the id from the bound column and hands it to FOTOId,
 * which draws the thumbnail and sets the cursor and hint. An event filter on the thumbnail turns a
 * double click into the large view. The add and remove buttons first check usable(), then go
 * through write(). write() stores the new id with rowguard::writeAlone against the value the data
 * set shows, and calls reread only when that succeeds.
 */
#include "framework/core/photoslot.h"

#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_fotoid.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/rowguard.h"
#include "framework/util/vsys.h"
#include "platform/richtext/richtext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Each button's Tag is the slot's number n, so a register can route a click to its n-th slot.
TXiButton* slotButton(QWidget* parent, const QString& name, const QString& caption, int tag)
{
    auto* b = NewSilverButton(parent, name, caption);
    b->setProperty("Tag", tag);
    return b;
}

} // namespace

TPhotoSlot::TPhotoSlot(QWidget* parent, int n, Binding binding) : QWidget(parent), b_(std::move(binding))
{
    setObjectName(QStringLiteral("PhotoSlot%1").arg(n));
    image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image_foto%1").arg(n));
    image->setFixedSize(200, 150);
    image->setFrameShape(QFrame::Box);
    // The slot filters the label's own events, so that a double click on the thumbnail reaches
    // DblClick.
    image->installEventFilter(this);
    add = slotButton(this, QStringLiteral("XiButton_fotoadd%1").arg(n), QStringLiteral("Dodaj / zmień"), n);
    remove = slotButton(this, QStringLiteral("XiButton_fotodel%1").arg(n), QStringLiteral("usuń"), n);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    column->addWidget(image);
    column->addLayout(buttons);
    column->addStretch();
    connect(add, &QAbstractButton::clicked, this, [this] { AddClick(); });
    connect(remove, &QAbstractButton::clicked, this, [this] { DeleteClick(); });
}

std::function<QString()> TPhotoSlot::NameHint(TDSARRAY* dsa, int nr, const QString& codeField)
{
    // The lambda keeps the dsa pointer and reads the row only when it is called, so the hint
    // always describes whichever row is current at that moment. The array must therefore outlive
    // the lambda.
    return [dsa, nr, codeField] {
        return dsa->FBN(nr, QStringLiteral("nazwa")) + QStringLiteral(" [ ") + dsa->FBN(nr, codeField)
            + QStringLiteral(" ] ");
    };
}

bool TPhotoSlot::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is consumed here; every other event, and every other watched object, goes
    // on to QWidget.
    if (watched == image && event->type() == QEvent::MouseButtonDblClick) {
        DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TPhotoSlot::Fill()
{
    // With no current row, the id is 0 and the hint is empty, so FOTOId is asked to show id 0.
    const bool none = b_.dsa->NoRecord(b_.nr);
    const int id = none ? 0 : b_.dsa->FBNI(b_.nr, b_.column);
    const QString hint = none || !b_.hint ? QString() : b_.hint();
    LorkanPlus->FOTOId->IMGView(image, true, id);
    LorkanPlus->FOTOId->FotoCursor(image, id, hint);
}

void TPhotoSlot::DblClick()
{
    // This reads the id that Fill left in the label's Tag property. An id of 0 means no photo, so
    // nothing opens.
    const int id = image->property("Tag").toInt();
    if (id != 0)
        LorkanPlus->FOTOId->BigView(id, image->toolTip(), true);
}

bool TPhotoSlot::usable() const
{
    // An empty mayEdit counts as permission; a current row is needed in every case.
    return (!b_.mayEdit || b_.mayEdit()) && !b_.dsa->NoRecord(b_.nr);
}

void TPhotoSlot::AddClick()
{
    if (!usable())
        return;
    // A return of 0 means no photo was loaded, and then nothing is written.
    const int photoId = LorkanPlus->FOTOId->LoadPicture(0);
    if (photoId != 0)
        write(photoId);
}

void TPhotoSlot::DeleteClick()
{
    if (!usable())
        return;
    if (!LorkanPlus->D->YesNo(QStringLiteral("Usunąć zdjęcie ?")))
        return;
    // When the column already holds 0, nothing is written and nothing is re-read.
    if (b_.dsa->FBNI(b_.nr, b_.column) != 0)
        write(0);
}

void TPhotoSlot::write(int photoId)
{
    const int id = b_.dsa->ID(b_.nr);
    // Written only over the photo shown: one another workstation put or took
    // meanwhile, or a row it deleted, is refused.
    const tdb::DataSet& ds = *b_.dsa->A[b_.nr].DS;
    // The value the data set shows for the current row is passed as the expected old value.
    // writeAlone compares against it, and on a mismatch it returns a non-empty failure text.
    const QVariant shown = ds.field(ds.currentRow(), b_.column).asVariant();
    const QString failure = rowguard::writeAlone(b_.dsa->A[b_.nr].Q->database(), b_.table, id,
                                                 {{b_.column, shown, photoId}});
    // On a failure the message is shown and reread is skipped, so the row stays as it was
    // displayed.
    if (!failure.isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + failure);
        return;
    }
    if (b_.reread)
        b_.reread(id);
}
