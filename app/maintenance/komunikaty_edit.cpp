/*
 * The note editor dialog and the note icon list shared with the board's grid. NoteIcons builds
 * eight 32 x 32 pictures once from the application style. The editor's combo lists them through
 * NoteIconDelegate, and the board's icon column shows them by the note's p. setFields clamps the
 * texts to kNameLength and kTextLength and clamps an out-of-range icon to 0; fields reads the
 * three values back. OK requires a name and StoredTextsFit before setting Tag 10, and Anuluj sets
 * Tag 0; the caller reads Tag after exec.
 */
#include "app/maintenance/komunikaty_edit.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/storedtext.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/memolimit.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/xibutton.h"

#include <QApplication>
#include <QBitmap>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Must equal the number of pictures NoteIcons builds; the combo gets this many entries, and
// setFields accepts p only below it.
constexpr int kIconCount = 8;
// Leaves 2 pixels above and below a 32-pixel picture drawn 2 pixels from the top: 2 + 32 + 2 = 36.
constexpr int kEntryHeight = 36;

// Each entry: its picture 2 pixels from the top left corner, then its text 8 pixels further.
class NoteIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kEntryHeight};
    }

    // The whole cell background is filled here, Highlight when selected and Base otherwise, so the
    // default item painting is not used. For a row past the list, QList::value gives a null pixmap
    // of width 0, so the text then starts 10 pixels in.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        const QPixmap pm = NoteIcons().value(index.row());
        const QPoint at = option.rect.topLeft() + QPoint(2, 2);
        p->drawPixmap(at, pm);
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect text(at.x() + pm.width() + 8, option.rect.top(), option.rect.width(), option.rect.height());
        p->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
    }
};

} // namespace

// The static is built on the first call, so that first call must come after the application object
// exists, since it asks QApplication::style().
const richtext::IconList& NoteIcons()
{
    static const richtext::IconList list = [] {
        const QStyle::StandardPixmap pictures[kIconCount] = {
            QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
            QStyle::SP_MessageBoxQuestion,    QStyle::SP_DialogApplyButton, QStyle::SP_FileIcon,
            QStyle::SP_ComputerIcon,          QStyle::SP_DriveHDIcon,
        };
        richtext::IconList l;
        QStyle* s = QApplication::style();
        for (QStyle::StandardPixmap sp : pictures) {
            // Drawn on red, which then becomes transparent.
            QPixmap pm(32, 32);
            pm.fill(Qt::red);
            {
                // The painter is scoped so that it finishes drawing before the mask is taken from
                // the same pixmap.
                QPainter g(&pm);
                g.drawPixmap(4, 4, s->standardIcon(sp).pixmap(24, 24));
            }
            pm.setMask(pm.createMaskFromColor(QColor(Qt::red)));
            l << pm;
        }
        return l;
    }();
    return list;
}

// The name box's setMaxLength and limitMemoLength bound typing to the same limits that setFields
// truncates to. Combo entries carry only an icon, with empty text.
TKOMUNIKATY_EDIT::TKOMUNIKATY_EDIT(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TKOMUNIKATY_EDIT"));
    setModal(true);
    resize(520, 420);
    auto* lay = new QVBoxLayout(this);
    auto* l1 = new QLabel(QStringLiteral("Nazwa notatki / komunikatu"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    Edit1->setMaxLength(kNameLength);
    l1->setBuddy(Edit1);
    auto* l2 = new QLabel(QStringLiteral("Notatka / komunikat"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFrameShape(QFrame::NoFrame);
    limitMemoLength(Memo1, kTextLength);
    l2->setBuddy(Memo1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setItemDelegate(new NoteIconDelegate(ComboBox1));
    ComboBox1->setIconSize(QSize(32, 32));
    for (int i = 0; i < kIconCount; ++i)
        ComboBox1->addItem(QIcon(NoteIcons().value(i)), QString());
    ComboBox1->setMinimumHeight(kEntryHeight);
    lay->addWidget(l1);
    lay->addWidget(Edit1);
    lay->addWidget(l2);
    lay->addWidget(Memo1, 1);
    lay->addWidget(ComboBox1, 0, Qt::AlignLeft);
    const TOkCancelRow row = OkCancelRow(this);
    XiButton1 = row.ok;
    XiButton2 = row.cancel;
    lay->addLayout(row.row);
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { XiButton2Click(); });
}

// Example: p 9 or -1 selects entry 0, and a 250-character name is cut to its first 200 characters.
void TKOMUNIKATY_EDIT::setFields(const TNoteFields& f)
{
    Edit1->setText(f.nazwa.left(kNameLength));
    Memo1->setPlainText(f.opis.left(kTextLength));
    ComboBox1->setCurrentIndex(f.p >= 0 && f.p < kIconCount ? f.p : 0);
}

TNoteFields TKOMUNIKATY_EDIT::fields() const
{
    // currentIndex is -1 when nothing is selected; qMax turns that into icon 0.
    return {Edit1->text(), Memo1->toPlainText(), qMax(0, ComboBox1->currentIndex())};
}

// Both refusals return without closing, so the typed text stays. Tag 10 is set before accept
// because the caller tests it after exec.
void TKOMUNIKATY_EDIT::XiButton1Click()
{
    if (Edit1->text().isEmpty()) {
        LorkanPlus->D->OK_Info(QStringLiteral("Nazwa jest wymagana"));
        return;
    }
    if (!StoredTextsFit({{QStringLiteral("Nazwa notatki / komunikatu"), Edit1->text(), Edit1},
                         {QStringLiteral("Notatka / komunikat"), Memo1->toPlainText(), Memo1}}))
        return;
    Tag = 10;
    accept();
}

void TKOMUNIKATY_EDIT::XiButton2Click()
{
    Tag = 0;
    reject();
}
