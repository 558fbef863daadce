#pragma once
// TRegisterForm: the one template of every register window (moulds, machines,
// companies, parts, ...): header, upper tabs (navigation and filters, edit,
// reports), the grid XDBGrid1 over slot 1 of DSA with its marker column M,
// the vertical card sgvg, the status bar, the selection panel and the lower
// tabs (index phrases, list tabs, docked panes) refreshed through the scroll
// debounce ibtimer1. All shared behaviour lives here; a register only fills
// in what is its own.
//
// How a register uses it
// ----------------------
// Derive and pass the variant to the constructor:
//   Variant::Registry  a registered window of TLN_WF (slot = Tag); find id,
//                      selection flag and chosen id live in the slot record.
//                      The registry calls BuildForm, then shows it modally.
//   Variant::Direct    created by the navigation object, which sets the public
//                      fields mode_select, mode_select_caption, ex_id_find,
//                      ex_id_find_caption, calls BuildForm, exec()s the form
//                      and reads id_out / name_out when Tag is 10.
// In the register's constructor (the controls already exist) set:
//   Table                       slot 1's table (markers, data object)
//   SelectLines, BaseClause     fixed SELECT lines and the clause that keeps
//                               ids above 0 ("where F.id >0")
//   CountLines                  optional: the FROM lines that count the same
//                               rows without SelectLines' joins (a join that
//                               matches one row by key), for a count of a
//                               list not fetched whole; conditions and values
//                               are the list's own
//   MarkCondition               e.g. "and F.M=1"
//   Index                       the index tab: dictionary, link table, owner
//                               column, caption, filter condition (:indeks1)
//   EditRight                   the right number of editing (0: none needed);
//                               or override EditRefused()
//   AddRight, DeleteRight       rights of adding (with cloning) and deleting
//                               when they differ from EditRight (-1: EditRight)
//   DeleteProcedure             stored procedure deleting one row (:p = id);
//                               empty: the row of Table is deleted by its id
//   DeleteQuestionField         the column the delete question names ("nazwa")
//   CompactLayout               navigation panel, grid and selection panel
//                               only: no tab bar, reports, card or lower panel
//   NoCard                      no vertical card (nor its button); the rest stays
//   NoLowerPanel                no lower tabs: the lower panel and its button
//                               are hidden; the card stays
//   ColumnResizeUpToProfile     column resizing on for profiles 1..n (0: the
//                               register decides)
//   DirectKey                   direct variant: the fixed window key (TRegisterKeys)
//   OrderMap                    direct variant: grid field -> SQL expression
//                               for the ORDER BY ("kategoria" -> "S.fraza")
//   DefaultOrder                "nazwa DESC" unless the register says otherwise
//   ibtimer1->setDelay(n)       debounce ticks; UseDebounce = false calls
//                               zakladki at once instead
//   UpperTabHeights             {101, 55, 73} unless the register says otherwise
//   PanelDownHeight             the lower panel's default height (235)
//   NoSaveInSelection           selection mode saves no settings at close
//   Barcode                     the bar-code search with SF1R (its condition,
//                               the columns searched, whether SF1R refuses
//                               adding, whether a missed find id offers it,
//                               whether the code names the row's id);
//                               BarcodeRow takes the register's own controls
//                               before it
//   AddMenu                     "Dodaj" pops it up to ask what to add first
//   FindList, FindSl            direct variant: the find box's columns and dictionary
//                               (the registry variant finds through its data object)
// and declare its filters once with the Add*Filter calls (below): each is
// placed, reset, disabled during SF1R and kept in the INI by the template
// (a date range: AddDateRangeFilter, its selector attached and kept by the register);
// its own buttons go to EditLayout / ReportsLayout
// (EditButtons for those that need the edit right), its lower tabs with
// AddIndexTab, AddListTab (page + loader), AddPaneTab (window number) and
// AddPhotoTab (photo columns and the images' hint).
// Override:
//   DeclareColumns(TVarlenDataObject&)   column declarations of slot 1
//   AddFilters(TRegisterQuery&)          one condition per active filter,
//                                        values bound, after the base clause;
//                                        the default adds the MARK and index
//                                        conditions (AddMarkAndIndexFilters),
//                                        an override calls that where its
//                                        order needs them, or leaves it out
//   ResetFilters()                       what "FD" resets besides MARK and the
//                                        declared filters: the register's own
//   RunEditor(mode, id)                  a bound dialog; default GoEditor;
//                                        kRowNotRead when the row to edit
//                                        or clone could not be read
//   DeleteCheck(id)                      links that forbid a delete
//   ds1_calcfields(ds, row)              calculated fields
//   CardFill()                           a card the register fills itself
//                                        (not its data object's); it opens
//                                        with CardBegin()
//   CloneClick()                         "Klonuj" of a register that copies its own way
//   RowDisplayText()                     name_out / OutText in selection mode
//   SF1RFiltersEnabled(on)               the register's own controls off during
//                                        SF1R (the declared filters are the template's)
//   AfterQuery(ds), RowDeleted(id, tra) a pass over the rows after a query;
//                                        the log line of a deleted row, in
//                                        the delete's transaction
// Actions check their right when they run. Errors of queries and locates
// inside a handler are shown once through the dialog service.
#include "framework/core/dsarray.h"
#include "framework/core/registerquery.h"
#include "framework/core/varlendataobject.h"
#include "framework/dataui/formbase.h"
#include "framework/dataui/frtool.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QSplitter;
class QStyleOptionViewItem;
class QTabWidget;
class QVBoxLayout;
class QTimer;
class TDTSelector;
class THTMLComboBox;
class THTMLabel;
class THtmlGrid;
class TImageList;
class TMultiFiltr;
class TPhotoSlot;
class TOfficeStatusBar;
class TVXDBGrid;
class TXiButton;
class Tibtimer;
struct TWindowsArrayRecord;
namespace tdb { class DataSet; class Transaction; }

// The index tab of a register: the dictionary phrases of the current row.
struct TRegisterIndex {
    bool use = false;
    int dictionary = 0;       // dictionary number (TLN_DICTIONARY)
    QString linkTable;        // e.g. "formy_l"
    QString ownerColumn;      // e.g. "IDF"
    QString caption;          // HTML caption of the check list (the program's own markup)
    // Condition of the index filter, parameter :indeks1 bound to the filter's id.
    // "+ 0" leaves the engine the owner's index alone for each row: with the
    // phrase's index too it reads every link of the phrase per row.
    QString condition;        // e.g. "and F.id  in ( select idf from formy_l L where L.ids + 0 = :indeks1 )"
};

// Fixed window keys of the direct-variant registers (their INI section,
// export window number and find-box key).
namespace TRegisterKeys {
constexpr int Firmy = 120;
constexpr int Historia = 140;
constexpr int Czesci = 150;
constexpr int Harmonogram = 160;
constexpr int Zasoby = 170;
constexpr int Dokumenty = 190;
constexpr int SlownikDcp = 333;
} // namespace TRegisterKeys

class TRegisterForm : public TFormBase, public ILN_WF_Form_Interface {
    Q_OBJECT
public:
    enum class Variant { Registry, Direct };

    TRegisterForm(QWidget* parent, Variant variant);
    ~TRegisterForm() override;

    Variant variant() const { return variant_; }

    // --- What a register fills in --------------------------------------------------
    QString Table;                      // slot 1's table: markers, data object, editor
    QStringList SelectLines;
    QStringList CountLines;
    QString BaseClause;
    QString MarkCondition;
    TRegisterIndex Index;
    int EditRight = 0;
    int AddRight = -1;
    int DeleteRight = -1;
    QString DeleteProcedure;
    QString DeleteQuestionField = QStringLiteral("nazwa");
    bool CompactLayout = false;
    bool NoCard = false;
    bool NoLowerPanel = false;
    int ColumnResizeUpToProfile = 0;
    int DirectKey = 0;
    QMap<QString, QString> OrderMap;   // keys compared case-blind
    QString DefaultOrder = QStringLiteral("nazwa DESC");
    bool UseDebounce = true;
    QList<int> UpperTabHeights{101, 55, 73};
    // The lower panel's height on the default size and without a saved one.
    int PanelDownHeight = 235;
    // A register in selection mode writes none of its settings at close.
    bool NoSaveInSelection = false;
    int LowerTabStyle = 3;
    // The lower tabs' captions in the order of a layout saved before they
    // were reordered: a saved "pc2" without "pc2v" = 1 is read as the index
    // of a caption in this list; the template then writes "pc2v" = 1.
    QStringList FormerLowerTabOrder;
    // The card's visibility without a saved one.
    bool CardVisibleByDefault = true;
    // Register title: the export caption, and the list printout's heading
    // unless PrintHeading is set; the window caption when both are empty.
    QString ListName;
    QString PrintHeading;
    // Direct variant: the find box's columns (field, caption) and its dictionary (0: none).
    QList<TVDOFindColumn> FindList;
    int FindSl = 0;
    // What follows "...przyciskiem <b>SF</b>" in the message of a find id the
    // list does not show (before the SF1R offer of Barcode.offerOnFindMiss).
    QString FindNotFoundEnd = QStringLiteral(" ");
    // "Szukaj" has columns: the data object's (registry variant) or FindList.
    bool HasFindColumns() const;

    virtual void DeclareColumns(TVarlenDataObject& d);
    virtual void AddFilters(TRegisterQuery& q);
    // The count of list (its conditions and values, before the order):
    // CountLines over list's lines after SelectLines; none without CountLines.
    // A register may count the same rows by another statement.
    virtual TRegisterQuery CountQuery(const TRegisterQuery& list);
    // The MARK box's condition and the index filter's, when they are on.
    void AddMarkAndIndexFilters(TRegisterQuery& q);
    virtual void ResetFilters();
    // True when the user may not add, edit, clone or delete; read at the
    // build and again when each of those actions runs. The default: the
    // user lacks the right of every one of them.
    virtual bool EditRefused() const;
    // The actions that have a right each; cloning is adding.
    enum class EditAction { Add, Edit, Delete };
    // True when the user may not run action a now: EditRefused, or the
    // action's own right (AddRight, EditRight, DeleteRight) is missing.
    bool ActionRefused(EditAction a) const;
    // The id the editor wrote, 0 when cancelled. mode 0 add, 1 edit, 2 clone.
    // kRowNotRead: the row could not be read (another user may have deleted
    // it); the register re-queries once and says nothing more.
    static constexpr int kRowNotRead = kRegisterRowNotRead;
    virtual int RunEditor(int mode, int id);
    // False refuses the delete (the register tells why).
    virtual bool DeleteCheck(int id);
    virtual void ds1_calcfields(tdb::DataSet& ds, int row);
    // The columns ds1_calcfields reads and writes, by their position k in
    // names: their indexes are looked up again only when the data set or its
    // field count changes; -1 for a column the data set lacks.
    class CalcColumns {
    public:
        CalcColumns(std::initializer_list<const char*> names);
        int operator[](int k) const { return cols_[size_t(k)]; }
        // One row of the data set the indexes were looked up for.
        struct Row {
            const CalcColumns& cols;
            tdb::DataSet& ds;
            int row;
            // Column k as an integer, 0 when it is missing.
            int number(int k) const;
            // Sets calculated column k; nothing when it is missing.
            void set(int k, const QVariant& value) const;
        };
        // Row row of ds, the indexes looked up again when needed.
        Row at(tdb::DataSet& ds, int row);

    private:
        std::vector<const char*> names_;
        std::vector<int> cols_;
        const tdb::DataSet* data_ = nullptr;
        int fields_ = -1;
    };
    virtual void CardFill();
    // The opening of a card the register fills itself: the card is emptied;
    // true when slot 1 has a current row to show.
    bool CardBegin();
    virtual QString RowDisplayText();
    // Lower tabs that need no query of their own, filled at every row change.
    virtual void FillImmediateTabs();
    // A link of the card (anchor name of a column); opens the linked register.
    virtual void sgvgAnchorClick(const QString& anchor);
    // The register's own steps at the end of BuildForm and at the start of
    // FormClose (saved filters and the like; inikey is set).
    virtual void AfterBuild();
    virtual void BeforeClose();
    // The register's step at the first activation, before the first query.
    virtual void BeforeFirstQuery();
    // Slot 1 has opened with the register's query, before scroll events
    // come back (a one-pass summary of the rows).
    virtual void AfterQuery(tdb::DataSet& ds);
    // AfterQuery may set it to the number of rows the statement lists,
    // counted by the register itself; the count label and the text boxes'
    // colours then use it instead of counting again (-1: not counted).
    qint64 QueryCount = -1;
    // Row id is being deleted in tra, before its commit (its log line,
    // which commits with the delete).
    virtual void RowDeleted(int id, tdb::Transaction& tra);
    // The columns of the list printout (at most 16 are printed) and the
    // export field list (LorkanPlus->WF->DSE entries and c_fields); the
    // defaults take them from the data object, a register without one
    // overrides them.
    virtual QList<TVDOPrintColumn> PrintColumns();
    // The list printout's two titles; the defaults: PrintHeading (or the
    // register title) and the present date and time.
    virtual void PrintTitles(QString& header, QString& header2);
    virtual void ExportColumns();
    // The export field list (field, caption): texts, then numbers.
    using ExportField = std::pair<const char*, const char*>;
    static void SetExportFields(std::initializer_list<ExportField> texts,
                                std::initializer_list<ExportField> numbers = {});
    // Report r's preview, under the handler guard; nothing for null.
    void PreviewReport(std::unique_ptr<report::Report> r);

    // Lower tabs, in the order they are declared; created by BuildForm.
    void AddIndexTab(const QString& caption);
    void AddListTab(QWidget* page, const QString& caption, std::function<void()> loader);
    // A docked pane: window slot nr of TLN_WF, given a tab only when that slot
    // has a form class.
    // beforeSend runs before each command 10 the tab's pane gets.
    void AddPaneTab(int nr, const QString& caption, int ico = -1, std::function<void()> beforeSend = {});
    // A photo tab: one slot per photo column of Table (one to four, e.g.
    // "foto1"), numbered 1..4, shown after the debounce.
    void AddPhotoTab(const QString& caption, const QStringList& columns, const QString& codeField);
    // One photo slot of the current row of slot 1 on parent (a tab of the
    // register's own), its hint the row's "nazwa [ <codeField> ] ": its
    // buttons are edit buttons, a write re-reads the row with the grid
    // frozen. FillPhotos fills every slot.
    TPhotoSlot* AddPhotoSlot(QWidget* parent, const QString& column, const QString& codeField);
    QList<TPhotoSlot*> PhotoSlots;
    void FillPhotos();
    void XiButton_fotoAddClick(QObject* sender);      // the sender's "Tag": slot 1..4
    void XiButton_fotoDeleteClick(QObject* sender);
    // --- The filter strip of the navigation tab -------------------------------------------
    // Each filter is declared once: its control is placed in the current row
    // of the strip (the first row holds the count label and the index filter;
    // FilterRow starts the next row, FilterRowBeforeBarcode places what follows
    // before the bar-code search), "FD" resets it to its default, SF1R
    // disables it, a change re-queries (FilterChanged), and with a key it is
    // kept in the window's INI section (read at the build, written at close;
    // neither in selection mode with NoSaveInSelection). Filter bars are
    // FilterWidth wide, text boxes TextFilterWidth; the other controls take
    // their size hint.
    static constexpr int FilterWidth = 230;
    static constexpr int TextFilterWidth = 150;
    void FilterRow();
    void FilterRowBeforeBarcode();
    // A check box; kept under key as a boolean.
    QCheckBox* AddCheckFilter(const char* name, const QString& caption, bool byDefault = false,
                              const QString& key = QString());
    // A filter bar whose caption button runs pick (true: a value was set);
    // its "X" clears it. Kept under key + "_id" and key + "_n".
    using FilterPick = std::function<bool(TMultiFiltr*)>;
    TMultiFiltr* AddPickFilter(const char* name, const QString& caption, FilterPick pick,
                               const QString& key = QString());
    // A filter bar picking a phrase of a dictionary.
    TMultiFiltr* AddDictionaryFilter(const char* name, const QString& caption, int dictionary,
                                     const QString& key = QString());
    // The "Forma" filter bar: its button picks a mould (PickMould).
    TMultiFiltr* AddMouldFilter(const char* name, const QString& key = QString());
    // A list of mini-HTML items, byDefault chosen; kept under key as the item's index.
    THTMLComboBox* AddComboFilter(const char* name, const QStringList& items, int byDefault = 0,
                                  const QString& key = QString());
    // A caption, a free-text box of at most maxLength characters and its "X"
    // that empties it; kept under key as its text.
    QLineEdit* AddTextFilter(const char* name, const char* xName, const QString& caption, int maxLength,
                             const QString& key = QString());
    // The date-range box of selector s ("HTMLComboBox_dt", its size hint);
    // "FD" sets the current month once s has it (TDTSelector::Attach, at the build).
    THTMLComboBox* AddDateRangeFilter(TDTSelector& s);
    // A control of the register's own placed in the strip and disabled during
    // SF1R; reset (when given) runs at "FD".
    void AddFilterControl(QWidget* control, std::function<void()> reset = {});
    // The "X" of a text filter (null for another box).
    TXiButton* TextFilterClear(const QLineEdit* box) const;
    // Picks a mould into mf; the default has no mould register and picks nothing.
    virtual bool PickMould(TMultiFiltr* mf);
    // A declared filter changed: re-queries, except while the build or "FD" runs.
    virtual void FilterChanged();

    // Free-text filter boxes, coloured by the row count after each query and
    // holding at most maxLength characters (the length of their column). A
    // query the database refuses puts them back to the texts of the rows shown.
    void RegisterTextFilter(QLineEdit* box, int maxLength);
    // A button of the register's own in the template's look (its images, the
    // property "Tag" set); the register places and connects it.
    TXiButton* NewButton(QWidget* parent, const char* name, const QString& caption, int tag = 0);
    // The look of slot 1's unselected data cells in XDBGrid1: paint gets the
    // cell's field in capitals, the data set and the row, before the grid
    // draws the cell.
    using CellPainter = std::function<void(const QString& field, tdb::DataSet& ds, int row, QStyleOptionViewItem& o)>;
    void SetCellPainter(CellPainter paint);
    // Buttons of the register that edit (enabled unless noedit; refused at run time too).
    QList<QWidget*> EditButtons;

    // The bar-code search and the single-record mode SF1R, opted in by
    // sf1rCondition (e.g. "and F.id=:fid", fid bound to the find id): the
    // code is looked for in slot 1 (eanColumn first when it is a valid
    // EAN-13, then textColumn), then in the whole table (findOrder, through
    // FindID, narrowed by findCondition, e.g. "and mode > 6"); a row outside
    // the filters enables "SF1R", which queries that row alone until "wyłącz".
    struct BarcodeSearch {
        QString sf1rCondition;
        QString eanColumn;
        QString textColumn;
        QStringList findOrder;
        QString findCondition{};
        // In SF1R adding and cloning are refused with a message; editing is not.
        bool refuseAddInSF1R = false;
        // A find id the list does not show: the message offers SF1R as well
        // and SF1R is enabled.
        bool offerOnFindMiss = false;
        // The code is the row's internal EAN-13: only a valid one is searched,
        // located by its id in slot 1; outside the list the row of that id
        // whose eanColumn holds the code (narrowed by findCondition) is offered
        // for SF1R. textColumn and findOrder are not used.
        bool codeIsId = false;
    } Barcode;
    virtual void XiButton_barcodeClick();
    void XiButton_SF2Click();
    void XiButton_SFoffClick();
    // The register's own filter controls off during SF1R and on again after
    // (MARK, the index filter, FD and the declared filters are the template's).
    virtual void SF1RFiltersEnabled(bool on);

    // --- Direct-variant public fields ---------------------------------------------------
    bool mode_select = false;
    QString mode_select_caption;
    int id_out = 0;
    QString name_out;
    int ex_id_find = 0;
    QString ex_id_find_caption;
    QString w_caption;
    // An editor saved a row or a row was deleted since the window opened.
    bool DataChange = false;

    // --- Fields -------------------------------------------------------------------------
    bool first = false;
    TDSARRAY* DSA = nullptr;
    TVarlenDataObject* WDO = nullptr;   // null for registers that build columns by hand
    QString click_field;
    QString inikey;
    int temp_id = 0;
    bool noedit = false;
    bool noadd = false;
    bool nodelete = false;
    bool noPrint = false;
    TFRXCC FRXC;                                 // the list printout's columns
    std::unique_ptr<report::Report> frxReport1;  // the column-list report
    bool is_closed = false;
    bool one_select_mode = false;
    // The first activation has run to its end (query, find id, timer).
    bool Activated() const { return activated_; }

    // --- The find id and selection state of either variant -----------------------------
    int FindId() const;
    // The find id and the text naming its record; SF is enabled with the
    // hint "Szukaj: " + caption (disabled for 0).
    void SetFindId(int id, const QString& caption);
    QString FindCaption() const;
    bool SelectMode() const;
    QString SelectCaption() const;
    // The window key as a number (slot's window_ini_id, or DirectKey).
    int WindowKey() const;

    // --- Methods ---------------------------------------------------------------------------
    void BuildForm() override;
    int CommandGetSet(int n1, int n2) override;
    void BuildForm_CS();
    void FormActivate();
    void FormClose();
    void FormDestroy();
    void GetData_1(bool no_scroll);
    void ds1_scroll(tdb::DataSet* ds);
    void zakladki();
    void zakladki2();
    // The index tab's phrases; a register whose index tab holds more lists
    // loads them here too.
    virtual void GetData_Indeks();
    virtual void Special_Find();
    void GoRefresh();
    void dsa_test(const QString& s);
    void SVGVSet();
    // The ORDER BY of the direct variant, rebuilt from "order1B"; "" for no sort.
    QString OrderByClause() const;

    void XiButton_AddClick(QObject* sender);   // the sender's "Tag": 0 add, 1 edit, 2 clone
    // "Dodaj" and the header "+": with AddMenu, the menu pops up when the
    // user may add now (its items come back to XiButton_AddClick with
    // XiButton_Add); without, XiButton_AddClick(XiButton_Add).
    virtual void AddClick();
    QMenu* AddMenu = nullptr;
    void XiButton_editClick();                 // "Edytuj"
    // "Klonuj": the default XiButton_AddClick(XiButton_Clone).
    virtual void CloneClick();
    void XiButton_deleteClick();
    void XiButton_printClick();
    void XiButton_exportClick();
    void XiButton_findClick();
    void XiButton_SFClick();
    void XiButton_FDClick();
    virtual void XiButton_MResetClick();
    void XiButton_N1MouseDown(QObject* sender);   // the sender's "Tag": 1 first .. 4 last
    void XiButton_refreshClick();
    void Button_GoRefreshClick();
    virtual void XiButton_yesClick();
    void XiButton_noClick();
    void XiButton_vgClick();
    void XiButton_m1Click();
    void XiButton_tabClick();
    virtual void XiButton_wdefaultClick();
    void XiButton_closeClick();
    void XiButton_XdbCollapseClick();
    void AdvPageControl1Change();
    void AdvPageControl2Change();
    void XDBGrid1CellClick(const QModelIndex& index);
    virtual void XDBGrid1DblClick();
    bool XDBGrid1ColumnMoving(int from, int to);
    void XDBGrid1OrderChanged();
    void XiButton_indexsetClick();
    void XiButton8Click();
    void XiButton_indexslownikClick();
    void MultiFiltr2B1Click();
    void Pokarzukryj1Click();
    void SGVG_itemsClick(int tag);
    void Timer1Timer();
    void ibtimer1AfterScroll();

    // --- Controls (design names) --------------------------------------------------------------
    QLabel* Panel_header;
    TXiButton* XiButton_m1;
    TXiButton* XiButton_tab;
    TXiButton* XiButton_close;
    TXiButton* XiButton_wdefault;
    TXiButton* XiButton_ADDM;
    TXiButton* XiButton2;
    QTabWidget* AdvPageControl1;
    QWidget* AdvTabSheet_nav;
    QWidget* AdvTabSheet_edit;
    QWidget* AdvTabSheet_reports;
    QHBoxLayout* FiltersLayout;
    QHBoxLayout* EditLayout;
    QHBoxLayout* ReportsLayout;
    THTMLabel* HTMLabel_count;
    TMultiFiltr* MultiFiltr2;
    QCheckBox* CheckBox_Mark;
    TXiButton* XiButton_N1;
    TXiButton* XiButton_N2;
    TXiButton* XiButton_N3;
    TXiButton* XiButton_N4;
    TXiButton* XiButton_refresh;
    TXiButton* XiButton_MReset;
    TXiButton* XiButton_find;
    TXiButton* XiButton_SF;
    TXiButton* XiButton_FD;
    TXiButton* XiButton_XdbCollapse;
    QHBoxLayout* BarcodeRow;       // second row: the register's controls before the bar-code search
    TXiButton* XiButton_barcode;
    TXiButton* XiButton_SF2;       // "SF1R"
    QWidget* Panel_SF;
    QLabel* Label_SF;
    TXiButton* XiButton_SFoff;     // "wyłącz"
    QPushButton* Button_GoRefresh;
    TXiButton* XiButton_Add;
    TXiButton* XiButton_edit;
    TXiButton* XiButton_Clone;
    TXiButton* XiButton_delete;
    TXiButton* XiButton_print;
    TXiButton* XiButton_export;
    TOfficeStatusBar* sb1;
    QWidget* Panel_YesNo;
    QLabel* Label_mode_select;
    TXiButton* XiButton_yes;
    TXiButton* XiButton_no;
    QWidget* Panel_down;
    QTabWidget* AdvPageControl2;
    QSplitter* AdvSplitter_PanelDown;
    QSplitter* AdvSplitter_SGVG;
    QWidget* Panel_grid;
    TVXDBGrid* XDBGrid1;
    TXiButton* XiButton_vg;
    THtmlGrid* sgvg;
    QMenu* AdvPopupMenu_sgvg;
    QWidget* AdvTabSheet_indeks;
    TVXDBGrid* XDBGrid_indeks;
    TXiButton* XiButton_indexset;
    TXiButton* XiButton8;
    TXiButton* XiButton_indexslownik;
    QTimer* Timer1;
    Tibtimer* ibtimer1;
    TImageList* ImageList1;

protected:
    // After a window of the register wrote row id: re-query and make it current
    // (edit: the grid keeps its place).
    void relocateAfterEdit(int id, bool edit);
    // After a dialog wrote row id of the lower list in slot (shown by grid):
    // reload re-reads the list with the grid kept in place, then id is made
    // current, or the user is told the list's filters hide it.
    void relocateListAfterEdit(int slot, TVXDBGrid* grid, const std::function<void()>& reload, int id);
    void showEvent(QShowEvent* e) override;
    // Elides the SF1R label to the room it has.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every way of closing (close(), Escape, accept, reject) runs FormClose once.
    void done(int r) override;

private:
    struct LowerTab;
    struct StripFilter;
    void FormCreate();
    // Places a control of the strip in the current row.
    void placeFilter(QWidget* w);
    StripFilter& declareFilter(QWidget* control);
    void resetFilterStrip();
    void enableFilterStrip(bool on);
    void loadFilters();
    void saveFilters();
    void createControls();
    void buildCommon();
    tdb::DataSet* ds1() const;
    // A loader of the refresh under the handler guard; once a refresh has
    // told a lost connection, later loaders are not called while it lasts.
    bool refreshGuard(const std::function<void()>& f);
    bool lostAlreadyTold() const;
    TWindowsArrayRecord* slotRecord() const;
    // 1 found, 0 not found, -1 an error (already shown).
    int locateSlot1(int id);
    // The bar-code search of Barcode.codeIsId.
    void barcodeById(const QString& code);
    // The row shown again after a photo write, with the grid frozen.
    void rereadAfterPhoto(int id);
    // The edited row could not be read: re-query, on its neighbour.
    void dropVanishedRow();
    void applyRights();
    // The user lacks the right that action a needs (none needed: false).
    bool lacksRight(EditAction a) const;
    void buildLowerTabs();
    void undockPanes();
    void setPanelDownHeight(int h);
    void finishSelection(bool ok);
    QString orderExpression(const QString& field) const;

    Variant variant_;
    std::unique_ptr<TVarlenDataObject> ownDO_;
    QList<LowerTab*> lowerTabs_;
    QList<StripFilter*> filters_;
    QVBoxLayout* navLayout_ = nullptr;
    QHBoxLayout* filterRow_ = nullptr;   // the row being filled (FiltersLayout first)
    int filterRows_ = 0;                 // rows added after FiltersLayout
    int barcodeAt_ = -1;                 // filling BarcodeRow: the next control's index
    QList<QLineEdit*> textFilters_;
    QStringList shownFilterTexts_;   // the boxes' texts of the query shown
    TRegisterQuery lastQuery_;   // the last statement that opened
    TRegisterQuery lastCount_;   // its count over CountLines (no lines: none)
    int cardWidth_ = 276;
    int pdh_ = 235;
    bool querying_ = false;
    bool lostTold_ = false;   // this refresh has told a lost connection
    bool closedOnce_ = false;
    bool activated_ = false;
};
