/*
 * Pickers shared by the standard-part and mould-equipment dialogs; each writes its result straight
 * into the edit it is given.
 */
#include "app/parts/normalia_common.h"

#include "app/shell/utd_fo.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"

#include <QLabel>

namespace normalia_common {

void PickProducer(TMultiEdit* me, int& firma_id, QLabel* bf)
{
    TD_FO->FirmaSetEx(me);
    // The Tag that FirmaSetEx leaves on me becomes the id, and a 0 hides BF.
    firma_id = me->Tag;
    bf->setVisible(firma_id != 0);
}

void PickAddress(TMultiEdit* me)
{
    const QString address = LorkanPlus->D->GetIEAdress(QString());
    if (!address.isEmpty())
        me->setVString(address);
}

} // namespace normalia_common
