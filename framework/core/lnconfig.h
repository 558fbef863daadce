#pragma once
// The framework's configuration (LorkanPlus->CFG): the set-up the application
// fills (S), what Start derives from it (A), the database components (DB)
// and the session options (CS).
#include <QString>
#include <QStringList>

#include <memory>

class QSystemTrayIcon;
class QWidget;
class TMemIniFile;
namespace tdb {
class Database;
class Query;
}

// Filled by the application before Start.
struct TLNConfigSetup {
    // Relative to the per-user application-data folder; absolute when it begins
    // with "/"; empty = the program's folder. "\" is read as "/".
    QString path_user_folder;
    QString AppName;
    int nr_wersji_bazy = 0;
    QString WersjaAsStr;
    bool w_sieciowa = false;
    QString a_pass;
    QString dm_caption;
    QString FastHelpFile;
    bool useGuide = false;
    QString GuideFileName;
};

// Filled by Start. Folders end with "/".
struct TLNConfigAfter {
    QString path_user_folder;
    QString path_SerwerDataBase;
    QString path_temp_directory;
    QString FileNameNoExt;
    int nr_wersji_bazy = 0;
    QString SetIniFile;
    QString SetLIniFile;
    QString SetLIniFileEx;
    std::unique_ptr<TMemIniFile> AppIniFile;
    std::unique_ptr<TMemIniFile> AppLIniFile;
    std::unique_ptr<TMemIniFile> SerwerIni; // stays unset when DB.set_serwer_path is given
    QString SerwerIniFileName;
    bool TestMode = false;
    // The application title the captions name. Kept here, not as Qt's
    // application display name, which some platforms append to every window title.
    QString Title;
    double TimeProgramStart = 0;
    bool Use_Debug = false;
};

struct TLNConfigDB {
    QString Local_Database_path;
    bool AutoReconnect = false;
    tdb::Database* BaseDataBase = nullptr;
    tdb::Query* TOOLIBQ = nullptr;
    // When not empty: the server prefix, and the server INI file is not read.
    QString set_serwer_path;
    // "serwer.ini" when empty.
    QString serwer_ini_name;
    bool Use_DataBase_Files = false;
    bool Use_DataBase_Foto = false;
    tdb::Database* FOTODataBase = nullptr;
    tdb::Query* Foto_TOOL_IBQ = nullptr;
    tdb::Database* FileDataBase = nullptr;
    tdb::Query* File_TOOL_IBQ = nullptr;
};

struct TLNConfigCSet {
    bool manual_refresh = false;
    bool max_window = false;
    int profil_c_id = 0;
    QString profil_c_name;
};

class TLNConfig {
public:
    TLNConfig();
    ~TLNConfig();
    TLNConfig(const TLNConfig&) = delete;
    TLNConfig& operator=(const TLNConfig&) = delete;

    TLNConfigSetup S;
    TLNConfigAfter A;
    TLNConfigDB DB;
    TLNConfigCSet CS;
    QStringList config_info; // start-up facts
    QSystemTrayIcon* QTrayIcon = nullptr;
    QSystemTrayIcon* Current_TrayIcon = nullptr;

    // Runs once, after the application has filled S and DB: formats, the
    // data-module form, user and temporary folders, INI files, the server INI,
    // the application title, the library start, the start facts and the debug
    // window. applicationWindow becomes the owner of the library's forms; when
    // null, the application's main window if there is one.
    void Start(QWidget* applicationWindow = nullptr);
    void SetSimplyTrayIcon();
    void App_Restore();
    void Open_Path_User_Folder();

    // Deployment settings beside the program ("tandrel_deploy.ini"): passwords
    // and keys that the code must not hold. Read once per program folder.
    static QString DeployFileName();
    static QString DeploySetting(const QString& section, const QString& key, const QString& defaultValue = QString());
};
