/*
 * Builds the dialog that adds or edits one zasoby row: four edits laid out two grid rows per
 * field, helper buttons, and the shared OK buttons. It then binds the edits to the table through
 * IU in column order, with the icon kind held as a plain integer. FormActivate runs once, loading
 * the row in mode 1 or clearing the icon and folder flag otherwise. The path picker sets ico, and
 * XiButton1Click copies ico into the record just before Write.
 */
#include "app/parts/zasoby_edit.h"

#include "app/parts/zasoby_paths.h"
#include "app/shell/maindatabase.h"
#include "app/shell/utd_set.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "platform/richtext/richtext.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// Delegates to the two-argument constructor with MainDatabase().
TZASOBY_EDIT::TZASOBY_EDIT(QWidget* parent) : TZASOBY_EDIT(parent, MainDatabase()) {}

TZASOBY_EDIT::TZASOBY_EDIT(QWidget* parent, tdb::Database& db) : TIucEditDialog(parent, db)
{
    setObjectName(QStringLiteral("ZASOBY_EDIT"));
    setWindowTitle(QStringLiteral("Zasoby"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    Label2 = new QLabel(QStringLiteral("Pliki, katalogi z plikami, zdjecia, filmy, pdfy etc"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = Heading(QStringLiteral("Dodaj nowy plik"));
    outer->addWidget(Label2);
    outer->addWidget(Label1);

    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    int row = 0;
    // Each field takes two grid rows, the label above its edit, so row advances twice per call.
    const auto edit = [&](const char* name, TMultiEditTyp typ, const char* caption, int maxLength) {
        auto* e = NewEdit(this, name, typ, maxLength, 420, typ == meBool);
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(e);
        g->addWidget(l, row++, 0);
        g->addWidget(e, row++, 0);
        return e;
    };
    MultiEdit1 = edit("MultiEdit1", meString, "Nazwa", 200);
    MultiEdit1->setDbi_notnull(true);
    MultiEdit2 = edit("MultiEdit2", meString, "Uwagi", 500);
    MultiEdit3 = edit("MultiEdit3", meString, "Lokalizacja pliku", 1000);
    MultiEdit3->setDbi_notnull(true);
    MultiEdit3->setMeButton(true);
    MultiEdit4 = edit("MultiEdit4", meBool, "Otwieraj zawsze folder w którym znajduje się wskazany plik", 0);
    outer->addLayout(g);

    const auto button = [this](const char* name, const QString& text) {
        return NewSilverButton(this, QLatin1String(name), text);
    };
    XiButton3 = button("XiButton3", QStringLiteral("nazwa pliku jako nazwa"));
    XiButton4 = button("XiButton4", QStringLiteral("Eksploruj katalog ZASOBY"));
    XiButton5 = button("XiButton5", QStringLiteral("?"));
    auto* tools = new QHBoxLayout;
    tools->addWidget(XiButton3);
    tools->addWidget(XiButton4);
    tools->addStretch();
    tools->addWidget(XiButton5);
    outer->addLayout(tools);
    outer->addStretch();
    outer->addLayout(OkButtons());
    connect(XiButton3, &QAbstractButton::clicked, this, &TZASOBY_EDIT::XiButton3Click);
    connect(XiButton4, &QAbstractButton::clicked, this, &TZASOBY_EDIT::XiButton4Click);
    connect(XiButton5, &QAbstractButton::clicked, this,
            [] { LorkanPlus->D->FastHelp(5, QStringLiteral("Szybka Pomoc")); });
    connect(MultiEdit3, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit3ButtonClick(); });
    resize(520, 330);

    BindTable(QStringLiteral("zasoby"));
    // Ico is bound first, which is why the code below reads and writes it as IU.C[0].
    int i = 0;
    IU.As_vInt(i, QStringLiteral("Ico"));
    IU.As_me(i, QStringLiteral("nazwa"), MultiEdit1);
    IU.As_me(i, QStringLiteral("uwagi"), MultiEdit2);
    IU.As_me(i, QStringLiteral("path"), MultiEdit3);
    IU.As_me(i, QStringLiteral("ofolder"), MultiEdit4);
}

TZASOBY_EDIT::~TZASOBY_EDIT() = default;

void TZASOBY_EDIT::FormActivate()
{
    // first stops a second activation from reloading the record and discarding what the user
    // typed.
    if (first)
        return;
    first = true;
    Label1->setText(mode == 1 ? QStringLiteral("Edytuj informację o pliku") : QStringLiteral("Dodaj nowy plik"));
    IU.mode = mode;
    if (mode == 1) {
        IU.idd = idd;
        if (!IU.GetData())
            ReadFailed(QStringLiteral("Nie udało się odczytać rekordu<br>") + richtext::escape(IU.lastError()));
    } else {
        // A new row starts with icon kind 0 and the folder flag off. In edit mode ico instead
        // takes the loaded value, so a row whose path is not re-picked keeps its icon.
        IU.C[0].vint = 0;
        MultiEdit4->setVBool(false);
    }
    ico = IU.C[0].vint;
}

void TZASOBY_EDIT::MultiEdit3ButtonClick()
{
    // Not the platform's own dialog: the same one everywhere, and tests answer it.
    QFileDialog dlg(this, QStringLiteral("Wskaż plik"), td_set.zpath);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString chosen = dlg.selectedFiles().constFirst();
    // With base "D:/Z" and chosen "D:/Z/a/b.pdf" this stores "a/b.pdf" and sets ico to 2. A file
    // outside the base folder gets a relative path that climbs out of it.
    MultiEdit3->setVString(resources::relativePath(td_set.zpath, chosen));
    ico = resources::iconIndex(chosen);
}

void TZASOBY_EDIT::XiButton3Click()
{
    const QString path = MultiEdit3->vString();
    // "a/b.pdf" becomes "b.pdf". An empty path leaves the name untouched.
    if (!path.isEmpty())
        MultiEdit1->setVString(resources::fileName(path));
}

void TZASOBY_EDIT::XiButton4Click()
{
    if (td_set.zpath.isEmpty()) {
        LorkanPlus->D->OK_Info(resources::emptyBaseText());
        return;
    }
    resources::openLocal(td_set.zpath);
}

void TZASOBY_EDIT::XiButton1Click()
{
    // Fields are trimmed, so blanks alone count as empty and nothing is written.
    if (MultiEdit1->vString().trimmed().isEmpty() || MultiEdit3->vString().trimmed().isEmpty()) {
        IU.ME_NotNullTest();
        LorkanPlus->D->OK_Info(RequiredText());
        return;
    }
    // The picker changes only ico, so it is copied into the bound column here, right before Write.
    IU.C[0].vint = ico;
    Write();
}
