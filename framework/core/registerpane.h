#pragma once
// TRegisterPane: the template of a docked pane (windows named "*_D"): a grid
// over slot 1 of DSA with the rows of one master record and an edit row, no
// header, upper tabs, card or selection panel. A registered window of TLN_WF;
// a register docks it with TLN_WF::DWDock and sends it command 10 with the
// master id.
//
// How a pane uses it
// ------------------
// In the pane's constructor set:
//   SelectLines      the SELECT with its condition on the master column bound
//                    to MasterParam ("where W.idf = :idl")
//   MasterParam      the parameter's name ("idl" unless the pane says otherwise)
//   Table            the data object's table (Tabela), DIDField the master
//                    column the editor fills with detail_id
//   EditorHeader1/2  the generated editor's headings
//   EditRight        the right number of editing (0: none needed)
//   DefaultOrder     "nazwa DESC" unless the pane says otherwise
//   DeleteField      the column the delete question names ("nazwa")
//   ReadOnly         no edit row, editor or double-click action
// Override DeclareColumns (columns), RunEditor (a bound dialog; default
// GoEditor with detail_id), ds1_calcfields, ds1_scroll (the current row
// changed, also after a query) and AddFilters (lines and bindings added after
// the master line, once per load).
// CommandGetSet(10, id): detail_id := id, GetData_1 with scrolling; every
// command answers 0. A title click sorts the list locally, staying on the
// row; columns cannot be moved. FormClose saves "order" (a pane with more
// lists extends it).
#include "framework/core/dsarray.h"
#include "framework/core/registerquery.h"
#include "framework/core/varlendataobject.h"
#include "framework/dataui/formbase.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QHBoxLayout;
class QModelIndex;
class TVXDBGrid;
class TXiButton;
struct TWindowsArrayRecord;
namespace tdb { class DataSet; }

class TRegisterPane : public TFormBase, public ILN_WF_Form_Interface {
    Q_OBJECT
public:
    explicit TRegisterPane(QWidget* parent);
    ~TRegisterPane() override;

    // --- What a pane fills in ---------------------------------------------------------
    QStringList SelectLines;
    QString MasterParam = QStringLiteral("idl");
    QString Table;
    QString DIDField;
    QString EditorHeader1;
    QString EditorHeader2;
    int EditRight = 0;
    QString DefaultOrder = QStringLiteral("nazwa DESC");
    QString DeleteField = QStringLiteral("nazwa");   // the column the delete question names
    bool ReadOnly = false;
    // After an edit the grid's row stays on its line of the window.
    bool FreezeRowOnEdit = false;

    virtual void DeclareColumns(TVarlenDataObject& d);
    // The id the editor wrote, 0 when cancelled, kRegisterRowNotRead when the
    // row could not be read (the pane re-queries).
    virtual int RunEditor(int mode, int id);
    virtual void ds1_calcfields(tdb::DataSet& ds, int row);
    virtual void AddFilters(TRegisterQuery& q);

    // --- Fields ---------------------------------------------------------------------------
    bool first = false;
    TDSARRAY* DSA = nullptr;
    TVarlenDataObject* WDO = nullptr;
    QString click_field;
    QString inikey;
    int detail_id = 0;
    bool noedit = false;
    bool noadd = false;
    bool nodelete = false;

    // --- Methods ----------------------------------------------------------------------------
    void BuildForm() override;
    int CommandGetSet(int n1, int n2) override;
    void GetData_1(bool no_scroll);
    virtual void ds1_scroll(tdb::DataSet* ds);
    virtual void FormClose();
    void XiButton_AddClick(QObject* sender);   // the sender's "Tag": 0 add, 1 edit, 2 clone
    void XiButton_deleteClick();
    void XDBGrid1CellClick(const QModelIndex& index);
    virtual void XDBGrid1DblClick();

    // --- Controls -----------------------------------------------------------------------------
    QWidget* Panel_edit;
    QHBoxLayout* EditLayout;
    TXiButton* XiButton_Add;
    TXiButton* XiButton_edit;
    TXiButton* XiButton_Clone;
    TXiButton* XiButton_delete;
    TVXDBGrid* XDBGrid1;

protected:
    // Title clicks of grid sort slot nr locally, staying on its row; its
    // columns cannot be moved.
    void SortLocallyOnTitleClick(int nr, TVXDBGrid* grid);
    // Closing as a window or as a docked page (closed while hidden) saves once.
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    TWindowsArrayRecord* slotRecord() const;
    void closeOnce();

    std::unique_ptr<TVarlenDataObject> ownDO_;
    bool closedOnce_ = false;
};
