#pragma once
// Look and layout helpers of the root object (LorkanPlus->VCL): memos, page
// controls, glow buttons, the planner calendar, side panels and drop-down
// panels, and filter bars and grid layouts kept in the local INI file
// (CFG->A.AppLIniFile).
//
// The INI helpers write into the one object on that file and leave the flush
// to the caller (a window flushes once at close), so a later flush of the
// same object keeps what they wrote.
#include <QList>
#include <QString>

class QPlainTextEdit;
class QTabWidget;
class QWidget;
class TMultiFiltr;
class TPlannerCalendar;
class TVXDBGrid;
class TXiButton;

class TLN_VCL {
public:
    // The memo gets the framework styler (unless styler is false), the memo
    // menu of the data module, link awareness and the cursor at the start.
    // Without the data module there is no styler and no menu.
    void ADVMemoSet(QPlainTextEdit* aMemo, bool styler = true);
    // The styler and link awareness only; the memo keeps its own menu.
    void ADVMemoSetOnlyStyle(QPlainTextEdit* aMemo);

    // Page-control looks, by style sheet on pc and its tab bar:
    // every style: tabs on top, tab text margins 6 and 6, tabs overlapping by 3;
    // 1, 2: tab backgrounds of the data module's pictures (only with the data module);
    // 3, 4: grey gradients, black borders, margins 20/25 (3) or 5/10 (4), no
    //       overlap, the active tab in navy 9 points, every page in a gradient.
    void ADVTab(QTabWidget* pc, int styl);
    // pc's height := heights[active page]; nothing when there is no such entry.
    void ADVTabHeights(QTabWidget* pc, const QList<int>& heights);
    // Activates page nr when it exists and its tab is visible, else the first
    // page with a visible tab; an index below 0 or at or past the page count
    // activates page 0.
    void ADVTabPI(QTabWidget* pc, int nr);

    // Black border, hot colours $0080FF to $80FFFF in a vertical gradient; the
    // glyph left of the caption for styl 0, above it for styl 1.
    void ADVGBStyl(TXiButton* b, int styl);
    void ADVGBStylArray(const QList<TXiButton*>& buttons, int styl);

    // Polish names, hints and today's text "dzisiaj  ddd/mm, yyyy".
    void ADCalendarSet(TPlannerCalendar* pc, bool showToday);

    // A button that opens and closes the side panel acontrol:
    // 0 set-up, 1 toggle, 2 open unless the button's "Tag" is 10 (it becomes 10), 3 "Tag" := 0.
    void LeftPanelButtonSet(int command, TXiButton* aButton, QWidget* acontrol);
    // A panel shown as a drop-down under a button: 0 shows it under the
    // button on the button's window, or hides it; 1 hides it unless the mouse
    // is over the panel or the button.
    void PanelQuaziWindow(int command, QWidget* aPanel, QWidget* aButton);

    // Section inikey: AParams + "_id" (the filter's id) and AParams + "_n" (its text).
    // Loading sets them through set_filtr, so absent keys leave the bar as it was.
    void MultiFiltrLoad(TMultiFiltr* mf, const QString& inikey, const QString& AParams);
    void MultiFiltrSave(TMultiFiltr* mf, const QString& inikey, const QString& AParams);

    // Binds the grid's layout to section wid + "_" + the grid's object name:
    // one key per column's field name, "width,position,visible". Loads it now
    // unless not_load; names the grid does not have are skipped.
    void XdbgridLayout(TVXDBGrid* DB, const QString& wid, bool not_load);
    // Writes the bound layout back (the section is rewritten); nothing for an unbound grid.
    void XdbgridLayoutSave(TVXDBGrid* DB);
    static QString XdbgridLayoutSection(const TVXDBGrid* DB);
};
