#pragma once
// Window registry of the root object (LorkanPlus->WF): up to 100 numbered
// application windows (slots 1..100; slot 0 is never used), opened modally
// with a first command, docked as tabs of a page control, reached by integer
// command pairs through ILN_WF_Form_Interface; their positions in the local
// INI file. Beside that, small shared services of the framework's windows:
// the export field list, the ids collected from a data set, the parameter
// block of the library's simple record editor, the look of status bars and
// vertical cards, and window captions.
//
// Slot numbers outside 1..100 are refused everywhere: registering shows the
// occupied-slot message, opening the unregistered-window message, sending
// returns -1, the other operations do nothing.
#include "framework/dataui/formbase.h"
#include "framework/dataui/officestatusbar.h"
#include "lrv_api/dll_records.h"
#include "platform/richtext/richtext.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QTabWidget;
class QWidget;
class THtmlGrid;
class TXiButton;
namespace tdb { class DataSet; }
namespace report { class DataSource; }

// One registered window.
struct TWindowsArrayRecord {
    bool use = false;                    // slot registered
    QPointer<TFormBase> aF;              // form of WShow or DWDock; modal forms are not kept
    TFormClass aFormClass;
    QString Caption;
    QString CaptionEX;                   // shown in the header instead of Caption when not empty
    int window_ini_id = 0;               // INI section, export and filter key
    int MResult = 0;                     // set by the form through WModalEnd
    bool FRefresh = false;               // reserved
    bool FRelogin = false;               // reserved
    QString TabCaption;                  // reserved
    int TabIndex = 0;                    // tab of the docked form
    bool is_docked = false;
    bool Mode_Select = false;            // opened in selection mode
    QString Mode_Select_caption;         // question of the selection panel
    int ex_id_find = 0;                  // record to position on at opening (0 = none)
    QString ex_id_find_caption;          // its name, for the "not found" message
    int sqlID = 0;                       // reserved
    int default_height = 0;
    int default_width = 0;
    int ID1 = 0;                         // reserved
    int ID2 = 0;                         // reserved
    int ID_Out = 0;                      // id chosen in selection mode
    QString OutText;                     // text passed to or returned by the form
    bool window_position_disable = false;
    int licznik_instancji = 0;           // modal instances open now
    uint8_t limit_instancji = 0;         // carried, not used: one instance per chain
};

// One column of the export field list.
struct TDS_Export_set_field {
    QString field;
    QString flabel;
    uint8_t mode = 0;   // 0 text, 1 integer, 2 float
    QString bool_f;     // reserved
    QString bool_true;  // reserved
};

// The export field list read by the export dialog.
struct TDS_Export_set {
    static constexpr int kFields = 21;   // entries 0..20
    tdb::DataSet* DS = nullptr;
    // Rows of a source that is no data set; when set, read instead of DS.
    report::DataSource* Source = nullptr;
    QString w_name;   // dialog caption
    int w_nr = 0;     // window key of the caller
    int c_fields = 0; // entries used
    TDS_Export_set_field f[kFields];
};

// Ids collected by GetIdToIDList.
struct TIDList {
    bool use = false;
    QList<int> t_id;
    int count = 0;
};

// One field of the library's simple record editor.
struct TSimpleSQLEdit_r {
    QString aName;
    QString aField;
    int64_t Mode = 0;   // 0 text, 1 yes/no, 2 date and time, 3 date
    QString B_Yes;
    QString b_No;
    int fLength = 0;    // text length
    bool dt_d = false;      // a new row starts the date empty
    bool not_null = false;  // the date is required
};

// Parameter block of the library's simple record editor; ME 1..4 are used.
struct TSimpleSQLEdit {
    static constexpr int kFields = 4;
    TSimpleSQLEdit_r ME[kFields + 1];
    QString table;
    int64_t Master_id = 0;
    QString Master_Id_Field;
    int64_t Mode = 0;
    QString MemoName;
    QString MemoField;
    QString aCaption;
};

// The editor's parameter record with the texts its slots point to.
struct TSimpleSQLEditCall {
    TDLL_ParamsEx p;
    QList<QByteArray> texts;
};

// A time-range block kept for the framework's windows; the registry neither
// reads nor writes it.
struct TDTSFlag {
    bool time_active = false;
    double Time_start = 0;
    double time_stop = 0;
    QString TimeAsStr;
    int SPF1 = 0;
    int SPF2 = 0;
};

class TLN_WF {
public:
    static constexpr int kSlots = 100;

    TLN_WF();
    ~TLN_WF();
    TLN_WF(const TLN_WF&) = delete;
    TLN_WF& operator=(const TLN_WF&) = delete;

    TWindowsArrayRecord L[kSlots + 1];
    // Key-less position saving and loading does nothing for any window.
    bool global_window_position_disable = false;
    TDS_Export_set DSE;
    bool hide_flag = false;    // reserved
    bool close_flag = false;   // reserved
    TIDList ID_LIST;
    TSimpleSQLEdit SSQLE;
    TDTSFlag DTSet;
    // While set, FMES_Send_Get_PControl delivers nothing.
    bool lock_message = false;

    static bool validSlot(int nr) { return nr >= 1 && nr <= kSlots; }

    // --- Registration ---------------------------------------------------------
    // Refuses an occupied slot, then a key any slot already holds (so key 0
    // never registers), each with a stop message; otherwise fills the slot.
    void SimpleRegister(int nr, int w_id, const TFormClass& FC, const QString& aCaption, int d_width, int d_height);
    // Clears use and the key of every slot; the rest, the form class too, stays.
    void UnregisterAll();
    // The same for slot nr alone.
    void Unregister(int nr);

    // --- Opening ----------------------------------------------------------------
    // Creates the slot's form with the active window as parent, Tag := nr,
    // BuildForm, CommandGetSet(n1, n2) when n1 != 0, the slot's caption, then
    // a modal show; the form is freed afterwards. True only when the form
    // ended through WModalEnd with a value above 0. A second instance in one
    // nested chain is refused with a note. An exception of BuildForm or
    // CommandGetSet reaches the caller after the form is freed, the instance
    // counter unchanged.
    bool WShowModal(int nr, int command_n1, int command_n2);
    // Selection mode with find id and question for slot nr, and back to none.
    void Mode_Select_set(int nr, int find_id, const QString& questions);
    void Mode_Select_res(int nr);
    // WShowModal in selection mode with find id and question; afterwards the
    // selection state and the find id are cleared. The slot's ID_Out, which
    // the form writes.
    int WShowModalWithSelect(int nr, int find_id, const QString& questions, int command_n1, int command_n2);
    // The form's result into MResult of the slot given by its Tag.
    void WModalEnd(QWidget* aF, int mr);
    // Non-modal show of the slot's form, created once and kept in aF until
    // WDestroy; it has no parent window, so closing the window it was opened
    // from leaves it alive.
    void WShow(int nr);
    void WHide(int nr);
    void WDestroy(int nr);

    // --- Docking ----------------------------------------------------------------
    // Creates the slot's form and docks it into a new tab of pc (caption
    // TabCaption, else the slot's), the tab's picture entry ico of images when
    // given. Any failure resets the slot silently; its reason goes to the
    // debug output.
    void DWDock(int nr, int ico, QTabWidget* pc, const QString& TabCaption, const richtext::IconList* images = nullptr);
    // Closes and frees a docked form; its tab goes with it.
    void DWUnDock(int nr);
    // The key of the first registered, docked slot whose tab is actID; 0 when none.
    int FindDockIniID(int actID) const;

    // --- Messages ---------------------------------------------------------------
    // -1 when the form does not implement the interface, else its answer.
    int FMES_Send_Get(QWidget* aForm, int aV1, int aV2);
    // -1 when slot nr holds no docked or non-modal form.
    int FMES_Send_Get_nr(int nr, int aV1, int aV2);
    // 0 at once while lock_message is set; else sent to the form on the
    // active page (-1 when there is none).
    int FMES_Send_Get_PControl(QTabWidget* aPC, int aV1, int aV2);

    // --- Window positions (local INI file) --------------------------------------
    // Section ex_inikey, or when empty the key of the slot given by the
    // form's Tag (nothing when that slot or every window has positions
    // disabled). "FormSize" = left,top,right,bottom of the normal-state
    // rectangle (right = left + width), "FormState" 0 normal, 1 minimised,
    // 2 maximised. The file is written at once; a failure goes to the debug
    // output.
    void WindowPositionSave(QWidget* aF, const QString& ex_inikey);
    // The same section: the rectangle when "FormSize" holds four whole
    // numbers of a non-empty rectangle (else the window keeps its bounds), maximised for "FormState"
    // 2, else normal. On Wayland only size and state apply.
    void WindowPositionLoad(QWidget* aF, const QString& ex_inikey);
    // The slot's default size where given, centred, normal state.
    void WindowPositionRestore(QWidget* aF);

    // --- Selection list -----------------------------------------------------------
    // Ids ("ID") of every row whose integer column L_field is non-zero, or of
    // every row when no_test; any error empties the list. The cursor ends on
    // the last row.
    void GetIdToIDList(tdb::DataSet& DS, const QString& L_field, bool no_test);

    // --- Window dressing ------------------------------------------------------------
    // Window caption := Caption of slot nr; the header shows CaptionEX when
    // not empty, else Caption.
    void WC_SetCaptions(int nr, QWidget* aF, QLabel* aHeader);
    // The panel shows exactly in selection mode, the label the question.
    void WC_SetSelectPanel(int nr, QWidget* aPanel, QLabel* aLabel);
    // Toggles pc; the button shows picture idx_v while pc is visible, idx_nv while hidden.
    void WC_MenuButton(TXiButton* b, QWidget* pc, int idx_v, int idx_nv);
    // The look of a vertical field/value card.
    void WC_VGrid(THtmlGrid* sg, const QString& aTitle);
    // 1 print preview, 2 the whole card to the clipboard, 3 the value of the
    // current row to the clipboard.
    void WC_VGridMenu(THtmlGrid* sg, int command);
    // Two HTML panels: the logged-in user and the profile.
    void WC_StatusBarCreate(TOfficeStatusBar* sb);
    // One more panel; fixed width when pwidth > 0. Its index.
    int WC_StatusBarAdd(TOfficeStatusBar* sb, TStatusPanelStyle styl, bool dark, int pwidth);

    // --- Export list ----------------------------------------------------------------
    // Entry idx of DSE.f, then idx + 1; an idx outside 0..20 writes nothing
    // and stays.
    void DSE_SetString(int& idx, const QString& aField, const QString& aLabel);
    void DSE_SetInteger(int& idx, const QString& aField, const QString& aLabel);
    void DSE_SetFloat(int& idx, const QString& aField, const QString& aLabel);
    // The export dialog over DSE, parented to the active window, modal.
    void DS_Exporter();

    // --- Library record editor ------------------------------------------------------
    void SSQLEdit_reset();
    // Entries nr 1..4 of SSQLE.ME; other numbers write nothing.
    void SSQLEdit_Add_Str(int nr, const QString& aField, const QString& aName, int fLenght);
    void SSQLEdit_Add_Bool(int nr, const QString& aField, const QString& aName, const QString& t_yes,
                           const QString& t_no);
    // Mode 2 with time, else 3; not_null and dt_mode kept as not_null and dt_d.
    void SSQLEdit_Add_DT(int nr, bool useTime, const QString& aField, const QString& aName, bool not_null,
                         bool dt_mode);
    void SSQLEdit_Add_Memo(const QString& aField, const QString& aName);
    // The editor's record: i0 idd, i1 mode, i2 master_id; s1 table, s2 the
    // master column (empty for mode 1), s3/s4 memo name and field, s5
    // caption; per entry k of ME: s[10k..10k+3] name, field, yes and no texts,
    // i[10k] mode, i[10k+1] length, b[10k] the required mark (not_null),
    // b[10k+1] a new row starts the date empty (dt_d).
    TSimpleSQLEditCall SSQLEditParams(int mode, int idd, int master_id, const QString& aTable,
                                      const QString& aCaption, const QString& MasterIdField) const;
    // The library's record editor on that record; the id of the row written,
    // 0 when cancelled.
    int SSQLEdit(int mode, int idd, int master_id, const QString& aTable, const QString& aCaption,
                 const QString& MasterIdField);

private:
    void setExportField(int& idx, const QString& aField, const QString& aLabel, uint8_t mode);
    TSimpleSQLEdit_r* editorField(int nr, const QString& aField, const QString& aName, int64_t mode);
    TWindowsArrayRecord* slotOf(const QWidget* aF);
    QString positionSection(QWidget* aF, const QString& ex_inikey);
    std::unique_ptr<TFormBase> createForm(TWindowsArrayRecord& slot, int nr, QWidget* parent);
};
