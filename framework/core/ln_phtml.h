#pragma once
// Mini-HTML builders of the root object (LorkanPlus->PH): indents, coloured
// parameter values, yes/no marks, pictures and comments for labels and info
// grids, and the rows of a two-column info grid.
//
// The builders paste their arguments as given, so callers may compose markup;
// database and user text must be escaped (richtext::escape) before it goes in.
// Colours are $00BBGGRR values.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class THtmlGrid;

class TLN_PHTML {
public:
    TLN_PHTML() { clear(); }

    int ident[5] = {};         // indent positions of I()
    quint32 color_yes = 0;
    quint32 color_no = 0;
    quint32 color_params = 0;  // text values of Params()
    quint32 color_num = 0;     // number values of Params()

    // Indents 200, 400, 0, 0, 0 and the colours clBlue, clRed, clMaroon, clGreen.
    void clear();

    // Indent at entry nri of ident; nri outside 0..4 indents at 0.
    QString I(int nri) const;
    QString Ix(int x) const;
    // "<font color =\"clBlue\">", or the "$00BBGGRR" text of a colour without a name.
    QString FontC(quint32 c) const;

    // pn, the indent I(0), then the value in its colour, in bold when bold.
    QString Params(const QString& pn, const QString& pw, bool bold) const;
    QString Params(const QString& pn, int pi, bool bold) const;
    // The number formatted with fmt ("### ##0.00" and the like).
    QString Params(const QString& pn, double pi, bool bold, const QString& fmt) const;
    // As Params with the indent I(ix).
    QString ParamsI(int ix, const QString& pn, const QString& pw, bool bold) const;
    QString ParamsI(int ix, const QString& pn, int pi, bool bold) const;
    QString ParamsI(int ix, const QString& pn, double pi, bool bold, const QString& fmt) const;

    // A unit after the value: I(1) + u.
    QString Unt(const QString& u) const;
    // "TAK" in bold color_yes, "NIE" in color_no; or sY and sN.
    QString YN(bool b) const;
    QString YN(bool b, const QString& sN, const QString& sY) const;
    // Entry id of the showing control's icon list.
    QString Img(int id) const;
    // A small blue comment after three hard blanks.
    QString M_comment(const QString& t) const;
    // The name at index; empty outside the list.
    QString CaseName(int index, const QStringList& names) const;

    // Rows of an info grid (two columns). idx is the row written; each call
    // moves it to the next row. The grid grows to hold the row.
    // Column 0 nazwa, column 1 parametr and a blank.
    void DBF_VG(THtmlGrid* g, const QString& nazwa, const QString& parametr, int& idx) const;
    // Both cells merged, text nazwa, row colour $CEE0DF.
    void DBF_VG_title(THtmlGrid* g, const QString& nazwa, int& idx) const;
    // An empty row 4 pixels high.
    void DBF_VG_separator(THtmlGrid* g, int& idx) const;

private:
    QString value(const QString& pn, int indent, quint32 color, const QString& v, bool bold) const;
};
