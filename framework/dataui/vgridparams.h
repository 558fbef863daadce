#pragma once
// TVGridParams: a grid laid out as a form of named parameters. Each value
// cell has its own editor and limits (integer spin, decimal spin with its
// decimals, drop-down list, check box, plain text); block headers, help and
// warning blocks, separators and one help row that opens and closes span
// their whole row. The editors build the rows with the GP_ operations and
// read the values back with GP_Value, GP_GetC and GP_CheckState.
//
// Operations take (column, row), unlike THtmlGrid's own (row, column). The
// per-cell settings exist for every cell of the grid, whatever its size;
// a list number outside 0..20 counts as no list.
//
// A number cell keeps the number it was given beside the text it shows:
// reading an untouched cell gives that number even when it lies outside the
// cell's limits or has more decimals than it shows; only an edit in the
// cell's own editor limits and rounds it.
#include "framework/dataui/htmlgrid.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <array>

class QPushButton;

// The editor settings of one cell.
struct TGP_Cell {
    int cbi = 0;              // entry chosen in a list cell
    int useCb = 0;            // list number of a list cell, 0 none
    int Spins = 0;            // 0 no spin, 1 integer spin, 2 decimal spin
    int SpinMin = 0;
    int SpinMax = 9999999;
    int SpinPrec = 0;         // decimals of a decimal spin
    int MaxEditLenghts = 0;   // longest text of the cell's editor, 0 no limit
};

struct TGP_Set {
    static constexpr int kLists = 21;
    // Lists 1 to 20 belong to the grid; 0 stands for no list.
    std::array<QStringList, kLists> cbList;

    // A cell's settings, made with the defaults on first use.
    TGP_Cell& cell(int c, int r);
    // A cell's settings; the defaults for a cell never set.
    TGP_Cell at(int c, int r) const;
    // List nr_l, or nothing for a number outside 1..20.
    const QStringList* list(int nr_l) const;
    // Every cell back to the defaults, lists emptied.
    void reset();

private:
    static quint64 key(int c, int r) { return (quint64(quint32(c)) << 32) | quint32(r); }
    QHash<quint64, TGP_Cell> cells_;
};

class TVGridParams : public THtmlGrid {
    Q_OBJECT
public:
    // The editor a cell gets when it is edited.
    enum class Editor { None, Text, List, Integer, Decimal };

    explicit TVGridParams(QWidget* parent = nullptr);

    TGP_Set GP_Set;
    int rowhelp = 0;         // row of the help text
    int rowhelpheight = 0;   // its height when open
    bool fhelp = false;      // the help row is open

    // A parameter name (mini-HTML), bold when b; read-only.
    void GP_CName(int c, int r, const QString& nazwa, bool b);
    void GP_AddSpin(int c, int r, int value, int max, int min);
    // A decimal cell, shown with its own prec decimals.
    void GP_AddFloat(int c, int r, double value, int max, int min, int prec);
    void GP_CBListToCell(int c, int r, int nr_l, int id_l);
    int GP_GetC(int c, int r) const;
    void GP_AddCheckBox(int c, int r, bool state, const QString& s);
    bool GP_CheckState(int c, int r) const;
    // An editable text cell: styl 0 light green, 1 light yellow, other colour unchanged.
    void GP_TxtEdit(int c, int r, int styl);
    void GP_BlokName(int r, const QString& nazwa, int mh = 1);
    void GP_BlokHelp(int r, int mh = 1);
    void GP_BlokWarning(int r, int mh = 1);
    void GP_Rozdzielacz(int r);
    void GP_SetHelpRow(int r, int rheight);
    void GP_ChangeHelpRow();
    void GP_SetHeight();
    void GP_ClearGrid();

    // The cell's value: the kept number of a number cell, else its text.
    QVariant GP_Value(int c, int r) const;
    // Plain text into a cell (shown escaped, bold when the cell is bold).
    void setText(int c, int r, const QString& text);

    // The editor query: read-only cells get none; the spin test comes last.
    Editor editorKind(int c, int r) const;
    // Cells that draw a drop-down or a spin glyph while not edited.
    bool hasList(int c, int r) const;
    bool hasSpin(int c, int r) const;
    // printf format of decimal edits, set by the last spin editor.
    QString FloatFormat() const { return floatFormat_; }

    // Colours of the cells.
    static QColor valueColor();      // editable value cell
    static QColor altTextColor();    // alternative text cell
    static QColor helpRowColor();
    static QColor helpBlockColor();
    static QColor warningColor();

private:
    friend class GridParamsDelegate;
    QTableWidgetItem* at(int c, int r);
    void setEditable(int c, int r, bool on);
    void writeNumber(int c, int r, const QVariant& number, const QString& text);
    void spanRow(int r, int heightRows);
    void removeHelpButton();

    QString floatFormat_ = QStringLiteral("%.2f");
    QPushButton* helpButton_ = nullptr;
};
