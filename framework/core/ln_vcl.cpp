/*
 * Implements the look and layout helpers of TLN_VCL by setting up the widgets passed in. Memos get
 * a styler, link awareness and a context menu that calls the data module. Page controls get a
 * cached style sheet whose selectors match a dynamic property set on the tab widget. Filter bars
 * and grid layouts are read from and written to the local INI object without flushing it.
 * XdbgridLayout stores the section name on the grid, and XdbgridLayoutSave reads it back, so a
 * grid must be bound before its layout can be saved.
 */
#include "framework/core/ln_vcl.h"

#include "framework/core/ln_f_datam.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/memostyler.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/plannercalendar.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"

#include <QHash>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>

namespace {

// Dynamic property names kept on the widgets: one marks a memo whose menu is already connected so
// repeated calls add no second connection, one carries the tab-style key the sheet selectors
// match, and one holds a grid's bound INI section.
const char* const kMenuBound = "lnMemoMenu";
const char* const kTabStyle = "lnTabStyle";
const char* const kLayoutSection = "lnLayoutSection";

// Null when there is no local INI file; every INI helper then returns without doing anything.
TMemIniFile* localIni() { return LorkanPlus->CFG->A.AppLIniFile.get(); }

// The colour constants are passed in the order richtext::fromBgr reads them, and the result is the
// colour's #rrggbb name for use in style sheets.
QString css(quint32 bgr) { return richtext::fromBgr(bgr).name(); }

QString gradient(quint32 top, quint32 bottom)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)").arg(css(top), css(bottom));
}

// The style sheet of a page-control style, built once per style (the data
// module's pictures for styles 1 and 2 are fixed once it exists).
QString tabSheet(int styl)
{
    // Styles 1 and 2 count only once the data module exists, so styles 0, 1 and 2 without the data
    // module, and any other number, all share key 0 and its plain sheet. Style 2 with no data
    // module gets sheet 0, and a later call after the module appears builds sheet 2.
    const bool pictures = (styl == 1 || styl == 2) && LN_F_DataM;
    const bool grey = styl == 3 || styl == 4;
    const int key = pictures || grey ? styl : 0;
    // The cache lives for the whole process, so a picture sheet is built from the data module's
    // pictures at the first call for that key and is never rebuilt.
    static QHash<int, QString> sheets;
    if (auto it = sheets.constFind(key); it != sheets.constEnd())
        return *it;

    // The key is written between double quotes, and ADVTab parses it back from there to set the
    // matching property on the widget.
    const QString w = QStringLiteral("QTabWidget[%1=\"%2\"]").arg(QLatin1String(kTabStyle)).arg(key);
    const QString tab = w + QStringLiteral(" > QTabBar::tab");
    QString s;
    if (grey) {
        const int left = styl == 3 ? 20 : 5;
        const int right = styl == 3 ? 25 : 10;
        s += w + QStringLiteral(" { background: %1; }\n").arg(css(0xEBEDF0));
        s += w + QStringLiteral("::pane { border: 1px solid black; background: %1; }\n").arg(gradient(0xF0F2F4, 0xBEC8CD));
        // The first arg fills %1 with the gradient, then left fills %2 and right fills %3. For
        // style 3 this gives "padding: 3px 25px 3px 20px", that is top, right, bottom, left.
        s += tab + QStringLiteral(" { background: %1; border: 1px solid black; border-bottom: none;"
                                  " padding: 3px %3px 3px %2px; margin: 0px; }\n")
                       .arg(gradient(0xCCD4D8, 0xB9C5CA))
                       .arg(left)
                       .arg(right);
        s += tab + QStringLiteral(":hover:!selected { background: %1; }\n").arg(gradient(0xA2CAC9, 0x9CACB4));
        s += tab + QStringLiteral(":selected { background: %1; color: %2; font-size: 9pt; }\n")
                       .arg(gradient(0xFFFFFF, 0xDADFE2), css(0x800000));
    } else if (pictures) {
        const TGradientPicture& normal = styl == 1 ? LN_F_DataM->image_Tab1_1 : LN_F_DataM->image_Tab2_1;
        const TGradientPicture& active = styl == 1 ? LN_F_DataM->Image_tab1_2 : LN_F_DataM->Image_tab2_2;
        s += tab + QStringLiteral(" { background: %1; border: 1px solid #8c8c8c; border-bottom: none;"
                                  " padding: 3px 6px 3px 6px; }\n")
                       .arg(normal.brush());
        // A negative left margin on every tab but the first makes neighbouring tabs overlap by 3
        // pixels.
        s += tab + QStringLiteral(":!first { margin-left: -3px; }\n");
        s += tab + QStringLiteral(":selected { background: %1; }\n").arg(active.brush());
    } else {
        s += tab + QStringLiteral(" { padding-left: 6px; padding-right: 6px; }\n");
        s += tab + QStringLiteral(":!first { margin-left: -3px; }\n");
    }
    sheets.insert(key, s);
    return s;
}

} // namespace

// --- Memos ---------------------------------------------------------------------

void TLN_VCL::ADVMemoSet(QPlainTextEdit* aMemo, bool styler)
{
    if (!aMemo)
        return;
    if (styler) {
        ADVMemoSetOnlyStyle(aMemo);
    } else {
        // Removes a styler left by an earlier styled call. findChild yields null when there is
        // none, and deleting null does nothing.
        delete aMemo->document()->findChild<TMemoStyler*>();
        memolinks::makeLinkAware(aMemo);
    }
    // The lambda checks LN_F_DataM again because the data module may be gone by the time the menu
    // is requested. Using aMemo as the connection context ends the connection together with the
    // memo.
    if (LN_F_DataM && !aMemo->property(kMenuBound).toBool()) {
        aMemo->setProperty(kMenuBound, true);
        aMemo->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(aMemo, &QWidget::customContextMenuRequested, aMemo, [aMemo](const QPoint& pos) {
            if (LN_F_DataM)
                LN_F_DataM->PopupMemoMenu(aMemo, aMemo->viewport()->mapToGlobal(pos));
        });
    }
    aMemo->moveCursor(QTextCursor::Start);
}

void TLN_VCL::ADVMemoSetOnlyStyle(QPlainTextEdit* aMemo)
{
    if (!aMemo)
        return;
    // At most one styler per document. It is parented to the document, so it is destroyed with it.
    if (LN_F_DataM && !aMemo->document()->findChild<TMemoStyler*>())
        new TMemoStyler(LN_F_DataM->AdvPascalMemoStyler1, aMemo->document());
    memolinks::makeLinkAware(aMemo);
}

// --- Page controls ---------------------------------------------------------------

void TLN_VCL::ADVTab(QTabWidget* pc, int styl)
{
    if (!pc)
        return;
    pc->setTabPosition(QTabWidget::North);
    const QString sheet = tabSheet(styl);
    // The key of the sheet chosen: the selectors name it.
    const int key = sheet.section(QLatin1Char('"'), 1, 1).toInt();
    pc->setProperty(kTabStyle, QString::number(key));
    pc->setStyleSheet(sheet);
}

void TLN_VCL::ADVTabHeights(QTabWidget* pc, const QList<int>& heights)
{
    if (!pc)
        return;
    const int page = pc->currentIndex();
    // A negative entry keeps the current height, as does a page with no entry.
    if (page < 0 || page >= heights.size() || heights.at(page) < 0)
        return;
    pc->setFixedHeight(heights.at(page));
}

void TLN_VCL::ADVTabPI(QTabWidget* pc, int nr)
{
    if (!pc || pc->count() == 0)
        return;
    // An index out of range selects page 0 even when page 0's tab is hidden.
    if (nr < 0 || nr >= pc->count()) {
        pc->setCurrentIndex(0);
        return;
    }
    if (pc->isTabVisible(nr)) {
        pc->setCurrentIndex(nr);
        return;
    }
    for (int i = 0; i < pc->count(); ++i) {
        if (pc->isTabVisible(i)) {
            pc->setCurrentIndex(i);
            return;
        }
    }
    // Reached only when every tab is hidden.
    pc->setCurrentIndex(0);
}

// --- Buttons, calendar, panels ---------------------------------------------------

void TLN_VCL::ADVGBStyl(TXiButton* b, int styl)
{
    if (!b)
        return;
    b->setColorBorder(0x000000);
    b->setOverColorBorder(0x000000);
    b->setDownColorBorder(0x000000);
    b->setOverColorFace(0x0080FF);
    b->setOverColorGrad(0x80FFFF);
    b->setGradient(true);
    // Any other styl leaves the glyph layout as it was.
    if (styl == 0)
        b->setLayout(blGlyphLeft);
    else if (styl == 1)
        b->setLayout(blGlyphTop);
}

void TLN_VCL::ADVGBStylArray(const QList<TXiButton*>& buttons, int styl)
{
    for (TXiButton* b : buttons)
        ADVGBStyl(b, styl);
}

void TLN_VCL::ADCalendarSet(TPlannerCalendar* pc, bool showToday)
{
    if (!pc)
        return;
    const Tmytime& t = Vsys->myTime;
    QStringList months, shortDays, longDays;
    for (int m = 1; m <= 12; ++m)
        months << t.MiesiacAsString(m);
    // Monday first; the time helpers number the days from Sunday.
    for (int d : {2, 3, 4, 5, 6, 7, 1}) {
        shortDays << t.DzienTshort(d);
        longDays << t.DzienT(d);
    }
    pc->setMonthNames(months);
    pc->setDayNames(shortDays, longDays);
    pc->setWeekName(QStringLiteral("Ty"));
    pc->setNavigationHints(QStringLiteral("Poprzedni rok"), QStringLiteral("Poprzedni miesiąc"),
                           QStringLiteral("Następny miesiąc"), QStringLiteral("Następny rok"));
    pc->setTodayFormat(QStringLiteral("\"dzisiaj\"  DDD/mm, YYYY"));
    pc->setShowToday(showToday);
    pc->setTodayFlat(true);
    pc->setShowHints(true);
}

void TLN_VCL::LeftPanelButtonSet(int command, TXiButton* aButton, QWidget* acontrol)
{
    if (!aButton)
        return;
    // open = true shows the close picture, because the button will then close the panel. Without
    // the data module the glyph stays as it was.
    const auto glyph = [aButton](bool open) {
        if (LN_F_DataM)
            aButton->setGlyph(open ? LN_F_DataM->Image_b_close : LN_F_DataM->Image_b_open);
    };
    switch (command) {
    case 0:
        aButton->setColorScheme(csNeoSilver);
        aButton->setFixedWidth(11);
        aButton->setText(QString());
        aButton->setCursor(Qt::PointingHandCursor);
        glyph(true);
        break;
    case 1:
        if (!acontrol)
            return;
        // Flips the visibility: a hidden panel is shown and a shown one is hidden.
        acontrol->setVisible(acontrol->isHidden());
        glyph(!acontrol->isHidden());
        break;
    case 2:
        // Opens the panel only while Tag is 0. Setting Tag to 10 stops later command-2 calls from
        // reopening it until command 3 resets Tag.
        if (acontrol && acontrol->isHidden() && aButton->property("Tag").toInt() == 0) {
            acontrol->show();
            glyph(true);
            aButton->setProperty("Tag", 10);
        }
        break;
    case 3:
        aButton->setProperty("Tag", 0);
        break;
    default:
        break;
    }
}

void TLN_VCL::PanelQuaziWindow(int command, QWidget* aPanel, QWidget* aButton)
{
    if (!aPanel || !aButton)
        return;
    switch (command) {
    case 0:
        if (aPanel->isHidden()) {
            // The panel is moved onto the top-level window so it can lie over sibling widgets. It
            // is placed just below the button, in the window's coordinates.
            QWidget* form = aButton->window();
            if (aPanel->parentWidget() != form)
                aPanel->setParent(form);
            aPanel->move(aButton->mapTo(form, QPoint(0, aButton->height())));
            aPanel->raise();
            aPanel->show();
        } else {
            aPanel->hide();
        }
        break;
    case 1:
        // Hides the panel only when the mouse is over neither the panel nor the button.
        if (!aPanel->underMouse() && !aButton->underMouse())
            aPanel->hide();
        break;
    default:
        break;
    }
}

// --- Filter bars and grid layouts in the local INI file --------------------------

void TLN_VCL::MultiFiltrLoad(TMultiFiltr* mf, const QString& inikey, const QString& AParams)
{
    TMemIniFile* ini = localIni();
    if (!mf || !ini)
        return;
    const int id = ini->readInteger(inikey, AParams + QStringLiteral("_id"), 0);
    const QString text = ini->readString(inikey, AParams + QStringLiteral("_n"), QString());
    mf->set_filtr(text, id);
}

void TLN_VCL::MultiFiltrSave(TMultiFiltr* mf, const QString& inikey, const QString& AParams)
{
    TMemIniFile* ini = localIni();
    if (!mf || !ini)
        return;
    // Writes go to the in-memory INI object only; flushing it is left to the caller.
    ini->writeInteger(inikey, AParams + QStringLiteral("_id"), mf->idd);
    ini->writeString(inikey, AParams + QStringLiteral("_n"), mf->filtr_txt());
}

QString TLN_VCL::XdbgridLayoutSection(const TVXDBGrid* DB)
{
    return DB ? DB->property(kLayoutSection).toString() : QString();
}

void TLN_VCL::XdbgridLayout(TVXDBGrid* DB, const QString& wid, bool not_load)
{
    if (!DB)
        return;
    // Window id "Orders" and grid "gridMain" give the section "Orders_gridMain". The section is
    // stored even with not_load, so a later save still works.
    const QString section = wid + QLatin1Char('_') + DB->objectName();
    DB->setProperty(kLayoutSection, section);
    TMemIniFile* ini = localIni();
    if (not_load || !ini)
        return;

    struct Stored {
        QString field;
        int position;
    };
    QList<Stored> order;
    for (const QString& field : ini->keys(section)) {
        // Keys that name no column of the grid, and values that are not three integers, are
        // skipped without changing anything.
        if (DB->columnIndex(field) < 0)
            continue;
        const QStringList parts = ini->readString(section, field).split(QLatin1Char(','));
        int width = 0, position = 0, visible = 0;
        if (parts.size() != 3 || !TMemIniFile::parseInteger(parts[0], width)
            || !TMemIniFile::parseInteger(parts[1], position) || !TMemIniFile::parseInteger(parts[2], visible))
            continue;
        // A stored width of 0 or less keeps the column's current width.
        if (width > 0)
            DB->setColumnWidth(field, width);
        DB->Column_Visible(field, visible != 0);
        // The grid's own spelling of the name.
        order.append({DB->columnFields().at(DB->columnPosition(field)), position});
    }
    // The stored columns at their places, the others keeping their order
    // around them; then placed from the left, so each move keeps the ones before it.
    std::stable_sort(order.begin(), order.end(), [](const Stored& a, const Stored& b) { return a.position < b.position; });
    // With columns A,B,C,D, C stored at 0 and A stored at 3, removing them leaves B,D. Inserting C
    // at 0 gives C,B,D, and inserting A at 3 gives C,B,D,A.
    QStringList target = DB->columnFields();
    for (const Stored& s : order)
        target.removeAll(s.field);
    for (const Stored& s : order)
        target.insert(std::clamp<qsizetype>(s.position, 0, target.size()), s.field);
    for (int i = 0; i < target.size(); ++i)
        DB->setColumnPosition(target.at(i), i);
}

void TLN_VCL::XdbgridLayoutSave(TVXDBGrid* DB)
{
    TMemIniFile* ini = localIni();
    const QString section = XdbgridLayoutSection(DB);
    if (!ini || section.isEmpty())
        return;
    // The section is cleared first, so keys of columns the grid no longer has are not kept. A
    // non-empty section implies DB is non-null, because XdbgridLayoutSection returns an empty
    // string for null.
    ini->eraseSection(section);
    for (const QString& field : DB->columnFields())
        ini->writeString(section, field,
                         QStringLiteral("%1,%2,%3")
                             .arg(DB->columnWidth(field))
                             .arg(DB->columnPosition(field))
                             .arg(DB->isColumnVisible(field) ? 1 : 0));
}
