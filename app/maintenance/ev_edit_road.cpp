#include "app/maintenance/ev_edit_road.h"

#include "app/events/evwriter.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/richtext/richtext.h"

TEV_EDIT_ROAD::TEV_EDIT_ROAD(QWidget* parent) : TFormBase(parent) { setModal(true); }

TEV_EDIT_ROAD::~TEV_EDIT_ROAD() = default;

void TEV_EDIT_ROAD::FO_Preset(const TFoPreset& p)
{
    mode = p.mode;
    idd = p.id(0);
}

TFoResult TEV_EDIT_ROAD::FO_Result() const
{
    TFoResult r;
    r.id_out = idd_out;
    return r;
}

int TEV_EDIT_ROAD::exec()
{
    FormActivate();
    if (readFailed_) {
        LorkanPlus->D->OK_Stop(readMessage_);
        Tag = 0;
        idd_out = 0;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void TEV_EDIT_ROAD::ReadFailed(const QString& message)
{
    readFailed_ = true;
    readMessage_ = message;
}

bool TEV_EDIT_ROAD::ShowErrors(const QStringList& lines)
{
    if (lines.isEmpty())
        return false;
    LorkanPlus->D->InfoBox(lines.join(QString()), QStringLiteral("Niepoprawne dane"), 0xFFFFFF);
    return true;
}

bool TEV_EDIT_ROAD::Write(const std::function<bool(TEvWriter&)>& write)
{
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>Baza danych nie jest podłączona."));
        return false;
    }
    TEvWriter writer(*db);
    if (!write(writer)) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + richtext::escape(writer.lastError()));
        return false;
    }
    return true;
}
