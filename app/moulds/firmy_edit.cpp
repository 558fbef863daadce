/*
 * Builds the modal company dialog. The constructor lays out thirteen single-line edits in a
 * two-column grid and a description memo below them, then binds each one in order to a firmy
 * column through IU. FormActivate does its set-up once, guarded by first: it chooses the heading
 * by mode, and for edit and clone it loads the row, while for add it only presets the country.
 * XiButton1Click checks the required fields before Write saves.
 */
#include "app/moulds/firmy_edit.h"

#include "app/shell/maindatabase.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/richtext/richtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Delegates to the two-argument constructor with the database from MainDatabase().
TFIRMY_EDIT::TFIRMY_EDIT(QWidget* parent) : TFIRMY_EDIT(parent, MainDatabase()) {}

TFIRMY_EDIT::TFIRMY_EDIT(QWidget* parent, tdb::Database& db) : TIucEditDialog(parent, db)
{
    setObjectName(QStringLiteral("FIRMY_EDIT"));
    setWindowTitle(QStringLiteral("Firma"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    Label1 = Heading(QStringLiteral("Dodaj nową firmę"));
    outer->addWidget(Label1);

    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    g->setHorizontalSpacing(12);
    int cell = 0;
    // Fields in binding order with their column lengths; the first six are required.
    const auto edit = [&](const char* name, const char* caption, int maxLength, bool required) {
        auto* e = NewEdit(this, name, meString, maxLength, 220, false);
        // Sets the not-null flag that the required-field test of XiButton1Click works with.
        e->setDbi_notnull(required);
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(e);
        g->addWidget(l, (cell / 2) * 2, cell % 2);
        g->addWidget(e, (cell / 2) * 2 + 1, cell % 2);
        ++cell;
        return e;
    };
    MultiEdit1 = edit("MultiEdit1", "Nazwa", 200, true);
    MultiEdit2 = edit("MultiEdit2", "Nazwa skrócona", 100, true);
    MultiEdit4 = edit("MultiEdit4", "Kraj", 100, true);
    MultiEdit5 = edit("MultiEdit5", "Kod pocztowy", 30, true);
    MultiEdit6 = edit("MultiEdit6", "Miasto", 100, true);
    MultiEdit7 = edit("MultiEdit7", "Ulica", 200, true);
    MultiEdit8 = edit("MultiEdit8", "Telefon", 100, false);
    MultiEdit9 = edit("MultiEdit9", "Fax", 100, false);
    MultiEdit10 = edit("MultiEdit10", "Mail", 200, false);
    MultiEdit11 = edit("MultiEdit11", "Strona WWW", 400, false);
    // Gives the www edit its button, which is wired below to MultiEdit11ButtonClick.
    MultiEdit11->setMeButton(true);
    MultiEdit12 = edit("MultiEdit12", "Nip", 30, false);
    MultiEdit13 = edit("MultiEdit13", "Regon", 30, false);
    MultiEdit14 = edit("MultiEdit14", "Krótki opis", 200, false);
    outer->addLayout(g);
    outer->addWidget(new QLabel(QStringLiteral("Opis firmy"), this));
    AdvMemo1 = new QPlainTextEdit(this);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    outer->addWidget(AdvMemo1, 1);
    outer->addLayout(OkButtons());
    connect(MultiEdit11, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit11ButtonClick(); });
    resize(560, 520);

    // The As_me calls bind the columns through the running index i, so the order of the calls
    // fixes each field's position in IU; a new field needs a new call in its place.
    BindTable(QStringLiteral("firmy"));
    int i = 0;
    IU.As_me(i, QStringLiteral("nazwa"), MultiEdit1);
    IU.As_me(i, QStringLiteral("nazwas"), MultiEdit2);
    IU.As_me(i, QStringLiteral("kraj"), MultiEdit4);
    IU.As_me(i, QStringLiteral("kod"), MultiEdit5);
    IU.As_me(i, QStringLiteral("miasto"), MultiEdit6);
    IU.As_me(i, QStringLiteral("ulica"), MultiEdit7);
    IU.As_me(i, QStringLiteral("tel"), MultiEdit8);
    IU.As_me(i, QStringLiteral("fax"), MultiEdit9);
    IU.As_me(i, QStringLiteral("mail"), MultiEdit10);
    IU.As_me(i, QStringLiteral("www"), MultiEdit11);
    IU.As_me(i, QStringLiteral("nip"), MultiEdit12);
    IU.As_me(i, QStringLiteral("regon"), MultiEdit13);
    IU.As_me(i, QStringLiteral("sopis"), MultiEdit14);
    IU.As_advmemo(i, QStringLiteral("opis"), AdvMemo1);
}

TFIRMY_EDIT::~TFIRMY_EDIT() = default;

void TFIRMY_EDIT::FormActivate()
{
    // Activation can happen more than once; only the first one loads, so a later activation keeps
    // what the user has typed.
    if (first)
        return;
    first = true;
    LorkanPlus->VCL->ADVMemoSet(AdvMemo1);
    Label1->setText(ByMode(QStringLiteral("Dodaj nową firmę"), QStringLiteral("Edytuj firmę"),
                           QStringLiteral("Sklonuj firmę")));
    IU.mode = mode;
    // Modes 1 (edit) and 2 (clone) read row idd; any other mode, add included, starts empty except
    // for the country.
    if (mode == 1 || mode == 2) {
        IU.idd = idd;
        // A read failure goes to ReadFailed, with the database error escaped for rich text.
        if (!IU.GetData())
            ReadFailed(QStringLiteral("Nie udało się odczytać firmy<br>") + richtext::escape(IU.lastError()));
    } else {
        MultiEdit4->setVString(QStringLiteral("Polska"));
    }
}

void TFIRMY_EDIT::MultiEdit11ButtonClick()
{
    // An empty result, when nothing was chosen, leaves the current value as it was.
    const QString address = LorkanPlus->D->GetIEAdress(QString());
    if (!address.isEmpty())
        MultiEdit11->setVString(address);
}

void TFIRMY_EDIT::XiButton1Click()
{
    // While a required field is empty the user sees RequiredText and the dialog stays open; Write
    // is reached only when all six required fields are filled.
    if (IU.ME_NotNullTest()) {
        LorkanPlus->D->OK_Info(RequiredText());
        return;
    }
    Write();
}
