#include "app/parts/normalia_common.h"

#include "app/shell/utd_fo.h"
#include "framework/core/iuc.h"
#include "framework/core/iuc_edit_dialog.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/numberboxes.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QLabel>

#include <exception>

namespace normalia_common {

bool ReadRow(TIUC& IU, const QStringList& select, int id, QString& message)
{
    try {
        tdb::DataSet& ds = IU.DS;
        ds.close();
        if (ds.transaction().isActive())
            ds.transaction().rollbackQuietly();
        ds.setSql(select.join(u'\n'));
        ds.query().setParam(QStringLiteral("id"), id);
        ds.open(1);
        if (ds.currentRow() < 0) {
            message = QStringLiteral("Nie znaleziono rekordu nr %1.<br>Mógł zostać usunięty przez innego użytkownika.")
                          .arg(id);
            return false;
        }
        if (IU.GetData(true))
            return true;
        message = QStringLiteral("Nie udało się odczytać rekordu<br>") + richtext::escape(IU.lastError());
    } catch (const std::exception& e) {
        message = QStringLiteral("Nie udało się odczytać rekordu<br>") + richtext::escape(QString::fromUtf8(e.what()));
    }
    return false;
}

void PickProducer(TMultiEdit* me, int& firma_id, QLabel* bf)
{
    TD_FO->FirmaSetEx(me);
    firma_id = me->Tag;
    bf->setVisible(firma_id != 0);
}

void PickAddress(TMultiEdit* me)
{
    const QString address = LorkanPlus->D->GetIEAdress(QString());
    if (!address.isEmpty())
        me->setVString(address);
}

bool InputValid(TIUC& IU, QWidget* dialog)
{
    if (IU.ME_NotNullTest()) {
        LorkanPlus->D->OK_Info(TIucEditDialog::RequiredText());
        return false;
    }
    if (const QString numbers = numberErrorsMessage(dialog); !numbers.isEmpty()) {
        LorkanPlus->D->OK_Info(numbers);
        return false;
    }
    return true;
}

} // namespace normalia_common
