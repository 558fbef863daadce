/*
 * Builds and holds the resources the framework's forms share: gradient tab backgrounds, side-panel
 * arrow glyphs, the alert window and the memo context menu. Each gradient keeps its two colours
 * next to its pixmap, so brush() can rebuild the same gradient as a style-sheet string. The memo
 * menu is built once in the constructor. PopupMemoMenu records which memo opened it and greys out
 * the editing items on a read-only memo. Each menu action then calls MemoCommand with its own tag
 * on that recorded memo.
 */
#include "framework/core/ln_f_datam.h"

#include "framework/core/stylepixmap.h"
#include "framework/dataui/alertwindow.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/report/printlibrary.h"
#include "platform/shell/clipboard.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>

// Stays null until TLNConfig::Start creates the form; any use before that dereferences null.
TLN_F_DataM* LN_F_DataM = nullptr;

namespace {

// Paints a 64x24 pixmap from the top colour at y 0 to the bottom colour at the pixmap height. Both
// colours are given in $00BBGGRR order and turned into QColor by fromBgr, so 0xF4EEEA gives red
// EA, green EE, blue F4.
TGradientPicture gradient(quint32 top, quint32 bottom)
{
    TGradientPicture p{top, bottom, QPixmap(64, 24)};
    QLinearGradient g(0, 0, 0, p.pixmap.height());
    g.setColorAt(0, richtext::fromBgr(top));
    g.setColorAt(1, richtext::fromBgr(bottom));
    QPainter painter(&p.pixmap);
    painter.fillRect(p.pixmap.rect(), g);
    return p;
}

// A small arrow pointing left (the panel closes) or right (it opens).
QPixmap panelGlyph(bool pointsLeft)
{
    QPixmap pm(7, 11);
    // White fills every pixel outside the triangle.
    pm.fill(Qt::white);   // the corner colour: transparent on the button
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    // The left arrow has its tip at (1,5) and its base at x 5 from y 1 to y 9; the right arrow
    // mirrors it, with the tip at x 5 and the base at x 1.
    const QPolygon arrow = pointsLeft ? QPolygon({QPoint(1, 5), QPoint(5, 1), QPoint(5, 9)})
                                      : QPolygon({QPoint(5, 5), QPoint(1, 1), QPoint(1, 9)});
    p.drawPolygon(arrow);
    return pm;
}

richtext::IconList alertPictures()
{
    // The order of this array fixes the index of each 32-pixel picture in the list given to the
    // alert window.
    const QStyle::StandardPixmap kinds[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
                                            QStyle::SP_DialogApplyButton, QStyle::SP_DialogCancelButton};
    richtext::IconList list;
    for (QStyle::StandardPixmap k : kinds)
        list << stylepixmap::standard(k, 32);
    return list;
}

QString wrapped(const QString& s, const QString& open, const QString& close) { return open + s + close; }

} // namespace

QString TGradientPicture::brush() const
{
    // Uses the same two colours as the pixmap, written as "#rrggbb" by QColor::name, along a
    // vertical line from the top of the painted area (y 0) to its bottom (y 1).
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(richtext::fromBgr(top).name(), richtext::fromBgr(bottom).name());
}

TLN_F_DataM::TLN_F_DataM(QWidget* parent)
    : QWidget(parent),
      AdvPascalMemoStyler1{{QStringLiteral("begin"), QStringLiteral("try"), QStringLiteral("case"),
                            QStringLiteral("class"), QStringLiteral("record")},
                           {QStringLiteral("end")},
                           QStringLiteral("//")}
{
    setObjectName(QStringLiteral("LN_F_DataM"));
    image_Tab1_1 = gradient(0xF4EEEA, 0xD8C8BE);
    Image_tab1_2 = gradient(0xFFFFFF, 0xF2E4DA);
    image_Tab2_1 = gradient(0xE6F2F8, 0xB8D4E4);
    Image_tab2_2 = gradient(0xFFFFFF, 0xDCEEF6);
    Image_b_close = panelGlyph(true);
    Image_b_open = panelGlyph(false);

    buildMemoMenu();
}

TAlertWindow* TLN_F_DataM::alertWindow()
{
    // Created on first request, with its pictures set before anyone can show it; parented to this
    // form, so it is destroyed with the form.
    if (!AdvAlertWindow2) {
        ImageList2 = alertPictures();
        AdvAlertWindow2 = new TAlertWindow(this);
        AdvAlertWindow2->setImages(ImageList2);
    }
    return AdvAlertWindow2;
}

void TLN_F_DataM::buildMemoMenu()
{
    AdvPopupMenu_For_Memo = new QMenu(this);
    AdvPopupMenu_For_Memo->setObjectName(QStringLiteral("AdvPopupMenu_For_Memo"));
    struct Item {
        int tag;
        const char* caption;
    };
    const Item items[] = {
        {1, "wklej tekst ze schowka"},
        {2, "wstaw date"},
        {3, "wstaw date i czas"},
        {4, "wstaw rozdzielacz ____"},
        {8, "oznacz zaznaczony tekst znacznikami ^ ^"},
        {9, "oznacz zaznaczony tekst znacznikami | |"},
        {10, "oznacz zaznaczony tekst znacznikami \" \""},
        {11, "oznacz zaznaczony tekst znacznikami { }"},
        {12, "wstaw // na początku linii"},
        {13, "Drukuj"},
        {14, "Zapisz całość do schowka"},
    };
    for (const Item& it : items) {
        // Separators go in front of the marker group (8-11) and the print/copy group (13-14). Tags
        // 5-7 are not used.
        if (it.tag == 8 || it.tag == 13)
            AdvPopupMenu_For_Memo->addSeparator();
        QAction* a = AdvPopupMenu_For_Memo->addAction(QString::fromUtf8(it.caption));
        a->setData(it.tag);
        const int tag = it.tag;
        // The tag is captured by value. The target is read only when the action fires, so it is
        // the memo of the latest PopupMemoMenu, or null if that memo has since been destroyed
        // (memoTarget_ is a QPointer).
        connect(a, &QAction::triggered, this, [this, tag] { MemoCommand(memoTarget_, tag); });
    }
}

void TLN_F_DataM::PopupMemoMenu(QPlainTextEdit* memo, const QPoint& globalPos)
{
    if (!memo)
        return;
    memoTarget_ = memo;
    // A read-only memo offers only printing and copying.
    for (QAction* a : AdvPopupMenu_For_Memo->actions()) {
        const int tag = a->data().toInt();
        // Separators carry no data, so toInt gives 0 and they are skipped.
        if (tag > 0)
            a->setEnabled(tag >= 13 || !memo->isReadOnly());
    }
    AdvPopupMenu_For_Memo->popup(globalPos);
}

void TLN_F_DataM::MemoCommand(QPlainTextEdit* memo, int tag)
{
    if (!memo)
        return;
    // Repeats the menu's read-only rule for direct callers: only print (13) and copy-all (14) run
    // on a read-only memo.
    if (memo->isReadOnly() && tag < 13)
        return;
    QTextCursor c = memo->textCursor();
    switch (tag) {
    case 1:
        memo->insertPlainText(shell::clipboardText());
        break;
    case 2:
        memo->insertPlainText(Tmytime::DateText(Tmytime::Now()) + QLatin1Char(' '));
        break;
    case 3:
        memo->insertPlainText(Vsys->myTime.CzasToStr(Tmytime::Now(), 4) + QLatin1Char(' '));
        break;
    case 4:
        // Inserts a line of 50 underscores at the cursor.
        memo->insertPlainText(QString(50, QLatin1Char('_')));
        break;
    case 8:
    case 9:
    case 10:
    case 11: {
        // The row is tag - 8: tag 11 wraps the selection in "{" and "}". With no selection, the
        // pair alone is inserted, e.g. "^^".
        static const char* const marks[4][2] = {{"^", "^"}, {"|", "|"}, {"\"", "\""}, {"{", "}"}};
        const auto& m = marks[tag - 8];
        QString selected = c.selectedText();
        // selectedText marks line breaks with U+2029, so they are turned back into '\n'; otherwise
        // a selection of several lines would come back as one line.
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        c.insertText(wrapped(selected, QLatin1String(m[0]), QLatin1String(m[1])));
        // Puts the memo's cursor after the inserted text.
        memo->setTextCursor(c);
        break;
    }
    case 12:
        // Works on a copy of the cursor, so "//" goes at the start of the cursor's current line
        // and the visible caret is not moved.
        c.movePosition(QTextCursor::StartOfBlock);
        c.insertText(QStringLiteral("//"));
        break;
    case 13: {
        // Does nothing when no print library is available.
        if (const report::PrintLibrary* lib = report::printLibrary())
            lib->printDialog(memo->window(), [memo](QPagedPaintDevice* printer) { memo->print(printer); });
        break;
    }
    case 14:
        // Everything is selected as well as copied.
        memo->selectAll();
        shell::setClipboardText(memo->toPlainText());
        break;
    default:
        break;
    }
}
