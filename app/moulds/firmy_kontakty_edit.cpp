#include "app/moulds/firmy_kontakty_edit.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/richtext/richtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

tdb::Database& mainDatabase()
{
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db)
        throw tdb::Error(QStringLiteral("Baza danych nie jest podłączona."));
    return *db;
}

} // namespace

TFIRMY_KONTAKTY_EDIT::TFIRMY_KONTAKTY_EDIT(QWidget* parent) : TFIRMY_KONTAKTY_EDIT(parent, mainDatabase()) {}

TFIRMY_KONTAKTY_EDIT::TFIRMY_KONTAKTY_EDIT(QWidget* parent, tdb::Database& db) : TFormBase(parent), IU(db)
{
    setObjectName(QStringLiteral("FIRMY_KONTAKTY_EDIT"));
    setWindowTitle(QStringLiteral("Edytuj kontakt"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    int row = 0;
    const auto edit = [&](const char* name, const char* caption, int maxLength) {
        auto* e = new TMultiEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMeMode(meString);
        e->setMeButton(false);
        e->setMinimumWidth(300);
        e->setFixedHeight(22);
        e->edit()->setMaxLength(maxLength);
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row++, 1);
        return e;
    };
    MultiEdit1 = edit("MultiEdit1", "Kontakt", 200);
    MultiEdit2 = edit("MultiEdit2", "Uwagi", 200);
    MultiEdit3 = edit("MultiEdit3", "Telefon", 100);
    MultiEdit4 = edit("MultiEdit4", "E-Mail", 200);
    MultiEdit5 = edit("MultiEdit5", "GG", 50);
    MultiEdit6 = edit("MultiEdit6", "Skype", 100);
    outer->addLayout(g);
    const TOkCancelRow okRow = OkCancelRow(this);
    XiButton1 = okRow.ok;
    XiButton2 = okRow.cancel;
    outer->addLayout(okRow.row);
    connect(XiButton1, &QAbstractButton::clicked, this, &TFIRMY_KONTAKTY_EDIT::XiButton1Click);
    connect(XiButton2, &QAbstractButton::clicked, this, &TFIRMY_KONTAKTY_EDIT::XiButton2Click);
}

TFIRMY_KONTAKTY_EDIT::~TFIRMY_KONTAKTY_EDIT() = default;

int TFIRMY_KONTAKTY_EDIT::exec()
{
    if (k_numer < 1 || k_numer > 3 || idd <= 0) {
        Tag = 0;
        return QDialog::Rejected;
    }
    const QString p = QStringLiteral("k%1").arg(k_numer);
    IU.create();
    IU.tabela = QStringLiteral("firmy");
    IU.use_g = false;
    int i = 0;
    IU.As_me(i, p + QStringLiteral("name"), MultiEdit1);
    IU.As_me(i, p + QStringLiteral("n2"), MultiEdit2);
    IU.As_me(i, p + QStringLiteral("tel"), MultiEdit3);
    IU.As_me(i, p + QStringLiteral("mail"), MultiEdit4);
    IU.As_me(i, p + QStringLiteral("gg"), MultiEdit5);
    IU.As_me(i, p + QStringLiteral("skeyp"), MultiEdit6);
    IU.mode = mode;
    IU.idd = idd;
    if (!IU.GetData()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się odczytać firmy<br>") + richtext::escape(IU.lastError()));
        Tag = 0;
        return QDialog::Rejected;
    }
    return TFormBase::exec();
}

void TFIRMY_KONTAKTY_EDIT::XiButton1Click()
{
    if (IU.OK() == 0) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + richtext::escape(IU.lastError()));
        return;
    }
    Tag = 10;
    accept();
}

void TFIRMY_KONTAKTY_EDIT::XiButton2Click()
{
    Tag = 0;
    reject();
}
