#pragma once
// TTD_FO: the navigation object, the one place through which the main window
// and the registers open each other's windows. It registers the application
// windows with the window registry and opens windows in three ways:
//   R  a registered window, modal (ShowRegistered);
//   S  a registered window in selection mode, giving the chosen id
//      (SelectRegistered);
//   D  a form created here by class name, preset through ITD_FO_Form,
//      shown modally and freed (OpenDirect).
// It holds the results pickers leave behind (RV, NI, DataChange).
//
// Form classes come from the application modules: each module fills the
// factory table at start through its own registration function, so this
// object depends on framework classes only and modules depend on the shell,
// never the reverse. A window whose class no module registered is not
// registered and does not open.
//
// No exception leaves a method: what a form throws while it is created,
// preset, built or shown is reported once, the form is freed and the call
// returns as cancelled. An opening the main window offers under a right
// checks that right itself (TLN_Usr::TU: login first when nobody is, a
// refusal is shown and nothing opens); the windows check the rest.
#include "framework/dataui/formbase.h"

#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>

class TMultiEdit;
class TMultiFiltr;

// Result of the pickers.
struct TRValue {
    int rID = 0;
    QString rName1;
    QString rName2;
    QString rName3;
    double c_ile = 0;    // quantity chosen in the parts picker
    double c_cena = 0;   // price chosen in the parts picker
};

// The standard part chosen in the standard-parts register.
struct TNormalia_Import {
    QString nazwa;
    QString symbol;
    QString nr_zam;
    QString nr_ref;
    QString opis;
    QString firma;
    int foto = 0;
    int firma_id = 0;
};

// What a method gives a form it creates directly, before BuildForm.
struct TFoPreset {
    int mode = 0;                   // editors: 0 add, 1 edit, 2 clone; other forms: their own mode
    QList<int> ids;                 // the method's ids in its argument order (e.g. idd)
    double date = 0;                // a day count the method passes; 0 none
    int ex_id_find = 0;             // registers: the row to position on, 0 none
    bool mode_select = false;       // registers: selection mode
    QString mode_select_caption;    // its question

    int id(int k) const { return ids.value(k); }
};

// What such a form hands back after its modal show. A confirmed form has
// set its Tag to 10.
struct TFoResult {
    int id_out = 0;       // registers: the chosen row; editors: the saved row (0 when cancelled)
    QString name_out;     // registers: the chosen row's name
    double ile_out = 0;   // parts register: quantity
    double cena_out = 0;  // parts register: price
    bool DataChange = false;   // the window changed data
};

// The preset interface of directly created forms. Like the window
// interface it never owns the form.
class ITD_FO_Form {
public:
    virtual void FO_Preset(const TFoPreset& p) = 0;
    virtual TFoResult FO_Result() const = 0;

protected:
    ~ITD_FO_Form() = default;
};

class TTD_FO;
// A module's registration function: fills the factory table.
using TTD_FO_Module = void (*)(TTD_FO& fo);

class TTD_FO {
public:
    TRValue RV;
    TNormalia_Import NI;
    bool DataChange = false;

    // --- Form classes of the modules ------------------------------------------------
    // Calls each module's registration function.
    void RegisterModules(std::initializer_list<TTD_FO_Module> modules);
    // Form class name -> factory; a second registration of a name replaces
    // the first, an empty factory removes the name.
    void RegisterFormClass(const QString& className, const TFormClass& factory);
    // The factory of a class, empty when no module registered it.
    TFormClass FormClass(const QString& className) const;

    // --- Window table ------------------------------------------------------------------
    struct WindowRow {
        int nr;
        const char* formClass;
        const char* caption;
    };
    static const QList<WindowRow>& WindowTable();
    // Registers the windows of the table whose class a module registered:
    // key nr * 100, 1010 x 710.
    void WindowRegister();

    // --- The three ways of opening --------------------------------------------------------
    // R: registered window nr with its first command; true when it ended
    // confirmed. False when refused (nested, unregistered) or it failed.
    bool ShowRegistered(int nr, int command_n1 = 0, int command_n2 = 0);
    // S: window nr in selection mode with the question, positioned on id
    // (0 none); the chosen id, 0 when cancelled, refused or failed.
    int SelectRegistered(int nr, int id, const QString& caption);
    // D: creates className with the active window as parent, presets it
    // when it implements ITD_FO_Form, builds it when it implements the
    // window interface, shows it modally, reads its Tag and results and
    // frees it. True when the form ended with Tag 10. result (when given)
    // gets the form's results after every show it came back from; it is
    // left as it was when the form could not be opened.
    bool OpenDirect(const QString& className, const TFoPreset& preset = {}, TFoResult* result = nullptr);

    // --- Registers -----------------------------------------------------------------------
    // The mould register (window 1), positioned on mould idf (0 none).
    void BazaForm(int idf);
    // The machine register (window 4), positioned on machine idm (0 none).
    void BazaMAszyn(int idm);

    // The standard-parts register (window 8) for browsing.
    void BazaNormaliow();

    // The spare-parts register TCZESCI; DataChange as in HistoriaView.
    void MCzesci();

    // The disk-resources register TZASOBY for browsing, for users holding
    // right 20 (a refusal is shown).
    void ZasobyView();
    // The same in selection mode, "Wybierz plik", positioned on find_id:
    // the chosen resource's id; 0 when cancelled or without right 20.
    int ZasobyLink(int find_id);

    // The documents register TDOKUMENTY for browsing. False.
    bool ViewDokumenty();
    // The local file links TLocalLink of mould fid on this workstation.
    void LokalneLinki(int fid);

    // --- Pickers -------------------------------------------------------------------------
    // The spare-parts register in selection mode, "Wybierz część", positioned
    // on find_id (0 none). On a choice RV.rID, rName1, c_ile and c_cena get
    // the part's id, name with symbol, stock and price 1, and the result is
    // true; otherwise RV stays as it was and the result is false.
    bool MCzesci_Get(int find_id);
    // The parts issue dialog TCZESCI_RZOCHOD: emode 0 new, 1 edit; zmode the
    // issue kind (0 general, 1 history, 2 schedule); IDR the issue, IDC the
    // part, IDEV the event; new_date the proposed date (0 today). True when
    // it saved, RV.rID then holding the id; otherwise RV stays.
    bool RCzesci(int emode, int zmode, int IDR, int IDC, int IDEV, double new_date);
    // The parts issue report TSTAT_B1, set up for it (preset mode 1). False.
    bool raport_rc();
    // The mould register (window 1) in selection mode, "Wybierz formę",
    // positioned on fid (0 none); the chosen mould id, 0 when none.
    int GetForm(int fid);
    // The machine register (window 4) in selection mode, "Wybierz maszynę",
    // positioned on fid (0 none); the chosen machine id, 0 when none.
    int GetMaszyna(int fid);

    // The standard-parts register (window 8) in selection mode, "Wybierz
    // pozycję z bazy normaliów jako wyposażenie": true when an item was
    // chosen, its data then in NI; otherwise NI stays as it was.
    bool GetNormalia();

    // --- Windows opened by event --------------------------------------------------------------
    // The history register THISTORIA positioned on find_id; DataChange is
    // cleared, then the form's. False.
    bool HistoriaView(int find_id);
    // The history register in selection mode ("Wybierz pozycję"), positioned
    // on find_id (0 none); DataChange is cleared, then the form's. On a
    // choice RV.rID and RV.rName1 get the row's id and name and the result
    // is true.
    bool HistoriaGet(int find_id);
    // The schedule register THARMONOGRAM positioned on find_id; DataChange
    // as in HistoriaView.
    void HarmonogramView(int find_id);
    // The schedule register in selection mode ("Wybierz pozycję"), positioned
    // on find_id (0 none). On a choice RV.rID and RV.rName1 get the row's id
    // and name and the result is true; DataChange is left alone.
    bool HarmonogramGet(int find_id);
    // The register of a plan-board event: modes 0..2 HistoriaView(id),
    // modes 7..10 HarmonogramView(id), other modes nothing. A register no
    // module registered opens nothing either. The caller reads DataChange
    // afterwards. False.
    bool PlanBoardWindow(int mode, int id);
    // The urgent-work report TZPILNE, modal, freed afterwards. False.
    bool Alarmy();

    // --- Activity dictionary ----------------------------------------------------------------
    // The dictionary of inspection activities TSLOWNIK_DCP for browsing.
    void SlownikDCP();
    // The same in selection mode, "Wybierz zaznaczając w kolumnie M jedną lub
    // więcej pozycji": true when confirmed; the chosen ids are then in
    // LorkanPlus->WF->ID_LIST (emptied first).
    bool SL_dcp_get();

    // --- Event editors ------------------------------------------------------------------------
    // Each gives the saved event's id, 0 when cancelled or not opened.
    int Nowa_Awaria(int idd_zgloszenia);
    int Awaria_Edit(int idd);
    int NowaEksploatacja();
    int ExploatacjaEdit(int idd);
    int NoweOstrzezenie();
    int OstrzezenieEdit(int idd);

    // --- Cycle counters ----------------------------------------------------------------
    // The counter setting window (window 5); it refuses a change without right 5.
    void UstawianieLicznikow();
    // The counter history (window 6).
    void LicznikiHistoria();
    // The history locked on mould id: OutText of window 6 := name (the
    // mould's "nazwa [kod1]"), then command 33 with the id.
    void LicznikiHistoriaKF(int id, const QString& name);

    // --- Company register TFIRMY -----------------------------------------------------
    // The register for browsing.
    void FFirma();
    // The register positioned on company id.
    void FirmaFind(int id);
    // The register in selection mode ("Wybierz firmę"); a chosen company
    // becomes mf's filter (its name and id). 0.
    int FirmaGetToMultiFiltr(TMultiFiltr* mf);
    // The register in selection mode positioned on me's Tag; a chosen
    // company becomes me's Tag and text, "Anuluj" leaves me as it was.
    void FirmaSet(TMultiEdit* me);
    // An outside company into me: "Z bazy firm" as FirmaSet, or typed
    // ("Wpisz ręcznie", at most 200 characters, Tag 0). An empty answer or
    // no choice leaves me as it was. 0.
    int FirmaSetEx(TMultiEdit* me);

    // --- Statistics -------------------------------------------------------------------------
    // The statistics host TSTATYSTYKI_HOST with its pages registered and
    // docked (preset mode 1), modal; right 24. False.
    bool Statystyki();

    // --- Communication ---------------------------------------------------------------------
    // ViveVeru TMMAIL: admin true lists every user's messages (administrator
    // mode, refused unless TLN_Usr::MayAdministerUsers() holds now); false
    // the logged-in user's own, and opens nothing for a login without a
    // user row (CU.id 0).
    void ViveVeru(bool admin);
    // The notes board TKOMUNIKATY.
    void Notatki();
    // The contact memo TLPK.
    void telefony();

private:
    // Register nr shown positioned on id, refused while one is open.
    void showRegisterOn(int nr, int id);
    // An event editor of className in mode with its ids; its idd_out.
    int eventEditor(const QString& className, int mode, QList<int> ids);
    // Direct register className in selection mode with caption, positioned
    // on find_id; true when a row was chosen (r holds it).
    bool selectDirect(const QString& className, const QString& caption, int find_id, TFoResult& r);
    // A register opened for viewing: DataChange := the form's flag.
    void viewRegister(const QString& className, int find_id);

    QHash<QString, TFormClass> factories_;
};

// Created at load (before TD_Tools), never freed.
extern TTD_FO* const TD_FO;
