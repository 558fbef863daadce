/*
 * Builds the program's data module. The constructor binds each transaction and query to its
 * database, sets dialects and display formats, installs a lost-connection handler on each of the
 * three databases, publishes the module in WFDM and runs DataModuleCreate. That step fills the
 * framework configuration from the tables below (names, database pointers, dictionary titles,
 * logged event types, profiles and rights). Only then does it call the configuration's start step,
 * the dialog registration and the tray icon. The destructor unhooks the configuration from the
 * components it is about to lose.
 */
#include "app/shell/wfdm.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"

#include <iterator>

TWFDM* WFDM = nullptr;

namespace {

// Both data sets of the module get the same year-month-day date and time formats.
void setDisplayFormats(tdb::DataSet& ds)
{
    ds.setDateTimeFormat(QStringLiteral("yyyy-mm-dd  hh:mm:ss"));
    ds.setDateFormat(QStringLiteral("yyyy-mm-dd"));
    ds.setTimeFormat(QStringLiteral("hh:mm:ss"));
}

// A dictionary number with its UTF-8 title, as passed to SetDict under that number.
struct Titled {
    int nr;
    const char* title;
};

// Titles with their trailing blanks; dictionary 9 has none.
constexpr Titled kDictionaries[] = {
    {1, "Indeks form "},
    {2, "Indeks maszyn "},
    {3, "Maszyny - Lokalizacje "},
    {4, "Maszyny - System sterowania "},
    {5, "Maszyny - System mocowania "},
    {6, "Maszyny - Rodzaj napędu "},
    {7, "Maszyny - Rodzaj jednostki wtryskowej "},
    {8, "Maszyny - Oznaczenie jednostki wtryskowej "},
    {10, "NAzwy zleceń przeglądów"},
    {11, "Firma - Grupa towarów i usług"},
    {12, "Indeks normaliów "},
    {13, "Części - kategorie "},
    {14, "Części - grupa towarowa(indeks) "},
    {15, "Indeks zasobów dyskowych "},
    {16, "Kategorie czynności/ częsci / awarii "},
    {17, "Rodzaje dokumentów "},
    {18, "Przyczyny awarii "},
    {19, "Wydział "},
    {20, "Formuły formalnego potwierdzenia  "},
    {21, "Materiał konstrukcyjny "},
    {22, "Sposób obróbki powierzchni "},
    {23, "Sposób mocowania formy "},
    {24, "Rodzaj wlewu "},
    {25, "Umiejscowienie wlewu "},
    {26, "Sposób uwalniania wypraski "},
    {27, "Rodzaj wyrzutnika "},
    {28, "System gorąco-kanałowy "},
    {29, "Rodzaj chłodzenia "},
    {30, "Sposób podłączenia chłodzenia "},
    {31, "Podział formy "},
    {32, "Rodzaj tworzywa "},
};

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kLightRed = 0xC7B9FF;

// Name and colour of one log1 event type; entry i describes type i + 1.
struct EventType {
    const char* name;
    int32_t color;
};

// Types 1..6 of table log1.
constexpr EventType kEventTypes[] = {
    {"Części - Dodawanie", kWhite},
    {"Cześci - Edycja", kWhite},
    {"Części - kasowanie", kLightRed},
    {"Rozchód - nowy", kWhite},
    {"Rozchód - edycja", kWhite},
    {"Rozchód - kasowanie", kLightRed},
};

// Profiles 1..8.
constexpr const char* kProfiles[] = {
    "Administrator", "Szef", "Pracownik 1", "Pracownik 2", "Ustawiacz", "Audytor", "Szef produkcji", "Operator",
};

// The users' department dictionary (w_sl). It must match the "Wydział " entry of kDictionaries.
constexpr int kDepartmentDictionary = 19;

// restriction is true only for the entries that block or hide something (printouts, mould
// bookkeeping, part prices). It is passed to AddU as its third argument.
struct Right {
    rights::Right nr;
    const char* name;
    bool restriction;
};

// Rights 1..25, registered in this order.
constexpr Right kRights[] = {
    {rights::EditDictionaries, "Edycja słowników", false},
    {rights::BlockPrintouts, "Zablokuj wydruki i raporty (poza wydrukiem zlecenia)", true},
    {rights::EditMoulds, "Rejestr form - edycja ", false},
    {rights::HideMouldBookkeeping, "Rejestr form - ukryj dane księgowe", true},
    {rights::ChangeCounters, "Zmiana liczników cykli", false},
    {rights::EditMachines, "Edycja rejestru maszyn", false},
    {rights::AddHistoryEvents, "Rejestr Historii - dodawanie zdarzeń", false},
    {rights::EditHistoryEvents, "Rejestr Historii - edycja zdarzeń", false},
    {rights::DeleteHistoryEvents, "Rejestr Historii - kasowanie zdarzeń", false},
    {rights::AddScheduleTasks, "Harmonogram - dodawanie zadań", false},
    {rights::EditScheduleTasks, "Harmonogram - edycja zadań", false},
    {rights::DeleteScheduleTasks, "Harmonogram - kasowanie zadań", false},
    {rights::ConfirmActivities, "Formalne potwierdzanie czynności z harmonogramu i historii", false},
    {rights::InstallMoulds, "Instalacja / Deinstalacja w tabeli obsady maszyn formami", false},
    {rights::EditParts, "Rejestr Części - edycja", false},
    {rights::HidePartPrices, "Rejestr Części - ukryj ceny", true},
    {rights::OpenStandardParts, "Rejestr Normaliów - dostęp", false},
    {rights::EditStandardParts, "Rejestr Normaliów - edycja", false},
    {rights::EditPartsIssues, "Rozchód Części - edycja (z uwzględnieniem harmonogramu i historii", false},
    {rights::OpenResources, "Rejestr Zasobów dyskowych - dostęp", false},
    {rights::EditResources, "Rejestr Zasobów dyskowych - edycja", false},
    {rights::UseResourceFiles, "Rejestr Zasobów dyskowych - dostęp do plików (uruchamianie, kasowanie)", false},
    {rights::EditCompanies, "Rejestr Firm - edycja", false},
    {rights::OpenStatistics, "Dostęp do statystyk", false},
    {rights::SendViveVeru, "ViveVeru - nadawca", false},
};
static_assert(std::size(kRights) == rights::Count);

// inOrder checks that entry n - 1 holds right n. Together with the size check, the table lists
// each right from 1 to Count exactly once and in order, so a new right needs both a new Count and
// its place here, or the build fails.
constexpr bool inOrder()
{
    for (int n = 1; n <= rights::Count; ++n)
        if (kRights[n - 1].nr != n)
            return false;
    return true;
}
static_assert(inOrder(), "the rights table lists rights 1..Count in order");

} // namespace

// Members are built in declaration order, and each transaction and query takes references to
// databases declared before it. The databases therefore exist before anything binds to them, and
// reordering the header's members would break this.
TWFDM::TWFDM(QWidget* applicationWindow)
    : pFIBTransaction1(pFIBDatabase1),
      pFIBQueryP1(pFIBDatabase1, pFIBTransaction1),
      pFIBTransactionFOTO(pFIBDatabaseFOTO),
      pFIBQueryFOTO(pFIBDatabaseFOTO, pFIBTransactionFOTO),
      pFIBTransactionFILE(pFIBDatabaseFILE),
      pFIBQueryFILE(pFIBDatabaseFILE, pFIBTransactionFILE),
      pFIBTransaction2(pFIBDatabase1, tdb::TransactionOptions::readOnlyCommitted()),
      pFIBTransaction3(pFIBDatabase1, tdb::TransactionOptions::readOnlyCommitted()),
      pFIBDataSetPB(pFIBDatabase1, pFIBTransaction2),
      pFIBDataSet_HD(pFIBDatabase1, pFIBTransaction3),
      applicationWindow_(applicationWindow)
{
    setObjectName(QStringLiteral("WFDM"));
    pFIBDatabase1.setDialect(3);
    pFIBDatabaseFOTO.setDialect(1);
    pFIBDatabaseFILE.setDialect(1);
    setDisplayFormats(pFIBDataSetPB);
    setDisplayFormats(pFIBDataSet_HD);
    // Each handler captures its own database, so the shared handler knows which connection was
    // lost.
    for (tdb::Database* db : {&pFIBDatabase1, &pFIBDatabaseFOTO, &pFIBDatabaseFILE})
        db->setLostHandler([this, db] { pFibErrorHandler1FIBErrorEvent(*db); });
    // WFDM is published before DataModuleCreate runs, so it is already non-null for code reached
    // from that step.
    WFDM = this;
    DataModuleCreate();
}

TWFDM::~TWFDM()
{
    // The configuration must not keep pointing at components that are gone.
    TLNConfigDB& db = LorkanPlus->CFG->DB;
    // Each pointer pair is cleared only while it still points at this module's component, so a
    // configuration already pointed elsewhere keeps its values.
    if (db.BaseDataBase == &pFIBDatabase1) {
        db.BaseDataBase = nullptr;
        db.TOOLIBQ = nullptr;
    }
    if (db.FOTODataBase == &pFIBDatabaseFOTO) {
        db.FOTODataBase = nullptr;
        db.Foto_TOOL_IBQ = nullptr;
    }
    if (db.FileDataBase == &pFIBDatabaseFILE) {
        db.FileDataBase = nullptr;
        db.File_TOOL_IBQ = nullptr;
    }
    if (WFDM == this)
        WFDM = nullptr;
}

void TWFDM::DataModuleCreate()
{
    TXLorkanPlus& root = *LorkanPlus;
    TLNConfig& cfg = *root.CFG;

    // The configuration, in the framework's order.
    cfg.S.AppName = QStringLiteral("Tandrel  ");
    cfg.S.nr_wersji_bazy = 2;
    cfg.S.w_sieciowa = true;
    cfg.S.a_pass = TLNConfig::DeploySetting(QStringLiteral("login"), QStringLiteral("emergency_password"));
    cfg.S.WersjaAsStr = QStringLiteral("Wersja sieciowa");
    cfg.S.path_user_folder = QStringLiteral("varlensoft\\tandrel\\");
    // A writer waits this long for a row that another user holds, then fails.
    bool lockOk = false;
    // toInt leaves lockOk false on a missing or non-numeric value. Example: "30" gives 30, while
    // "", "abc", "0" or "-5" fall back to tdb::kDefaultLockTimeout.
    const int lockTimeout = TLNConfig::DeploySetting(QStringLiteral("db"), QStringLiteral("lock_timeout")).toInt(&lockOk);
    tdb::setDefaultLockTimeout(lockOk && lockTimeout > 0 ? lockTimeout : tdb::kDefaultLockTimeout);

    // The database pointers are set before cfg.Start below. With Use_DataBase_Files false the file
    // database's pointers are still set, but it is marked unused.
    cfg.DB.BaseDataBase = &pFIBDatabase1;
    cfg.DB.TOOLIBQ = &pFIBQueryP1;
    cfg.DB.Use_DataBase_Foto = true;
    cfg.DB.FOTODataBase = &pFIBDatabaseFOTO;
    cfg.DB.Foto_TOOL_IBQ = &pFIBQueryFOTO;
    cfg.DB.Use_DataBase_Files = false;
    cfg.DB.FileDataBase = &pFIBDatabaseFILE;
    cfg.DB.File_TOOL_IBQ = &pFIBQueryFILE;

    cfg.S.FastHelpFile = QStringLiteral("TandrelH.dat");
    cfg.S.GuideFileName = QStringLiteral("td_podrecznik.pdf");
    cfg.S.useGuide = true;

    // The titles are converted with fromUtf8 because their literals contain Polish letters.
    for (const Titled& d : kDictionaries)
        root.DIC->SetDict(d.nr, QString::fromUtf8(d.title));

    TLog1set& log = root.LOG->Log1Set;
    // The counts come from the table sizes (6 event types, 8 profiles). The loops fill indices
    // from 1 upward and leave index 0 untouched.
    log.pozycji = int(std::size(kEventTypes));
    for (int t = 1; t <= log.pozycji; ++t) {
        log.name[t] = QString::fromUtf8(kEventTypes[t - 1].name);
        log.color[t] = kEventTypes[t - 1].color;
    }

    TLN_Usr& usr = *root.USR;
    usr.uset.profil_pomocniczo = true;
    usr.uset.p_max = int(std::size(kProfiles));
    for (int p = 1; p <= usr.uset.p_max; ++p)
        usr.uset.p_names[p] = QString::fromUtf8(kProfiles[p - 1]);
    usr.uset.w_sl = kDepartmentDictionary;
    // Rights are registered in table order, which the static_asserts fix as 1..Count.
    for (const Right& r : kRights)
        usr.AddU(r.nr, QString::fromUtf8(r.name), r.restriction);

    // Formats, user folder, INI files, "serwer.ini", title, dialogs library.
    cfg.Start(applicationWindow_);
    // The calculator and date dialogs of the multi-mode edit panels, and the tray icon.
    root.D->RegisterDialogForComponents();
    cfg.SetSimplyTrayIcon();
}

void TWFDM::pFibErrorHandler1FIBErrorEvent(tdb::Database& db)
{
    // The handler only switches automatic reconnection on; with the setting off, nothing is
    // changed.
    if (LorkanPlus->CFG->DB.AutoReconnect)
        db.setAutoReconnect(true);
}
