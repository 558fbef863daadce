/*
 * Builds the contact-slot dialog. The constructor lays out six captioned edits, and exec refuses a
 * bad slot or company before anything is shown. FormActivate then binds the edits to that slot's
 * columns and reads the row, once. The binding waits for FormActivate because the caller sets
 * k_numer after construction. The mode is set to 1 here, so the dialog edits an existing row and
 * adds none.
 */
#include "app/moulds/firmy_kontakty_edit.h"

#include "app/shell/maindatabase.h"
#include "framework/dataui/multiedit.h"
#include "platform/richtext/richtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFIRMY_KONTAKTY_EDIT::TFIRMY_KONTAKTY_EDIT(QWidget* parent) : TFIRMY_KONTAKTY_EDIT(parent, MainDatabase()) {}

TFIRMY_KONTAKTY_EDIT::TFIRMY_KONTAKTY_EDIT(QWidget* parent, tdb::Database& db) : TIucEditDialog(parent, db)
{
    // Edit mode by default; TFIRMY sets the same value again before exec.
    mode = 1;
    setObjectName(QStringLiteral("FIRMY_KONTAKTY_EDIT"));
    setWindowTitle(QStringLiteral("Edytuj kontakt"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    int row = 0;
    // Label in column 0 and edit in column 1, one grid row per field; none of the fields is marked
    // as required.
    const auto edit = [&](const char* name, const char* caption, int maxLength) {
        TMultiEdit* e = NewEdit(this, name, meString, maxLength, 300, false);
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
    outer->addLayout(OkButtons());
}

TFIRMY_KONTAKTY_EDIT::~TFIRMY_KONTAKTY_EDIT() = default;

int TFIRMY_KONTAKTY_EDIT::exec()
{
    // Tag is cleared, so a caller testing for Tag == 10 sees no save.
    if (k_numer < 1 || k_numer > 3 || idd <= 0) {
        Tag = 0;
        return QDialog::Rejected;
    }
    return TIucEditDialog::exec();
}

void TFIRMY_KONTAKTY_EDIT::FormActivate()
{
    if (first)
        return;
    first = true;
    // Column prefix of the slot: k_numer 2 gives k2, so MultiEdit1 binds to k2name.
    const QString p = QStringLiteral("k%1").arg(k_numer);
    // IU is set up by hand on table firmy with use_g off instead of through BindTable, so only the
    // six slot columns are bound.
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
    if (!IU.GetData())
        ReadFailed(QStringLiteral("Nie udało się odczytać firmy<br>") + richtext::escape(IU.lastError()));
}

// Saves with no required-field check: every slot field may be left empty.
void TFIRMY_KONTAKTY_EDIT::XiButton1Click() { Write(); }
