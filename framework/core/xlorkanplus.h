#pragma once
// The framework's root object: every framework service and the configuration,
// reached through the one global instance LorkanPlus.
#include <QString>
#include <QStringList>

class TLNConfig;
class TLN_Dialog;
class TLN_Tools;
class TLN_DBTools;
class TLN_DICTIONARY;
class TLN_Usr;
class TLN_Log;
class TLN_PHTML;
class TLN_WF;
class TLN_Filtry;
class TLN_VCL;
class TLN_FOTOID;
class TXLNDebug;
class TLN_Users;

// A general-purpose exchange slot of the root object. The names of the
// language's keywords carry a trailing underscore.
struct TLNDatatransfer {
    int nr_me = 0;
    QString UseAs;
    QString str;
    int int_ = 0;
    double float_ = 0;
    double data = 0;       // day count of a date
    double detaczas = 0;   // day count of a date and time
    bool bool_ = false;
};

class TXLorkanPlus {
public:
    // Creates the services in the framework's order: CFG, D, Tools, DBTools,
    // DIC, LOG, USR, PH, FOTOId, VCL, WF, Filtry, QDebug, Users. No file is
    // read here: the services read their settings when first used.
    TXLorkanPlus();
    TXLorkanPlus(const TXLorkanPlus&) = delete;
    TXLorkanPlus& operator=(const TXLorkanPlus&) = delete;

    TLNConfig* CFG = nullptr;
    TLN_Dialog* D = nullptr;
    TLN_Tools* Tools = nullptr;
    TLN_DBTools* DBTools = nullptr;
    TLN_DICTIONARY* DIC = nullptr;
    TLN_Usr* USR = nullptr;
    TLN_Log* LOG = nullptr;
    TLN_PHTML* PH = nullptr;
    TLN_WF* WF = nullptr;
    TLN_Filtry* Filtry = nullptr;
    TLN_VCL* VCL = nullptr;
    TLN_FOTOID* FOTOId = nullptr;
    TXLNDebug* QDebug = nullptr;
    TLN_Users* Users = nullptr;
    QStringList eureka_info; // extra lines for crash reports
    QStringList s_info;
    // Exchange slots 1..32 (slot 0 unused); nothing in the program reads them.
    TLNDatatransfer DataTransfer[33];
};

// Created at load, never freed. Each deliverable has its own.
extern TXLorkanPlus* const LorkanPlus;
