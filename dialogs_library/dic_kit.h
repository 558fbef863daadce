#pragma once
// Pieces the dictionary forms share: their grids, filter boxes, the arrow
// button that stretches a form to the screen's height, and the outcome of a
// write shown to the user.
#include <QRect>

#include <initializer_list>

class QHBoxLayout;
class QLineEdit;
class QWidget;
class TVXDBGrid;
class TXiButton;
struct TDicListSql;
struct TDicWrite;
struct TDLL_PickResult;
namespace tdb { class DataSet; }

// A grid of a dictionary form: styled 1, or 3 when its phrase caption is
// empty (drawHeader as SetStyl takes it); the selected row white on blue.
TVXDBGrid* dic_Grid(QWidget* parent, const char* name);
void dic_StyleGrid(TVXDBGrid* grid, bool emptyCaption, bool drawHeader);

// A filter box coloured by the rows its list holds: white when empty, light
// green ($A4FFA4) with rows, light red ($A4A4FF) without.
void dic_ColourFilter(QLineEdit* box, int rows);
// The bar of the two boxes, "Edit_kod" (as wide as the code column) and "Edit_fraza".
QWidget* dic_FilterBar(QWidget* parent, QLineEdit*& kod, QLineEdit*& fraza, int kodWidth);

// Opens a list statement with controls disabled; a failed read is shown and
// leaves the list empty.
void dic_OpenList(tdb::DataSet& ds, const TDicListSql& s);

// The result of a pick before the form runs: id 0 and empty texts.
void dic_ClearResult(TDLL_PickResult* r);

// The button with the arrow glyph.
TXiButton* dic_ArrowButton(QWidget* parent);
// The bottom row of a picker: `leading` on the left, the buttons at their
// own fixed size on the right.
QHBoxLayout* dic_ButtonRow(std::initializer_list<QWidget*> leading, std::initializer_list<TXiButton*> buttons);
// A form's frame stretched to the height of the screen less the task bar and
// 10 pixels, with its top at 1 of the screen; left and width unchanged.
QRect dic_StretchedFrame(const QRect& frame, const QRect& screen, int taskBar);
// Applies it: the height always, the place where the platform lets a window be placed.
void dic_Stretch(QWidget* form);
// The same with the frame's height the screen's less `less` pixels.
void dic_StretchLess(QWidget* form, int less);

// Shows the stop message of a failed write (nothing when it succeeded);
// true when it succeeded.
bool dic_ReportSave(const TDicWrite& w);
bool dic_ReportDelete(const TDicWrite& w);
