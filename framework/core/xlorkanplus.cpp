/*
 * Builds the framework's root object and its global instance LorkanPlus. The constructor allocates
 * each service in a fixed order. It also installs two callbacks that reach back through the
 * global: the SQL error hook, which forwards to the dialog service, and TVarlenDataObject's
 * FindBox launcher, which forwards to Filtry.
 */
#include "framework/core/xlorkanplus.h"

#include "framework/core/lnconfig.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_filtry.h"
#include "framework/core/ln_fotoid.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_phtml.h"
#include "framework/core/ln_tools.h"
#include "framework/core/ln_users.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/ln_wf.h"
#include "framework/core/varlendataobject.h"
#include "framework/core/xlndebug.h"
#include "framework/util/myfibdatabase.h"

TXLorkanPlus::TXLorkanPlus()
{
    CFG = new TLNConfig;
    D = new TLN_Dialog;
    // The lambda captures nothing and reads the global LorkanPlus when called. It must therefore
    // not run before this constructor has returned and the global is assigned.
    SelectSQLErrorHook = [](const QString& message, bool connectionLost) {
        LorkanPlus->D->SQLError(message, connectionLost);
    };
    Tools = new TLN_Tools;
    DBTools = new TLN_DBTools;
    DIC = new TLN_DICTIONARY;
    LOG = new TLN_Log;
    USR = new TLN_Usr;
    PH = new TLN_PHTML;
    FOTOId = new TLN_FOTOID;
    VCL = new TLN_VCL;
    WF = new TLN_WF;
    Filtry = new TLN_Filtry;
    // Forwards to Filtry->FindBox with a fixed 0 as its third argument; the same late lookup of
    // LorkanPlus applies.
    TVarlenDataObject::FindBox = [](int idx, tdb::DataSet& DS, const QStringList& names, const QStringList& fields) {
        LorkanPlus->Filtry->FindBox(idx, DS, 0, names, fields);
    };
    QDebug = new TXLNDebug;
    Users = new TLN_Users;
}

// Made before the root object below, which sets it (one file keeps the order).
TVarlenDataObject::FindBoxLauncher TVarlenDataObject::FindBox;

TXLorkanPlus* const LorkanPlus = new TXLorkanPlus;
