/*
 * Implements the navigation object that opens application windows. Modules fill a hash of form
 * factories by class name. WindowRegister hands the registry one window for each table row whose
 * class is present. Every opening goes through guarded, which turns an exception into one stop
 * message and a cancelled result. The register, picker and editor methods each build a TFoPreset
 * and open a window by slot number (registry) or by class name (OpenDirect). They then copy what
 * the window handed back into RV, NI or DataChange for the caller to read.
 */
#include "app/shell/utd_fo.h"
#include "app/shell/utd_planboard.h"

#include "app/shell/utd_tools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"

#include <QtDebug>

#include <exception>
#include <memory>
#include <stdexcept>

// Both objects of this unit, made at load in this order and never freed.
// A mould installed or removed opens its new event in the exploitation editor.
TTD_FO* const TD_FO = new TTD_FO;
// The lambda looks up TD_FO only when it is called. TD_FO is defined above in the same translation
// unit, so it is already initialised by then.
TTD_Tools* const TD_Tools = [] {
    auto* tools = new TTD_Tools;
    tools->ExploatacjaEdit = [](int id) { TD_FO->ExploatacjaEdit(id); };
    return tools;
}();

namespace {

// Every window WindowRegister registers gets this 1010 x 710 size.
constexpr int kWidth = 1010;
constexpr int kHeight = 710;

// Shows once what a window threw on its way up or out.
void reportFailure(const QString& what, const char* reason)
{
    // Both parts are HTML-escaped and joined with <br>. A reason containing < or & therefore shows
    // literally instead of being read as markup.
    LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się otworzyć okna ") + what.toHtmlEscaped()
                           + QStringLiteral("<br>") + QString::fromUtf8(reason).toHtmlEscaped());
}

// Runs an opening; an exception is reported and gives `failed`.
template <typename T, typename Open>
T guarded(const QString& what, T failed, Open&& open)
{
    // The lambda's value is returned as T. Any exception is reported and the call falls through to
    // failed. For example, ShowRegistered passes false, so a throwing WShowModal reads as not
    // confirmed.
    try {
        return open();
    } catch (const std::exception& e) {
        reportFailure(what, e.what());
    } catch (...) {
        reportFailure(what, "nieznany błąd");
    }
    return failed;
}

} // namespace

// --- Form classes of the modules ---------------------------------------------------------

void TTD_FO::RegisterModules(std::initializer_list<TTD_FO_Module> modules)
{
    // Null module pointers are skipped. Modules run in list order, so a later module registering a
    // class name already present replaces the earlier factory.
    for (TTD_FO_Module m : modules)
        if (m)
            m(*this);
}

void TTD_FO::RegisterFormClass(const QString& className, const TFormClass& factory)
{
    if (factory)
        factories_.insert(className, factory);
    else
        factories_.remove(className);
}

// For an unknown name, value() gives a default-constructed TFormClass. That is the empty factory
// every caller tests before opening.
TFormClass TTD_FO::FormClass(const QString& className) const { return factories_.value(className); }

// --- Window table ----------------------------------------------------------------------------

const QList<TTD_FO::WindowRow>& TTD_FO::WindowTable()
{
    // nr is the registry slot. The list is built once, on the first call.
    static const QList<WindowRow> rows = {
        {1, "TFORMY", "Tandrel"},
        {2, "TWYROBY_D", "Wypraski"},
        {3, "TDEFEKTY_D", "Defekty"},
        {4, "TMASZYNY", "Maszyny"},
        {5, "TCOUNTER_SET", "Ustawianie liczników cykli"},
        {6, "TCOUNTER_HIST", "Historia zmian liczników cykli"},
        {7, "TWYPOSAZENIE_D", "Wyposażenie"},
        {8, "TNORMALIA", "Normalia"},
        {9, "TNORMALIA_D_WWW", "Strona WWW"},
        {10, "TDOKUMENTY_D", "Dokumenty"},
        {11, "THISTORIA_D", "Historia"},
        {12, "THARMONOGRAM_D", "Harmonogram"},
        {13, "TCZESCI_D", "Części"},
        {14, "TZASOBY_D", "Pliki"},
    };
    return rows;
}

void TTD_FO::WindowRegister()
{
    guarded(QStringLiteral("rejestracja okien"), false, [this] {
        TLN_WF& wf = *LorkanPlus->WF;
        for (const WindowRow& r : WindowTable()) {
            // A row whose class no module registered is skipped, and its slot stays unregistered.
            // Other rows get key nr * 100: Maszyny, slot 4, gets 400.
            const TFormClass fc = FormClass(QString::fromLatin1(r.formClass));
            if (!fc)
                continue;
            wf.SimpleRegister(r.nr, r.nr * 100, fc, QString::fromUtf8(r.caption), kWidth, kHeight);
        }
        // True only satisfies guarded's return type; the value is discarded.
        return true;
    });
}

// --- The three ways of opening -----------------------------------------------------------------

bool TTD_FO::ShowRegistered(int nr, int command_n1, int command_n2)
{
    return guarded(QStringLiteral("nr %1").arg(nr), false,
                   [&] { return LorkanPlus->WF->WShowModal(nr, command_n1, command_n2); });
}

int TTD_FO::SelectRegistered(int nr, int id, const QString& caption)
{
    // validSlot is tested before L[nr] is indexed. licznik_instancji >= 1 means an instance of
    // that window is already open.
    TLN_WF& wf = *LorkanPlus->WF;
    // Refused before the registry would set and then clear the selection
    // state of the instance already open.
    if (TLN_WF::validSlot(nr) && wf.L[nr].licznik_instancji >= 1) {
        LorkanPlus->D->OK_Note(QStringLiteral("Zbyt wiele kolejno otwartych okien"));
        return 0;
    }
    // The default of 0 makes a throwing selection look the same as a cancelled one.
    return guarded(QStringLiteral("nr %1").arg(nr), 0, [&] { return wf.WShowModalWithSelect(nr, id, caption, 0, 0); });
}

bool TTD_FO::OpenDirect(const QString& className, const TFoPreset& preset, TFoResult* result)
{
    const TFormClass fc = FormClass(className);
    // An unknown class is reported rather than ignored. result is not touched.
    if (!fc) {
        LorkanPlus->D->OK_Stop(QStringLiteral("próba otwarcia niezarejestrowanego okna ") + className);
        return false;
    }
    return guarded(className, false, [&] {
        // Freed on every way out.
        const std::unique_ptr<TFormBase> form(fc(TFormBase::activeParent()));
        if (!form)
            throw std::runtime_error("klasa okna nie utworzyła formularza");
        // Tag is reset before the show, so only a form that sets 10 itself counts as confirmed.
        form->Tag = 0;
        // The preset is applied before BuildForm, so the form can build according to its mode and
        // ids.
        auto* presettable = dynamic_cast<ITD_FO_Form*>(form.get());
        if (presettable)
            presettable->FO_Preset(preset);
        if (auto* fi = dynamic_cast<ILN_WF_Form_Interface*>(form.get()))
            fi->BuildForm();
        form->exec();
        // result is written only after exec returns. If creation, preset or build throws, the
        // caller's TFoResult keeps its old values.
        if (presettable && result)
            *result = presettable->FO_Result();
        return form->Tag == 10;
    });
}

// --- Registers --------------------------------------------------------------------------------------

void TTD_FO::showRegisterOn(int nr, int id)
{
    // Callers pass only the fixed slots 1 and 4.
    TLN_WF& wf = *LorkanPlus->WF;
    // Refused before the find id of the register already open is replaced.
    if (wf.L[nr].licznik_instancji >= 1) {
        LorkanPlus->D->OK_Note(QStringLiteral("Zbyt wiele kolejno otwartych okien"));
        return;
    }
    // The find id and its caption are set in the slot before the show, for the register to read.
    // Id 57 gives caption "57"; id 0 gives an empty caption.
    wf.L[nr].ex_id_find = id;
    wf.L[nr].ex_id_find_caption = id != 0 ? QString::number(id) : QString();
    ShowRegistered(nr);
}

void TTD_FO::BazaForm(int idf) { showRegisterOn(1, idf); }

void TTD_FO::BazaMAszyn(int idm) { showRegisterOn(4, idm); }

// --- Pickers ----------------------------------------------------------------------------------------

int TTD_FO::GetForm(int fid) { return SelectRegistered(1, fid, QStringLiteral("Wybierz formę")); }

int TTD_FO::GetMaszyna(int fid) { return SelectRegistered(4, fid, QStringLiteral("Wybierz maszynę")); }

void TTD_FO::UstawianieLicznikow() { ShowRegistered(5); }

void TTD_FO::LicznikiHistoria() { ShowRegistered(6); }

void TTD_FO::LicznikiHistoriaKF(int id, const QString& name)
{
    // OutText is set before the show so window 6 already has the mould name when command 33 with
    // the id arrives.
    LorkanPlus->WF->L[6].OutText = name;
    ShowRegistered(6, 33, id);
}

void TTD_FO::MCzesci() { viewRegister(QStringLiteral("TCZESCI"), 0); }

void TTD_FO::BazaNormaliow() { ShowRegistered(8); }

bool TTD_FO::GetNormalia()
{
    // The register fills NI only when it hands back a row.
    const TNormalia_Import before = NI;
    if (SelectRegistered(8, 0, QStringLiteral("Wybierz pozycję z bazy normaliów jako wyposażenie")) > 0)
        return true;
    NI = before;
    return false;
}

void TTD_FO::ZasobyView()
{
    if (LorkanPlus->USR->TU(rights::OpenResources, false))
        OpenDirect(QStringLiteral("TZASOBY"));
}

int TTD_FO::ZasobyLink(int find_id)
{
    if (!LorkanPlus->USR->TU(rights::OpenResources, false))
        return 0;
    TFoPreset p;
    p.ex_id_find = find_id;
    p.mode_select = true;
    p.mode_select_caption = QStringLiteral("Wybierz plik");
    TFoResult r;
    // id_out is used only when the form was confirmed. A form that closed without Tag 10 gives 0
    // even if it set id_out.
    return OpenDirect(QStringLiteral("TZASOBY"), p, &r) ? r.id_out : 0;
}

bool TTD_FO::ViewDokumenty()
{
    // The opening's result is ignored; the method returns false.
    OpenDirect(QStringLiteral("TDOKUMENTY"));
    return false;
}

void TTD_FO::LokalneLinki(int fid)
{
    TFoPreset p;
    // The mould id is the only preset id.
    p.ids = {fid};
    OpenDirect(QStringLiteral("TLocalLink"), p);
}

bool TTD_FO::selectDirect(const QString& className, const QString& caption, int find_id, TFoResult& r)
{
    TFoPreset p;
    p.ex_id_find = find_id;
    p.mode_select = true;
    p.mode_select_caption = caption;
    // A confirmed form that hands back id_out 0 still counts as no choice.
    return OpenDirect(className, p, &r) && r.id_out != 0;
}

bool TTD_FO::MCzesci_Get(int find_id)
{
    TFoResult r;
    if (!selectDirect(QStringLiteral("TCZESCI"), QStringLiteral("Wybierz część"), find_id, r))
        return false;
    // Only these four RV fields change; rName2 and rName3 keep their earlier values.
    RV.rID = r.id_out;
    RV.rName1 = r.name_out;
    RV.c_ile = r.ile_out;
    RV.c_cena = r.cena_out;
    return true;
}

bool TTD_FO::RCzesci(int emode, int zmode, int IDR, int IDC, int IDEV, double new_date)
{
    TFoPreset p;
    p.mode = emode;
    // The form reads these by position through TFoPreset::id: id(0) is zmode, and id(3) is IDEV.
    p.ids = {zmode, IDR, IDC, IDEV};
    p.date = new_date;
    TFoResult r;
    if (!OpenDirect(QStringLiteral("TCZESCI_RZOCHOD"), p, &r))
        return false;
    // Only rID changes; the rest of RV is left as it was.
    RV.rID = r.id_out;
    return true;
}

bool TTD_FO::raport_rc()
{
    TFoPreset p;
    p.mode = 1;
    OpenDirect(QStringLiteral("TSTAT_B1"), p);
    return false;
}

// --- Windows opened by event ---------------------------------------------------------------------

void TTD_FO::viewRegister(const QString& className, int find_id)
{
    // r starts default-constructed. A form that cannot be opened therefore leaves DataChange
    // false.
    DataChange = false;
    TFoPreset p;
    p.ex_id_find = find_id;
    TFoResult r;
    OpenDirect(className, p, &r);
    DataChange = r.DataChange;
}

bool TTD_FO::HistoriaView(int find_id)
{
    viewRegister(QStringLiteral("THISTORIA"), find_id);
    return false;
}

bool TTD_FO::HistoriaGet(int find_id)
{
    DataChange = false;
    TFoResult r;
    const bool chosen = selectDirect(QStringLiteral("THISTORIA"), QStringLiteral("Wybierz pozycję"), find_id, r);
    // DataChange is copied even when nothing was chosen, so data changed before "Anuluj" still
    // reaches the caller.
    DataChange = r.DataChange;
    if (!chosen)
        return false;
    RV.rID = r.id_out;
    RV.rName1 = r.name_out;
    return true;
}

void TTD_FO::HarmonogramView(int find_id) { viewRegister(QStringLiteral("THARMONOGRAM"), find_id); }

bool TTD_FO::HarmonogramGet(int find_id)
{
    TFoResult r;
    if (!selectDirect(QStringLiteral("THARMONOGRAM"), QStringLiteral("Wybierz pozycję"), find_id, r))
        return false;
    RV.rID = r.id_out;
    RV.rName1 = r.name_out;
    return true;
}

bool TTD_FO::PlanBoardWindow(int mode, int id)
{
    // The class is checked first, so a register no module registered opens nothing without the
    // stop message OpenDirect would show.
    const TPBRegister reg = PlanBoardRegister(mode);
    if (reg == TPBRegister::Historia && FormClass(QStringLiteral("THISTORIA")))
        HistoriaView(id);
    else if (reg == TPBRegister::Harmonogram && FormClass(QStringLiteral("THARMONOGRAM")))
        HarmonogramView(id);
    return false;
}

bool TTD_FO::Alarmy()
{
    OpenDirect(QStringLiteral("TZPILNE"));
    return false;
}

// --- Activity dictionary ---------------------------------------------------------------------------

void TTD_FO::SlownikDCP() { OpenDirect(QStringLiteral("TSLOWNIK_DCP")); }

bool TTD_FO::SL_dcp_get()
{
    // ID_LIST is emptied before the show, so a cancelled selection leaves an empty list instead of
    // the previous choice.
    LorkanPlus->WF->ID_LIST = TIDList{};
    TFoPreset p;
    p.mode_select = true;
    p.mode_select_caption = QStringLiteral("Wybierz zaznaczając w kolumnie M jedną lub więcej pozycji");
    return OpenDirect(QStringLiteral("TSLOWNIK_DCP"), p);
}

// --- Event editors ---------------------------------------------------------------------------------

int TTD_FO::eventEditor(const QString& className, int mode, QList<int> ids)
{
    TFoPreset p;
    p.mode = mode;
    p.ids = std::move(ids);
    TFoResult r;
    OpenDirect(className, p, &r);
    // id_out stays 0 when the form could not be opened, because r is default-constructed.
    return r.id_out;
}

int TTD_FO::Nowa_Awaria(int idd_zgloszenia)
{
    // In add mode, slot 0 (the event id) is 0 and slot 1 carries the report id. Nowa_Awaria(12)
    // passes {0, 12}.
    return eventEditor(QStringLiteral("TEV_AWARIA_SET"), 0, {0, idd_zgloszenia});
}

int TTD_FO::Awaria_Edit(int idd) { return eventEditor(QStringLiteral("TEV_AWARIA_SET"), 1, {idd}); }

int TTD_FO::NowaEksploatacja() { return eventEditor(QStringLiteral("TEV_EKSPL_SET"), 0, {0}); }

int TTD_FO::ExploatacjaEdit(int idd) { return eventEditor(QStringLiteral("TEV_EKSPL_SET"), 1, {idd}); }

int TTD_FO::NoweOstrzezenie() { return eventEditor(QStringLiteral("TEV_O_SET"), 0, {0}); }

int TTD_FO::OstrzezenieEdit(int idd) { return eventEditor(QStringLiteral("TEV_O_SET"), 1, {idd}); }

// --- Company register ----------------------------------------------------------------------------

void TTD_FO::FFirma() { OpenDirect(QStringLiteral("TFIRMY")); }

void TTD_FO::FirmaFind(int id)
{
    TFoPreset p;
    p.ex_id_find = id;
    OpenDirect(QStringLiteral("TFIRMY"), p);
}

namespace {

// The company register in selection mode positioned on id; true with the chosen company.
bool pickCompany(TTD_FO& fo, int id, TFoResult& r)
{
    TFoPreset p;
    p.mode_select = true;
    p.mode_select_caption = QStringLiteral("Wybierz firmę");
    p.ex_id_find = id;
    // A choice counts only when id_out is positive.
    return fo.OpenDirect(QStringLiteral("TFIRMY"), p, &r) && r.id_out > 0;
}

} // namespace

int TTD_FO::FirmaGetToMultiFiltr(TMultiFiltr* mf)
{
    TFoResult r;
    // With a null mf, the && stops before any window opens.
    if (mf && pickCompany(*this, 0, r))
        mf->set_filtr(r.name_out, r.id_out);
    return 0;
}

void TTD_FO::FirmaSet(TMultiEdit* me)
{
    if (!me)
        return;
    TFoResult r;
    // me's Tag is taken as the current company id and used as the row to position on.
    if (!pickCompany(*this, me->Tag, r))
        return;
    me->Tag = r.id_out;
    me->setVString(r.name_out);
}

int TTD_FO::FirmaSetEx(TMultiEdit* me)
{
    if (!me)
        return 0;
    // 0 is the first option and 1 the second. Any other value leaves me unchanged.
    const int choice = LorkanPlus->D->TapPopUp({QStringLiteral("Z bazy firm"), QStringLiteral("Wpisz ręcznie")});
    if (choice == 0) {
        FirmaSet(me);
    } else if (choice == 1) {
        const QString text =
            LorkanPlus->D->GetText(QString(), QStringLiteral("Podaj firmę"), QStringLiteral("Podaj firmę"), 200, 0, false);
        if (!text.isEmpty()) {
            // Tag 0 marks a company typed by hand, with no register row behind it.
            me->Tag = 0;
            me->setVString(text);
        }
    }
    return 0;
}

// --- Communication ---------------------------------------------------------------------------

void TTD_FO::ViveVeru(bool admin)
{
    const TLN_Usr& u = *LorkanPlus->USR;
    // The administrator right is checked on every call, before anything opens.
    if (admin && !u.MayAdministerUsers()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie masz uprawnień !!! "));
        return;
    }
    // A non-administrator who is not logged in, or whose id is not positive, gets nothing and no
    // message.
    if (!admin && (!u.CU.zalogowany || u.CU.id <= 0))
        return;
    TFoPreset p;
    // Administrator mode is mode 1 with id 0; otherwise mode 0 with the user's own id.
    p.mode = admin ? 1 : 0;
    p.ids = {admin ? 0 : u.CU.id};
    OpenDirect(QStringLiteral("TMMAIL"), p);
}

bool TTD_FO::Statystyki()
{
    // After the right check the window opens, but the method returns false either way.
    if (!LorkanPlus->USR->TU(rights::OpenStatistics, false))
        return false;
    TFoPreset p;
    p.mode = 1;
    OpenDirect(QStringLiteral("TSTATYSTYKI_HOST"), p);
    return false;
}

void TTD_FO::Notatki() { OpenDirect(QStringLiteral("TKOMUNIKATY")); }

void TTD_FO::telefony() { OpenDirect(QStringLiteral("TLPK")); }
