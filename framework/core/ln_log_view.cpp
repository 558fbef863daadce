// The two crash-log operations of TLN_Log that show a window.
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_log.h"
#include "framework/core/xlorkanplus.h"

void TLN_Log::Eureka_ViewConfig()
{
    LorkanPlus->D->InfoBox(Eureka_ConfigSummary(), QStringLiteral("Eureka Log"), 0xFFFFFF);
}

void TLN_Log::Eureka_LogView()
{
    LorkanPlus->D->TxtFileView(Eureka_log_Path, Eureka_log_Path);
}
