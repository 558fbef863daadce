/*
 * Builds the mini-HTML fragments of TLN_PHTML by plain string concatenation and writes rows of a
 * two-column THtmlGrid. Every Params and ParamsI overload ends in value(), which joins the label,
 * an indent tag taken from ident and the value in a colour chosen by its type: text in
 * color_params, numbers in color_num. DBF_VG and DBF_VG_title first pass the row through
 * prepareRow and plainRow, so a row index reused for another kind of row loses the span,
 * background and height left there before. Each grid writer moves idx on only when it wrote the
 * row.
 */
#include "framework/core/ln_phtml.h"

#include "framework/dataui/htmlgrid.h"
#include "platform/db/dataset.h"
#include "platform/richtext/richtext.h"

#include <QHeaderView>

namespace {

// Stored in $00BBGGRR order and turned into a colour by richtext::fromBgr only when a title row is
// painted.
constexpr quint32 kTitleRow = 0xCEE0DF;
constexpr int kSeparatorHeight = 4;

// The row idx of a two-column grid, made to exist; false for a row before the first.
bool prepareRow(THtmlGrid* g, int idx)
{
    if (!g || idx < 0)
        return false;
    if (g->columnCount() < 2)
        g->setColumnCount(2);
    if (g->rowCount() <= idx)
        g->setRowCount(idx + 1);
    return true;
}

// A row that showed a title or a separator before is an ordinary row again.
void plainRow(THtmlGrid* g, int idx)
{
    // Undoes a merge left by DBF_VG_title, or new text in column 0 would still be shown across
    // both cells.
    if (g->columnSpan(idx, 0) > 1)
        g->setSpan(idx, 0, 1, 1);
    // Only cells that already have an item are touched; each one loses its own background, so the
    // row colour of a former title row goes away.
    for (int c = 0; c < g->columnCount(); ++c)
        if (QTableWidgetItem* it = g->item(idx, c))
            it->setData(Qt::BackgroundRole, QVariant());
    // Puts back the default height, which a separator row lowered to kSeparatorHeight.
    g->setRowHeight(idx, g->verticalHeader()->defaultSectionSize());
}

} // namespace

void TLN_PHTML::clear()
{
    ident[0] = 200;
    ident[1] = 400;
    ident[2] = ident[3] = ident[4] = 0;
    color_yes = 0xFF0000;    // clBlue
    color_no = 0x0000FF;     // clRed
    color_params = 0x000080; // clMaroon
    color_num = 0x008000;    // clGreen
}

QString TLN_PHTML::I(int nri) const
{
    // An index such as -1 or 5 gives Ix(0), so ident is never read outside its five entries.
    return Ix(nri >= 0 && nri < 5 ? ident[nri] : 0);
}

QString TLN_PHTML::Ix(int x) const
{
    return QStringLiteral("<ind =\"") + QString::number(x) + QStringLiteral("\">");
}

QString TLN_PHTML::FontC(quint32 c) const
{
    return QStringLiteral("<font color =\"") + richtext::colorName(c) + QStringLiteral("\">");
}

QString TLN_PHTML::value(const QString& pn, int indent, quint32 color, const QString& v, bool bold) const
{
    // The indent tag sits between the label and the value. With the defaults, Params("Ilość", 12,
    // false) gives "Ilość", then Ix(200), then 12 inside a font tag of color_num.
    QString s = pn + I(indent);
    if (bold)
        s += QStringLiteral("<b>");
    s += FontC(color) + v + QStringLiteral("</font>");
    if (bold)
        s += QStringLiteral("</b>");
    return s;
}

QString TLN_PHTML::Params(const QString& pn, const QString& pw, bool bold) const
{
    return ParamsI(0, pn, pw, bold);
}

QString TLN_PHTML::Params(const QString& pn, int pi, bool bold) const
{
    return ParamsI(0, pn, pi, bold);
}

QString TLN_PHTML::Params(const QString& pn, double pi, bool bold, const QString& fmt) const
{
    return ParamsI(0, pn, pi, bold, fmt);
}

QString TLN_PHTML::ParamsI(int ix, const QString& pn, const QString& pw, bool bold) const
{
    return value(pn, ix, color_params, pw, bold);
}

QString TLN_PHTML::ParamsI(int ix, const QString& pn, int pi, bool bold) const
{
    return value(pn, ix, color_num, QString::number(pi), bold);
}

QString TLN_PHTML::ParamsI(int ix, const QString& pn, double pi, bool bold, const QString& fmt) const
{
    return value(pn, ix, color_num, tdb::formatFloat(pi, fmt), bold);
}

QString TLN_PHTML::Unt(const QString& u) const
{
    // With the defaults this is an indent to 400, a step past the value column of I(0).
    return I(1) + u;
}

QString TLN_PHTML::YN(bool b) const
{
    return YN(b, QStringLiteral("NIE"), QStringLiteral("TAK"));
}

QString TLN_PHTML::YN(bool b, const QString& sN, const QString& sY) const
{
    // Only the yes mark is bold; the no mark gets a plain font tag.
    if (b)
        return QStringLiteral("<b>") + FontC(color_yes) + sY + QStringLiteral("</font></b>");
    return FontC(color_no) + sN + QStringLiteral("</font>");
}

QString TLN_PHTML::Img(int id) const
{
    return QStringLiteral("<IMG src=\"idx:") + QString::number(id) + QStringLiteral("\" align=\"top\">");
}

QString TLN_PHTML::M_comment(const QString& t) const
{
    return QStringLiteral("&nbsp;&nbsp;&nbsp;<font size=\"8\" color=\"clblue\">") + t + QStringLiteral("</font>");
}

QString TLN_PHTML::CaseName(int index, const QStringList& names) const
{
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

void TLN_PHTML::DBF_VG(THtmlGrid* g, const QString& nazwa, const QString& parametr, int& idx) const
{
    if (!prepareRow(g, idx))
        return;
    plainRow(g, idx);
    g->setHtml(idx, 0, nazwa);
    // The blank after the parameter is appended here, so callers pass the value without it.
    g->setHtml(idx, 1, parametr + QLatin1Char(' '));
    ++idx;
}

void TLN_PHTML::DBF_VG_title(THtmlGrid* g, const QString& nazwa, int& idx) const
{
    if (!prepareRow(g, idx))
        return;
    plainRow(g, idx);
    // The span is set after plainRow has reset the row, so the title always covers both columns.
    g->setSpan(idx, 0, 1, 2);
    g->setHtml(idx, 0, nazwa);
    g->setRowColor(idx, richtext::fromBgr(kTitleRow));
    ++idx;
}

void TLN_PHTML::DBF_VG_separator(THtmlGrid* g, int& idx) const
{
    if (!prepareRow(g, idx))
        return;
    // Only the height changes here; plainRow is not called, so any text, span or colour already in
    // the row stays.
    g->setRowHeight(idx, kSeparatorHeight);
    ++idx;
}
