/*
 * Provides the shared building blocks of the dictionary forms: named grids with a fixed selection
 * colour, a filter bar of a code and a phrase box, the opening of a list statement into a data set
 * with a message on failure, the arrow button and the button rows, stretching a form to the
 * screen's height, and the messages of failed saves and deletes.
 */
#include "dialogs_library/dic_kit.h"

#include "dialogs_library/dic_data.h"
#include "dialogs_library/dll_common.h"
#include "dialogs_library/dll_messages.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "lrv_api/dll_records.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

TVXDBGrid* dic_Grid(QWidget* parent, const char* name)
{
    auto* g = new TVXDBGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

void dic_StyleGrid(TVXDBGrid* grid, bool emptyCaption, bool drawHeader)
{
    // An empty caption selects style 3 of the grid, otherwise style 1.
    grid->SetStyl(emptyCaption ? 3 : 1, drawHeader);
    grid->setDrawColumnCellHandler([grid](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) {
        // Selected cells are painted blue with white text in both the active and inactive palette,
        // so the selection looks the same when the grid loses focus.
        if (o.state & QStyle::State_Selected) {
            for (auto group : {QPalette::Active, QPalette::Inactive}) {
                o.palette.setColor(group, QPalette::Highlight, Qt::blue);
                o.palette.setColor(group, QPalette::HighlightedText, Qt::white);
            }
        }
        grid->DefaultDrawColumnCell(p, o, i);
    });
}

namespace {

QLineEdit* filterBox(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The maximum length matches the column size, dic_KodSize for the code and dic_FrazaSize for
    // the phrase.
    e->setMaxLength(maxLength);
    dic_ColourFilter(e, 0);
    return e;
}

} // namespace

void dic_ColourFilter(QLineEdit* box, int rows) { TmyFibDataBase::FiltrEditColor(rows, box); }

QWidget* dic_FilterBar(QWidget* parent, QLineEdit*& kod, QLineEdit*& fraza, int kodWidth)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("Panel_filtr"));
    kod = filterBox(bar, "Edit_kod", dic_KodSize);
    // The code box keeps the caller's width, while the phrase box takes all the space left.
    kod->setFixedWidth(kodWidth);
    fraza = filterBox(bar, "Edit_fraza", dic_FrazaSize);
    auto* lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(kod);
    lay->addWidget(fraza, 1);
    return bar;
}

void dic_OpenList(tdb::DataSet& ds, const TDicListSql& s)
{
    // Controls stay disabled while the statement and its parameters are set, and are enabled again
    // on both the success and the error path.
    ds.disableControls();
    try {
        ds.setSql(s.text);
        for (const auto& [name, value] : s.params)
            ds.query().setParam(name, value);
        ds.open();
        ds.enableControls();
    } catch (const tdb::Error& e) {
        // A failed open closes the data set, so the grid shows no rows instead of a half-opened
        // list.
        ds.close();
        ds.enableControls();
        dll_Message(4, dic_ReadFailedText(e.message()));
    }
}

void dic_ClearResult(TDLL_PickResult* r)
{
    *r = TDLL_PickResult{};
    r->s0 = r->s1 = r->s2 = r->s3 = dll_EmptyText();
}

TXiButton* dic_ArrowButton(QWidget* parent)
{
    auto* b = new TXiButton(parent);
    b->setObjectName(QStringLiteral("XiButton_arrow"));
    b->resize(25, 25);
    // The glyph is a vertical line with one arrowhead at the top and one at the bottom, drawn on a
    // transparent 16 by 16 pixmap.
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(8, 2, 8, 14);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(4, 5), QPoint(8, 1), QPoint(12, 5)}));
    p.drawPolygon(QPolygon({QPoint(4, 11), QPoint(8, 15), QPoint(12, 11)}));
    p.end();
    b->setGlyph(glyph);
    return b;
}

QHBoxLayout* dic_ButtonRow(std::initializer_list<QWidget*> leading, std::initializer_list<TXiButton*> buttons)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : leading)
        row->addWidget(w);
    row->addStretch();
    for (TXiButton* b : buttons) {
        // Each button is fixed at its current size, so the row does not stretch it; the stretch
        // keeps the leading widgets at the left and the buttons at the right.
        b->setFixedSize(b->size());
        row->addWidget(b);
    }
    return row;
}

QRect dic_StretchedFrame(const QRect& frame, const QRect& screen, int taskBar)
{
    // The frame keeps its x and width and spans from one pixel below the screen's top down to
    // taskBar plus 10 pixels above its bottom; a 1080-high screen at y 0 with taskBar 40 gives y 1
    // and height 1030.
    return {frame.x(), screen.y() + 1, frame.width(), screen.height() - taskBar - 10};
}

void dic_Stretch(QWidget* form)
{
    // The task bar's height plus 10 is the space left free below the form.
    dic_StretchLess(form, Vsys->mySystem.GetTaskBarHeight() + 10);
}

void dic_StretchLess(QWidget* form, int less)
{
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = form->frameGeometry();
    // Passing less - 10 as the task bar makes the frame exactly less pixels shorter than the
    // screen: with less 50 on a 1080-high screen the frame is 1030 high.
    const QRect target = dic_StretchedFrame(frame, screen->geometry(), less - 10);
    // The frame's own height (title bar and borders) is not the form's.
    const int decoration = frame.height() - form->height();
    form->resize(form->width(), target.height() - decoration);
    // Under Wayland a window cannot place itself on the screen, so only the height is changed
    // there.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        form->move(target.x(), target.y());
}

bool dic_ReportSave(const TDicWrite& w)
{
    // A failed save shows the stop message; the result says whether the caller may go on.
    if (!w.ok)
        dll_Message(4, dic_SaveFailedText(w.error));
    return w.ok;
}

bool dic_ReportDelete(const TDicWrite& w)
{
    if (!w.ok)
        dll_Message(4, dic_DeleteFailedText(w.error));
    return w.ok;
}
