/*
 * Builds a register's confirmation tab, renders the current row's confirmation as rich text, and
 * runs the confirmation dialog and write. All three work on slot 1 of the register's data-set
 * array: TabText only reads it, while Run reads its current row and writes through TEvWriter.
 */
#include "app/maintenance/fp_confirm.h"

#include "app/events/evwriter.h"
#include "app/maintenance/historia_potwierdzenie.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerform.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/formbase.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/richtext/richtext.h"

#include <QBoxLayout>
#include <QLabel>

namespace fp_confirm {

// The page stays hidden until the register shows it as a list tab; confirm and the help handler
// are connected with r as context, so they are dropped when r is destroyed.
Tab AddTab(TRegisterForm& r, const char* confirmName, const char* helpName, const QString& caption,
           std::function<void()> loader, std::function<void()> confirm)
{
    Tab t;
    t.page = new QWidget(&r);
    t.page->setObjectName(QStringLiteral("AdvTabSheet_fp"));
    t.page->hide();
    t.label = new THTMLabel(t.page);
    t.label->setObjectName(QStringLiteral("HTMLabel3"));
    t.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    t.confirm = r.NewButton(t.page, confirmName, QStringLiteral("Potwierdź"));
    t.help = r.NewButton(t.page, helpName, QStringLiteral("?"));
    auto* fl = new QHBoxLayout(t.page);
    auto* fb = new QVBoxLayout;
    fb->addWidget(t.confirm);
    fb->addWidget(t.help);
    fb->addStretch();
    fl->addWidget(t.label, 1);
    fl->addLayout(fb);
    r.AddListTab(t.page, caption, std::move(loader));
    QObject::connect(t.confirm, &QAbstractButton::clicked, &r, std::move(confirm));
    QObject::connect(t.help, &QAbstractButton::clicked, &r,
                     [] { LorkanPlus->D->FastHelp(16, QStringLiteral("Szybka Pomoc")); });
    return t;
}

// Checked in order: no row gives an empty text, a kind without confirmation gives its fixed text
// before fp is read, and fp 0 gives the unconfirmed text. Values are escaped before entering the
// markup.
QString TabText(const TDSARRAY& dsa, bool applies)
{
    if (dsa.NoRecord(1))
        return QString();
    if (!applies)
        return QStringLiteral("nie dotyczy");
    if (dsa.FBNI(1, QStringLiteral("fp")) == 0)
        return QStringLiteral("obsługa zdarzenia nie została formalnie potwierdzona");
    const auto line = [](const QString& name, const QString& value) {
        return name + QStringLiteral("<ind=\"150\"><b>") + richtext::escape(value) + QStringLiteral("</b><br>");
    };
    return QStringLiteral("<font color=\"clBlue\">Obsługa zdarzenia została formalnie potwierdzona</font><br><br>")
        + line(QStringLiteral("Potwierdził"), dsa.FBN(1, QStringLiteral("fpo")))
        + line(QStringLiteral("Potwierdzono dnia"), dsa.FBNDate(1, QStringLiteral("fp_time")))
        + line(QStringLiteral("Formuła potwierdzenia"), dsa.FBN(1, QStringLiteral("fp_name")));
}

// Returns false, doing nothing, without a database or a row, or when the dialog does not end with
// Tag 10.
bool Run(TDSARRAY& dsa, const std::function<double()>& clock, const QString& failureText)
{
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db || dsa.NoRecord(1))
        return false;
    const int id = dsa.ID(1);
    THISTORIA_POTWIERDZENIE dlg(TFormBase::activeParent());
    dlg.clock = clock;
    dlg.Label3->setVisible(dsa.FBNI(1, QStringLiteral("fp")) != 0);
    dlg.MultiEdit2->setVString(dsa.FBN(1, QStringLiteral("fp_name")));
    dlg.exec();
    if (dlg.Tag != 10)
        return false;
    // The confirmation as the list showed it when the dialog opened.
    QVariantMap shown;
    // The four columns come from the row as the list fetched it, not read again from the database.
    const tdb::DataSet& ds = *dsa.A[1].DS;
    for (const char* column : {"fp", "fp_idp", "fp_time", "fp_name"})
        shown.insert(QLatin1String(column), ds.field(ds.currentRow(), QLatin1String(column)).asVariant());
    TEvWriter w(*db);
    if (!w.confirmRow(id, shown, LorkanPlus->USR->CU.id, dlg.MultiEdit1->vDate(), dlg.MultiEdit2->vString()))
        LorkanPlus->D->OK_Stop(failureText + richtext::escape(w.lastError()));
    return true;
}

} // namespace fp_confirm
