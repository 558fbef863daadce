// The readability check of every window the navigation object opens, the
// main window, the editors the registers create and the library's dialogs,
// offscreen at its default size over a small plant: each pair of visible
// siblings that overlap, each control drawn past its parent's edge, each
// caption, check-box, button, group or tab title, each combo box's shown
// entry narrower than its text, each grid heading or date column narrower
// than its text, and each window larger than 1366 x 768 is a finding
// "window / control: what". Any finding fails, but those of the exceptions
// table.
#include "app/maintenance/maintenance.h"
#include "app/maintenance/slownik_dcp_edit.h"
#include "app/moulds/counter_set_edit.h"
#include "app/moulds/firmy_edit.h"
#include "app/moulds/firmy_kontakty_edit.h"
#include "app/moulds/formy_edit.h"
#include "app/moulds/moulds.h"
#include "app/moulds/parametry_edit.h"
#include "app/parts/mmail_edit.h"
#include "app/parts/parts.h"
#include "app/shell/unittd.h"
#include "app/shell/utd_info.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/utd_setup_form.h"
#include "app/shell/wfdm.h"
#include "app/statistics/statistics.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_users.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerform.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/vxdbgrid.h"
#include "platform/db/dataset.h"
#include "support/modal_answer.h"
#include "support/register_test.h"
#include "support/web_support.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>

using namespace testsupport;

namespace {

// Findings that are known and allowed: "window / control" with the reason.
const struct {
    // Matched against the start of a finding, up to the colon after the control's name; an entry
    // whose where is empty is skipped by excepted and allows nothing.
    const char* where;
    // Kept with the entry for the reader only; excepted reads just the where.
    const char* reason;
} kExceptions[] = {
    {"", ""},
};

// A plant: a long Polish name, full date-times, rows in every list.
const QString kLongName = QStringLiteral("Obudowa przekładni ślimakowej – gniazdo łożyska źródłowego");

// Statements the register fixture runs to fill the databases, so lists, headings and combo boxes
// meet a long Polish name or a full date-time, the widest case of the width checks.
QStringList plant()
{
    // Rows refer to each other by id: machine 1 holds mould 1 through formaz, event 12 carries the
    // two ev_dp rows, and part 1 names company 5 as its supplier.
    return {
        // Production moulds, which the mould register shows at its opening.
        QStringLiteral("insert into formy (id, nazwa, kod1, status, fp, statustch, counttch, dataprod, k_data) values "
                       "(1, '%1', 'ŻÓŁW-2026/12', 0, 1, timestamp '2026-12-17 23:59:59', timestamp '2026-12-17 "
                       "23:59:59', date '2026-12-17', date '2026-12-17')").arg(kLongName),
        QStringLiteral("insert into formy (id, nazwa, kod1, status, fp) values (2, 'Kubek', 'K-1', 0, 1)"),
        QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (1, 'Prasa wtryskowa Engel Victory 2050', 'A1', 1)"),
        QStringLiteral("insert into firmy (id, nazwa, nazwas, kraj, miasto, ulica, m) values (5, 'Przedsiębiorstwo "
                       "Narzędziowe Łężyca Sp. z o.o.', 'PNŁ', 'Polska', 'Zielona Góra', 'Księcia Józefa Poniatowskiego 123/45', 1)"),
        QStringLiteral("insert into ev (id, mode, ok, id_m, name, timea, timeb) values (11, 0, 0, 1, '%1', "
                       "timestamp '2026-12-17 23:59:59', timestamp '2026-12-18 08:30:00')").arg(kLongName),
        QStringLiteral("insert into ev (id, mode, ok, id_m, name, timea, timeb) values (12, 7, 0, 1, 'Przegląd gniazd', "
                       "timestamp '2026-12-17 23:59:59', timestamp '2026-12-18 08:30:00')"),
        QStringLiteral("insert into ev_dp (id_ev, nazwa, uwagi, status) values (12, 'Zmierz luz', 'a', 1)"),
        QStringLiteral("insert into ev_dp (id_ev, nazwa, uwagi, status) values (12, 'Wymień uszczelki', 'b', 0)"),
        QStringLiteral("insert into czesci (id, nazwa, dostawca, dostawca_id) values (1, 'Łożysko wałeczkowe stożkowe', "
                       "'Narzędziownia', 5)"),
        QStringLiteral("insert into komunikaty (czas, p, nazwa, id_p, opis) values (timestamp '2026-12-17 23:59:59', 1, "
                       "'%1', 0, 'opis')").arg(kLongName),
    };
}

// True when a finding begins with an exception's where and a colon; e.g. where "TFormTD / Edit1"
// allows "TFormTD / Edit1: text cut: needs 80 px, has 60" but not "TFormTD / Edit10: …".
bool excepted(const QString& finding)
{
    for (const auto& e : kExceptions)
        if (*e.where && finding.startsWith(QString::fromUtf8(e.where) + u':'))
            return true;
    return false;
}

// A control's name in a finding: its object name, else its class and button text as QPushButton
// "OK", else a label's first 40 characters, else the bare class name; unnamed controls alike in
// all of these give the same name, so their identical findings collapse in the set.
QString nameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        return QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), b->text());
    if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        return QStringLiteral("QLabel \"%1\"").arg(l->text().left(40));
    return QLatin1String(w->metaObject()->className());
}

// Widgets whose children are Qt's own parts, laid out by Qt.
bool compound(const QWidget* w)
{
    // Used only by walk, where a compound widget's own texts and grid are still checked but its
    // children are not walked; QMainWindow is listed here yet walk still descends into it.
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QTabBar*>(w) || qobject_cast<const QToolBar*>(w) || qobject_cast<const QScrollBar*>(w)
        || qobject_cast<const QStatusBar*>(w) || qobject_cast<const QHeaderView*>(w)
        || qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QMainWindow*>(w)
        // The edit and filter boxes lay their text over their own frame.
        || w->inherits("TMultiEdit") || w->inherits("TMultiFiltr");
}

// Collects the findings of one top-level window: inspect walks the visible tree and every tab
// page, walk checks placement per parent and texts per control, and add formats each finding with
// the window's name.
class Inspector {
public:
    // The window name is the prefix of every finding this inspector adds.
    explicit Inspector(QString window) : window_(std::move(window)) {}
    // A set, so a finding met twice is kept once, as on the current tab page, which both walk(top)
    // and the tab loop visit.
    std::set<QString> findings;

    // The tab loop has to follow walk(top): pages not on show fail shown() and are skipped in the
    // first walk.
    void inspect(QWidget* top)
    {
        const QSize s = top->size();
        if (s.width() > 1366 || s.height() > 768)
            add(top, QStringLiteral("window %1x%2 larger than 1366x768").arg(s.width()).arg(s.height()));
        walk(top);
        // Every page of every tab control.
        for (QTabWidget* tabs : top->findChildren<QTabWidget*>()) {
            // A tab control not visible to the window at this moment, for instance on another page
            // of an outer tab control, is skipped along with its pages.
            if (!tabs->isVisibleTo(top))
                continue;
            // The page on show is restored afterwards, so later checks and the screenshots see the
            // window as it opened.
            const int keep = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                // Disabled or hidden tabs are left out; nobody can open them.
                if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                // Lets the new page become visible and lay out, so shown() and the geometries walk
                // reads are current.
                QApplication::processEvents();
                walk(tabs->widget(i));
            }
            tabs->setCurrentIndex(keep);
        }
    }

private:
    // Formats "window / control: what", the shape excepted() matches on.
    void add(const QWidget* w, const QString& what) { findings.insert(window_ + QStringLiteral(" / ") + nameOf(w) + QStringLiteral(": ") + what); }

    // A widget counts only when visible with a non-zero size; anything else is neither checked nor
    // walked.
    static bool shown(const QWidget* w) { return w->isVisible() && w->width() > 0 && w->height() > 0; }

    // Checks w's texts, then the placement of its shown non-window children against w and against
    // each other, then recurses into them; a compound widget is checked but not entered.
    void walk(QWidget* w)
    {
        if (!shown(w))
            return;
        texts(w);
        // Table views get their headings and date columns checked here, although compound stops
        // the descent just below.
        if (auto* v = qobject_cast<QTableView*>(w))
            grid(v);
        if (compound(w) && !qobject_cast<QMainWindow*>(w))
            return;
        // children() follows the stacking order of widgets, lowest first, which the backdrop test
        // relies on.
        QList<QWidget*> kids;
        for (QObject* o : w->children())
            if (auto* k = qobject_cast<QWidget*>(o); k && !k->isWindow() && shown(k))
                kids << k;
        // Pages of a stack overlap by design and a splitter places its panes itself, so both skip
        // the edge check and a stack also skips the overlap check.
        const bool stacked = qobject_cast<QStackedWidget*>(w) != nullptr;
        const bool splitter = qobject_cast<QSplitter*>(w) != nullptr;
        // A backdrop (the library's gradient) lies under all its siblings:
        // the lowest child, childless, covering its parent.
        if (!kids.isEmpty() && kids[0]->findChildren<QWidget*>().isEmpty()
            && kids[0]->geometry().contains(w->rect().adjusted(2, 2, -2, -2)))
            kids.removeFirst();
        // Each pair of siblings is compared once, the finding going to the lower one of the pair
        // and naming the upper one.
        for (int a = 0; a < kids.size(); ++a) {
            const QRect ra = kids[a]->geometry();
            // One pixel of slack each way: in a parent 200 px wide a child whose right edge is at
            // 201 passes, at 202 it is a finding.
            if (!stacked && !splitter && !qobject_cast<QMainWindow*>(w)
                && (ra.right() > w->width() + 1 || ra.bottom() > w->height() + 1 || ra.left() < -1 || ra.top() < -1))
                add(kids[a], QStringLiteral("drawn past the edge of %1 (%2,%3 %4x%5 in %6x%7)")
                                 .arg(nameOf(w)).arg(ra.x()).arg(ra.y()).arg(ra.width()).arg(ra.height())
                                 .arg(w->width()).arg(w->height()));
            for (int b = a + 1; b < kids.size() && !stacked; ++b) {
                const QRect cut = ra.intersected(kids[b]->geometry());
                // Siblings sharing a 1-px border line do not overlap; e.g. a 2x5 intersection is
                // reported, a 1x40 one is not.
                if (cut.width() > 1 && cut.height() > 1)
                    add(kids[a], QStringLiteral("overlaps %1 by %2x%3").arg(nameOf(kids[b])).arg(cut.width()).arg(cut.height()));
            }
        }
        // Recursion comes after the checks and uses the filtered list, so a removed backdrop is
        // neither checked nor walked.
        for (QWidget* k : kids)
            walk(k);
    }

    // One check per widget, chosen by the first class it matches.
    void texts(QWidget* w)
    {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // An empty or pixmap label has no text that could be cut.
            if (l->text().trimmed().isEmpty() || l->pixmap().isNull() == false)
                return;
            // A wrapped label is measured in height at its current width; an unwrapped one by the
            // width of its minimum size hint, and only when it has no layout of its own; both
            // allow one pixel.
            if (l->wordWrap()) {
                if (l->heightForWidth(l->width()) > l->height() + 1)
                    add(w, QStringLiteral("text cut: needs %1 px of height, has %2").arg(l->heightForWidth(l->width())).arg(l->height()));
            } else if (l->minimumSizeHint().width() > l->width() + 1 && l->layout() == nullptr) {
                add(w, QStringLiteral("text cut: needs %1 px, has %2").arg(l->minimumSizeHint().width()).arg(l->width()));
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // Untitled buttons and buttons whose parent is a tab bar are not measured.
            if (b->text().trimmed().isEmpty() || qobject_cast<QTabBar*>(b->parentWidget()))
                return;
            // A check box or radio button with its indicator; a button's
            // text with its icon, inside a little padding.
            const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
            // Example: "&Zapisz" measuring 40 px with a 16-px icon needs 40 + 16 + 4 + 6 = 66 px;
            // the & only marks a mnemonic and is not drawn. Check boxes and radio buttons use
            // their size hint, which covers the indicator.
            const int need = indicator ? b->sizeHint().width()
                                       : b->fontMetrics().horizontalAdvance(b->text().remove(u'&'))
                                             + (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 6;
            // The height is checked only when the width passes, so a button gets at most one
            // finding.
            if (need > b->width() + 1)
                add(w, QStringLiteral("text cut: needs %1 px, has %2").arg(need).arg(b->width()));
            else if (b->minimumSizeHint().height() > b->height() + 1)
                add(w, QStringLiteral("text cut: needs %1 px of height, has %2").arg(b->minimumSizeHint().height()).arg(b->height()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // Twelve pixels beside the title's text; unlike the other checks this one allows no
            // extra pixel, and an untitled group box is skipped.
            const int need = g->fontMetrics().horizontalAdvance(g->title()) + 12;
            if (!g->title().trimmed().isEmpty() && need > g->width())
                add(w, QStringLiteral("title cut: needs %1 px, has %2").arg(need).arg(g->width()));
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            combo(cb);
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i))
                    continue;
                const QRect r = t->tabRect(i);
                // A tab is cut when its rectangle is narrower than its text plus 8 px, or when it
                // reaches past either end of the bar.
                if (r.width() < t->fontMetrics().horizontalAdvance(t->tabText(i)) + 8 || r.right() > t->width() || r.left() < 0)
                    add(w, QStringLiteral("tab \"%1\" cut or behind the scroll arrows").arg(t->tabText(i)));
            }
        }
    }

    // The shown entry against the edit field the box's style gives it: plain
    // text with its icon, or a mini-HTML entry as the box draws it.
    void combo(QComboBox* cb)
    {
        // An empty or editable box shows no fixed entry to measure.
        if (cb->currentIndex() < 0 || cb->isEditable())
            return;
        // The edit field is asked of the style with the box's own frame and icon size, drawn as
        // non-editable, so its width is the space the entry has.
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = false;
        auto* html = qobject_cast<THTMLComboBox*>(cb);
        // A THTMLComboBox's frame follows its Flat setting rather than hasFrame.
        opt.frame = html ? !html->Flat() : cb->hasFrame();
        opt.iconSize = cb->iconSize();
        const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        int need = 0;
        if (html) {
            // The entry's rich text is laid out in the box's font with a 1-px document margin; its
            // ideal width, rounded up, plus 2 px is what it needs.
            QTextDocument doc;
            doc.setDefaultFont(html->font());
            doc.setDocumentMargin(1);
            doc.setHtml(html->richText(html->currentIndex()));
            need = int(std::ceil(doc.idealWidth())) + 2;
        } else {
            // A plain entry needs its text's width, the icon and 4 px when the entry has an icon,
            // and 2 px.
            need = cb->fontMetrics().horizontalAdvance(cb->currentText())
                 + (cb->itemIcon(cb->currentIndex()).isNull() ? 0 : cb->iconSize().width() + 4) + 2;
        }
        // Blank entries are never reported; one pixel of slack as elsewhere.
        if (!cb->currentText().trimmed().isEmpty() && need > field.width() + 1)
            add(cb, QStringLiteral("value \"%1\" cut: needs %2 px, has %3")
                        .arg(cb->currentText().left(40)).arg(need).arg(field.width()));
    }

    // A list's date and date-time columns: a column whose cells are dates
    // (or date-times) is as wide as the widest such text in the list's font.
    void cellDates(QTableView* v)
    {
        // Matches a whole cell of yyyy-mm-dd, optionally followed by whitespace and a time of one
        // or two hour digits, minutes and optional seconds; group 1 is that time part.
        static const QRegularExpression dated(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(\\s+\\d{1,2}:\\d{2}(:\\d{2})?)?$"));
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        QAbstractItemModel* m = v->model();
        // At most the first 200 rows are read; the first visible dated cell of a column decides
        // its sample.
        const int rows = qMin(m->rowCount(), 200);
        for (int c = 0; c < m->columnCount(); ++c) {
            if (v->isColumnHidden(c) || v->columnWidth(c) <= 1)
                continue;
            QString sample;
            for (int r = 0; r < rows && sample.isEmpty(); ++r) {
                if (v->isRowHidden(r))
                    continue;
                QString text = m->data(m->index(r, c)).toString();
                // An HTML grid's cell is read from its markup; tags and &nbsp; are then stripped
                // as for plain text.
                if (auto* hg = qobject_cast<THtmlGrid*>(v))
                    text = hg->html(r, c);
                text = text.remove(tags).replace(QLatin1String("&nbsp;"), QLatin1String(" ")).trimmed();
                const QRegularExpressionMatch got = dated.match(text);
                // The width is checked against a fixed text of the matched shape, not the cell
                // itself, so a column sized to shorter values is still reported.
                if (got.hasMatch())
                    sample = got.capturedLength(1) > 0 ? QStringLiteral("2026-12-17  23:59:59") : QStringLiteral("2026-12-17");
            }
            // Six pixels of cell padding over the sample's width.
            if (!sample.isEmpty() && v->fontMetrics().horizontalAdvance(sample) + 6 > v->columnWidth(c))
                add(v, QStringLiteral("date column %1 \"%2\" cut: has %3 px")
                           .arg(c).arg(m->headerData(c, Qt::Horizontal).toString().trimmed()).arg(v->columnWidth(c)));
        }
    }

    void grid(QTableView* v)
    {
        QHeaderView* h = v->horizontalHeader();
        // A TVXDBGrid's dates are checked further down from its data set's formats instead of its
        // cells.
        if (v->model() && !qobject_cast<TVXDBGrid*>(v))
            cellDates(v);
        if (!h->isVisible() || !v->model())
            return;
        auto* xg = qobject_cast<TVXDBGrid*>(v);
        const tdb::DataSet* ds = xg ? xg->dataSet() : nullptr;
        QFont bold = v->font();
        bold.setBold(true);
        for (int c = 0; c < v->model()->columnCount(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) <= 1)
                continue;
            const QString title = v->model()->headerData(c, Qt::Horizontal).toString();
            // The header draws its title inside 2-px margins, beside the sort
            // arrow of the column the grid is ordered by.
            const bool ordered = xg && !xg->orderItems().isEmpty()
                              && xg->orderItems().first().field.compare(xg->dataModel()->column(c).field, Qt::CaseInsensitive) == 0;
            // The grid's own title margin, at least 2 px; other table views take 3.
            const int margin = xg ? qMax(2, xg->titleColumnMargin()) : 3;
            // Example: a 50-px title in a TVXDBGrid ordered by that column, margin 2, needs 50 + 4
            // + 1 + 10 = 65 px.
            const int need = h->fontMetrics().horizontalAdvance(title) + 2 * margin + 1 + (ordered ? 10 : 0);
            if (!title.trimmed().isEmpty() && need > h->sectionSize(c))
                add(v, QStringLiteral("heading \"%1\" cut: needs %2 px, has %3").arg(title.trimmed()).arg(need).arg(h->sectionSize(c)));
            // The date check needs a TVXDBGrid with an open data set; other grids stop after the
            // heading.
            if (!ds || !ds->isOpen())
                continue;
            // A column whose field the data set lacks is skipped.
            const int col = ds->fieldIndex(xg->dataModel()->column(c).field);
            if (col < 0)
                continue;
            // The widest day of the year in the column's own format.
            const QString own = ds->displayFormat(xg->dataModel()->column(c).field);
            const tdb::FieldKind k = ds->fieldKind(col);
            // The column's own display format wins; otherwise the data set's date-time or date
            // format by field kind. A field of another kind gets no sample and is not checked.
            const QString format = !own.isEmpty()                  ? own
                                 : k == tdb::FieldKind::DateTime ? ds->dateTimeFormat()
                                 : k == tdb::FieldKind::Date     ? ds->dateFormat()
                                                                 : QString();
            const bool dated = k == tdb::FieldKind::DateTime || k == tdb::FieldKind::Date;
            const QString sample = dated ? tdb::formatDateTime(QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59)), format) : QString();
            // Measured in a bold font, with 5 px over, against the header section's width.
            if (!sample.isEmpty() && QFontMetrics(bold).horizontalAdvance(sample) + 5 > h->sectionSize(c))
                add(v, QStringLiteral("date column \"%1\" cut: has %2 px").arg(title.trimmed()).arg(h->sectionSize(c)));
        }
    }

    QString window_;
};

// Opens every window of the program over the plant, gathering all findings in one set, and fails
// once at the end through report.
class WindowCheck : public RegisterTest {
protected:
    static void SetUpTestSuite()
    {
        prepareWebEngine();
        // The four modules are registered with the navigation object once for the suite, before
        // any window of theirs is opened.
        TD_FO->RegisterModules({MouldsModule, MaintenanceModule, PartsModule, StatisticsModule});
    }

    // The whole plant is one group of statements for the fixture.
    QList<QStringList> Fixture() const override { return {plant()}; }
    // One message per ln_users row, id_n and id_o both taking that user's id.
    void BeforeWindowRegister() override
    {
        // A message to every user, the administrator logged in among them.
        box().runOnMain({QStringLiteral("insert into mmail (id_n, id_o, body, czas, mode) select id, id, '%1', "
                                        "timestamp '2026-12-17 23:59:59', 0 from ln_users").arg(kLongName)});
        // The disk resources' base folder.
        td_set.zpath = box().programFolder();
    }
    // Answers a check left waiting are no finding.
    void TearDown() override
    {
        // Cleared before the base tear-down, so leftover answers reach none of the windows it
        // closes.
        clearModalAnswers();
        RegisterTest::TearDown();
    }

    // The window the call shows modally, inspected in its own loop, then
    // closed. A message put up before it is a finding, answered, and the
    // window after it is the one inspected; a library dialog is itself the
    // window. Messages after the close are answered.
    void modal(const QString& what, const std::function<void()>& call, bool library = false)
    {
        // Set only when a window other than a message reached the answer; a call that shows none
        // fails the expectation at the end.
        bool seen = false;
        if (qEnvironmentVariableIsSet("TANDREL_WINDOW_TRACE"))
            std::fprintf(stderr, "opening %s\n", what.toUtf8().constData());
        // Declared before it is assigned, so the lambda can queue itself again for the window that
        // follows a message.
        std::function<void(QWidget*)> answer;
        answer = [&](QWidget* w) {
            const QString cls = QLatin1String(w->metaObject()->className());
            // Class names starting TLN_DLL_D mark the library's message windows; outside library
            // checks such a window is recorded with its HTMLabel1 text, or its class, and
            // rejected.
            if (!library && cls.startsWith(QLatin1String("TLN_DLL_D"))) {
                const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
                all.insert(what + QStringLiteral(": message at opening \"%1\"").arg(label ? label->text() : cls));
                // Queued before the reject, so the window after the message is handled by this
                // same answer in its own loop.
                answerNextModal(inItsOwnLoop(answer));
                rejectModal()(w);
                return;
            }
            seen = true;
            // A register's Timer1 is stopped before the register is measured.
            if (auto* reg = qobject_cast<TRegisterForm*>(w))
                reg->Timer1->stop();
            // Messages the inspection or the close put up are answered.
            for (int k = 0; k < 4; ++k)
                answerNextModal(rejectModal());
            // Four rejections are queued before this, one per message the inspection or close may
            // put up; processing events lets the window lay out before it is measured.
            QApplication::processEvents();
            look(cls, w);
            w->close();
        };
        answerNextModal(inItsOwnLoop(answer));
        // The call returns only after the window is closed; leftover answers are then dropped.
        call();
        clearModalAnswers();
        EXPECT_TRUE(seen) << what.toStdString() << " showed no window";
    }
    // A window made here, shown at its default size.
    void shown(QWidget* w)
    {
        // A message raised by the show is rejected.
        answerNextModal(rejectModal());
        w->show();
        QApplication::processEvents();
        look(QLatin1String(w->metaObject()->className()), w);
        w->close();
        // shown owns the widget it gets: it closes and deletes it, so callers pass a new
        // parentless widget.
        delete w;
        clearModalAnswers();
    }
    // One Inspector per window; its findings join the test's set before the optional picture.
    void look(const QString& window, QWidget* w)
    {
        Inspector in(window);
        in.inspect(w);
        all.insert(in.findings.begin(), in.findings.end());
        shoot(window, w);
    }
    // With TANDREL_WINDOW_SHOTS naming a folder (a run on a real X server),
    // each window's picture goes there, and the screen with its date-range
    // list opened.
    static void shoot(const QString& window, QWidget* w)
    {
        const QString dir = qEnvironmentVariable("TANDREL_WINDOW_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // The first unused number, so windows inspected under one name keep every picture:
        // TMMAIL_EDIT_0.png, then TMMAIL_EDIT_1.png for the reply editor.
        int n = 0;
        while (QFile::exists(QStringLiteral("%1/%2_%3.png").arg(dir, window).arg(n)))
            ++n;
        w->grab().save(QStringLiteral("%1/%2_%3.png").arg(dir, window).arg(n));
        // The popup is a window of its own, so the whole screen is grabbed while it is open; only
        // the first visible date-range box is shot.
        for (THTMLComboBox* cb : w->findChildren<THTMLComboBox*>(QStringLiteral("HTMLComboBox_dt"))) {
            if (!cb->isVisible())
                continue;
            cb->showPopup();
            QApplication::processEvents();
            w->screen()->grabWindow(0).save(QStringLiteral("%1/%2_%3_dates.png").arg(dir, window).arg(n));
            cb->hidePopup();
            break;
        }
    }

    // The main window started up as the program starts it, the login
    // answered with the administrator's password (any other message is a
    // finding), then its about window.
    void mainWindow()
    {
        // Logging out, disconnecting both databases and resetting the window slots make the window
        // start as the program starts it, login included.
        TLNConfig& c = *LorkanPlus->CFG;
        LorkanPlus->USR->wyloguj();
        c.DB.BaseDataBase->disconnect();
        c.DB.FOTODataBase->disconnect();
        resetWindowSlots();
        clearModalAnswers();
        std::function<void(QWidget*)> answer;
        // Re-queues itself first so every modal window of the start-up reaches it; the password
        // dialog gets the administrator's password and OK, anything else is recorded and rejected.
        answer = [&](QWidget* w) {
            answerNextModal(answer);
            if (auto* pass = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
                pass && QLatin1String(w->metaObject()->className()) == QLatin1String("TLN_DLL_D_GPASS")) {
                pass->setText(QStringLiteral("admin"));
                clickButton(QStringLiteral("OK"))(w);
                return;
            }
            const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            all.insert(QStringLiteral("TFormTD: message at start-up \"%1\"")
                           .arg(label ? label->text() : QLatin1String(w->metaObject()->className())));
            rejectModal()(w);
        };
        answerNextModal(answer);
        // Declared before the main window, so it is destroyed after the window that was given a
        // pointer to it.
        auto info = std::make_unique<Ttd_INFO>();
        auto window = std::make_unique<TFormTD>();
        window->setInfoWindow(info.get());
        window->show();
        // Activation runs the start-up and its login; the next check confirms the user is logged
        // in.
        window->FormActivate();
        clearModalAnswers();
        QApplication::processEvents();
        EXPECT_TRUE(LorkanPlus->USR->CU.zalogowany) << "the main window's login failed";
        look(QStringLiteral("TFormTD"), window.get());
        // Shows the about window, inspected under its own name.
        window->ViewInfo(false);
        QApplication::processEvents();
        look(QStringLiteral("Ttd_INFO"), info.get());
        info->close();
        // A message at the main window's close is rejected.
        answerNextModal(rejectModal());
        window.reset();
        clearModalAnswers();
    }

    // Fails once, with the count and the full list of findings not excepted.
    void report()
    {
        QStringList failing;
        for (const QString& f : all)
            if (!excepted(f))
                failing << f;
        EXPECT_TRUE(failing.isEmpty()) << failing.size() << " findings:\n" << failing.join(u'\n').toStdString();
    }

    // Every window's findings, ordered and without duplicates.
    std::set<QString> all;
};

// Order: navigation openings, editors opened directly, windows made here, library dialogs, and the
// main window last.
TEST_F(WindowCheck, EveryWindowReadsWholeAtItsDefaultSize)
{
    TTD_FO& fo = *TD_FO;
    const std::pair<const char*, std::function<void()>> openings[] = {
        {"BazaForm", [&] { fo.BazaForm(0); }},
        {"BazaMAszyn", [&] { fo.BazaMAszyn(0); }},
        {"BazaNormaliow", [&] { fo.BazaNormaliow(); }},
        {"MCzesci", [&] { fo.MCzesci(); }},
        {"ZasobyView", [&] { fo.ZasobyView(); }},
        {"ViewDokumenty", [&] { fo.ViewDokumenty(); }},
        {"HistoriaView", [&] { fo.HistoriaView(0); }},
        {"HarmonogramView", [&] { fo.HarmonogramView(0); }},
        {"Alarmy", [&] { fo.Alarmy(); }},
        {"SlownikDCP", [&] { fo.SlownikDCP(); }},
        {"UstawianieLicznikow", [&] { fo.UstawianieLicznikow(); }},
        {"LicznikiHistoria", [&] { fo.LicznikiHistoria(); }},
        {"FFirma", [&] { fo.FFirma(); }},
        {"Statystyki", [&] { fo.Statystyki(); }},
        {"ViveVeru", [&] { fo.ViveVeru(true); }},
        {"Notatki", [&] { fo.Notatki(); }},
        {"telefony", [&] { fo.telefony(); }},
        {"LokalneLinki", [&] { fo.LokalneLinki(1); }},
        {"Nowa_Awaria", [&] { fo.Nowa_Awaria(0); }},
        {"NowaEksploatacja", [&] { fo.NowaEksploatacja(); }},
        {"NoweOstrzezenie", [&] { fo.NoweOstrzezenie(); }},
        {"raport_rc", [&] { fo.raport_rc(); }},
        {"RCzesci", [&] { fo.RCzesci(0, 0, 0, 1, 0, 0); }},
    };
    for (const auto& [what, call] : openings)
        modal(QLatin1String(what), call);
    // The editors the registers open through the navigation object.
    const struct {
        // Class name handed to OpenDirect; mode and ids are copied into the preset.
        const char* cls;
        int mode;
        // Row ids of the plant, e.g. 12 is the event carrying two ev_dp rows.
        QList<int> ids;
    } editors[] = {
        {"THARMONOGRAM_EDIT", 1, {12}}, {"THARMONOGRAM_EDIT_B", 0, {}}, {"THARMONOGRAM_SERIA", 0, {12}},
        {"TKOMUNIKATY_EDIT", 0, {}},    {"TMMAIL_EDIT", 0, {}},         {"TCZESCI_EDIT", 0, {}},
        {"TZASOBY_EDIT", 0, {}},        {"TDOKUMENTY_EDIT", 0, {}},     {"TNORMALIA_EDIT", 0, {}},
        {"TWYPOSAZENIE_EDIT", 0, {}},   {"TFORMY_LOAD", 0, {}},         {"TCZESCI_LOAD", 0, {}},
        {"TPCALC", 0, {}},              {"TSMED_Editor", 0, {1}},
    };
    for (const auto& e : editors) {
        TFoPreset p;
        p.mode = e.mode;
        p.ids = e.ids;
        // p and e are captured by reference; modal runs the call before the loop moves on.
        modal(QLatin1String(e.cls), [&] { fo.OpenDirect(QLatin1String(e.cls), p); });
    }
    // The editors the registers make themselves and the settings.
    shown(new TFORMY_EDIT(nullptr));
    shown(new TFIRMY_EDIT(nullptr));
    shown(new TFIRMY_KONTAKTY_EDIT(nullptr));
    shown(new TCOUNTERS_SET_EDIT(nullptr));
    shown(new TSLOWNIK_DCP_EDIT(nullptr));
    shown(new TFORMA_PARAMETRY_EDIT(nullptr));
    shown(new TMASZYNA_PARAMETRY_EDIT(nullptr));
    auto* reply = new TMMAIL_EDIT(nullptr);
    // The reply body is the long name repeated and cut to TMMAIL_EDIT::kBodyLength characters.
    reply->SetReply(1, kLongName.repeated(30).left(TMMAIL_EDIT::kBodyLength));
    shown(reply);
    shown(new TTD_Setup_Form(nullptr));
    // The library's dialogs, through the calls the program makes.
    TLN_Dialog& d = *LorkanPlus->D;
    TLN_Usr& usr = *LorkanPlus->USR;
    const double day = 46373.99999;   // 2026-12-17 23:59:59
    // With library set, TLN_DLL_D dialogs are themselves the window inspected rather than being
    // recorded as messages.
    const std::pair<const char*, std::function<void()>> library[] = {
        {"OK_Note", [&] { d.OK_Note(kLongName); }},
        {"OK_Stop", [&] { d.OK_Stop(kLongName); }},
        {"YesNo", [&] { d.YesNo(kLongName + u'?'); }},
        {"InfoBox", [&] { d.InfoBox(kLongName, QStringLiteral("Niepoprawne dane"), 0xFFFFFF); }},
        {"GetPassword", [&] { d.GetPassword(QString(), QStringLiteral("Hasło")); }},
        {"GetText", [&] { d.GetText(kLongName, QStringLiteral("Nazwa"), QStringLiteral("Nazwa formy"), 100, 0, false); }},
        {"GetBarCode", [&] { d.GetBarCode(QStringLiteral("Wprowadź kod")); }},
        {"LCDKey", [&] { d.LCDKey(QStringLiteral("Klawiatura"), false); }},
        {"GetInteger", [&] { d.GetInteger(QStringLiteral("Ilość"), QStringLiteral("Ilość sztuk"), 12, 0, 1000); }},
        {"GetFloat", [&] { d.GetFloat(QStringLiteral("Ilość"), QStringLiteral("Ilość kg"), 12.5, 0, 1000); }},
        {"DGMToSec", [&] { d.DGMToSec(QStringLiteral("Czas"), QStringLiteral("Czas trwania"), 93784); }},
        {"MiniCalc", [&] { d.MiniCalc(QStringLiteral("Kalkulator"), 12.5); }},
        {"LCDCalc", [&] { d.LCDCalc(QStringLiteral("Kalkulator"), 12.5, 0, 1000); }},
        {"LCDCalcInt", [&] { d.LCDCalcInt(QStringLiteral("Kalkulator"), 12, 0, 1000); }},
        {"GetDate", [&] { d.GetDate(QStringLiteral("Data"), day); }},
        {"GetDateTime", [&] { d.GetDateTime(QStringLiteral("Data i czas"), day); }},
        {"GetDateZ", [&] { d.GetDateZ(QStringLiteral("Zakres dat"), day - 30, day); }},
        {"GetDateTimeZ", [&] { d.GetDateTimeZ(QStringLiteral("Zakres"), day - 30, day); }},
        {"GetFromYear", [&] { d.GetFromYear(2026, true); }},
        {"GetMc", [&] { d.GetMc(11); }},
        {"GetIEAdress", [&] { d.GetIEAdress(QStringLiteral("Strona www produktu")); }},
        {"GetNewPass", [&] { d.GetNewPass(); }},
        {"IniEdytor", [&] { d.IniEdytor(QStringLiteral("serwer.ini"), QStringLiteral("edytor pliku serwer.ini"),
                                        box().beside(QStringLiteral("tandrel_deploy.ini")), false); }},
        {"DBError", [&] { d.DBError(QStringLiteral("Połączenie"), box().mainPath(), kLongName, QString()); }},
        {"UsersList", [&] { usr.UsersList(QStringLiteral("Lista użytkownikow"), true); }},
        {"Personel", [&] { LorkanPlus->Users->UsersList(true); }},
        {"GetMemoSlStr", [&] { LorkanPlus->DIC->GetMemoSlStr(1, QStringLiteral("Uwagi"), true, 0, 0); }},
        {"ToMultiEdit", [&] { LorkanPlus->DIC->ToMultiEdit(1, nullptr); }},
        {"UserGet", [&] { usr.UserGet(QStringLiteral("Pracownik odpowiedzialny"), QString()); }},
        {"UserInfo", [&] { usr.UserInfo(1); }},
        {"AutoLoginSet", [&] { usr.AutoLoginSet(); }},
        {"SQLEdytor", [&] { LorkanPlus->DBTools->SQLEdytor(); }},
        {"Log1View", [&] { LorkanPlus->LOG->Log1View(false); }},
        {"Eureka_SetBox", [&] { LorkanPlus->LOG->Eureka_SetBox(); }},
    };
    for (const auto& [what, call] : library)
        modal(QLatin1String(what), call, true);
    // Last, since it logs out and disconnects both databases before starting the main window.
    mainWindow();
    report();
}

} // namespace
