/*
 * A modal dialog over one normalia row. The constructor lays out two tabs and binds each edit to a
 * column through IU; FormActivate loads the row once for edit or clone, and XiButton1Click writes
 * it back. The producer comes from the shared company picker, with its id kept in firma_id and
 * shown by the BF label. The file link comes from the resources register, with file_id kept in
 * MultiEdit9's Tag. The first binding, producent_id, has no edit and is filled from firma_id only
 * at save time.
 */
#include "app/parts/normalia_edit.h"

#include "app/parts/normalia_common.h"
#include "app/shell/maindatabase.h"
#include "app/shell/utd_fo.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/captionedcell.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/query.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

QStringList TNORMALIA_EDIT::SelectLines()
{
    // The left join keeps parts that have no file; lplik and lplikid come from the joined resource
    // and are null when file_id matches nothing.
    return {QStringLiteral("select N.*, Z.nazwa as lplik, Z.id as lplikid from normalia N"),
            QStringLiteral(" left join Zasoby Z on z.id = N.file_id"), QStringLiteral("where N.id=:id")};
}

// The one-argument form uses the main database.
TNORMALIA_EDIT::TNORMALIA_EDIT(QWidget* parent) : TNORMALIA_EDIT(parent, MainDatabase()) {}

TNORMALIA_EDIT::TNORMALIA_EDIT(QWidget* parent, tdb::Database& db) : TIucEditDialog(parent, db), db_(db)
{
    setObjectName(QStringLiteral("NORMALIA_EDIT"));
    setWindowTitle(QStringLiteral("Normalia"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    Label2 = new QLabel(QStringLiteral("Normalia - standardowe części do budowy form"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = Heading();
    outer->addWidget(Label2);
    outer->addWidget(Label1);

    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    auto* page = new QWidget(AdvPageControl1);
    auto* g = new QGridLayout(page);
    g->setVerticalSpacing(1);
    const auto edit = [page](const char* name, TMultiEditTyp typ, int maxLength, bool side = false) {
        return NewEdit(page, name, typ, maxLength, 220, side);
    };
    MultiEdit1 = edit("MultiEdit1", meString, 200);
    MultiEdit1->setDbi_notnull(true);
    MultiEdit2 = edit("MultiEdit2", meString, 100);
    MultiEdit3 = edit("MultiEdit3", meString, 100);
    MultiEdit4 = edit("MultiEdit4", meString, 100);
    MultiEdit5 = edit("MultiEdit5", meString, 500);
    MultiEdit6 = edit("MultiEdit6", meString, 200, true);
    // MultiEdit6 and MultiEdit9 are read-only, so their values change only through the button
    // handlers below.
    MultiEdit6->setROnly(true);
    MultiEdit7 = edit("MultiEdit7", meString, 400, true);
    MultiEdit8 = edit("MultiEdit8", meFloat, 0);
    MultiEdit9 = edit("MultiEdit9", meString, 0, true);
    MultiEdit9->setROnly(true);
    Label_BF = new QLabel(QStringLiteral("BF"), page);
    Label_BF->setObjectName(QStringLiteral("Label_BF"));
    Label_BF->hide();
    AddCaptionedCell(g, 0, 0, QStringLiteral("Nazwa"), MultiEdit1);
    AddCaptionedCell(g, 0, 1, QStringLiteral("Symbol"), MultiEdit2);
    AddCaptionedCell(g, 1, 0, QStringLiteral("Nr. referencyjny"), MultiEdit3);
    AddCaptionedCell(g, 1, 1, QStringLiteral("Nr. Zamówieniowy"), MultiEdit4);
    AddCaptionedCell(g, 2, 0, QStringLiteral("Opis"), MultiEdit5);
    AddCaptionedCell(g, 2, 1, QStringLiteral("Producent / Dystrybutor"), MultiEdit6, Label_BF);
    AddCaptionedCell(g, 3, 0, QStringLiteral("Strona WWW"), MultiEdit7);
    AddCaptionedCell(g, 3, 1, QStringLiteral("Cena"), MultiEdit8);
    AddCaptionedCell(g, 4, 0, QStringLiteral("Link do pliku z katalogu zasobów"), MultiEdit9);
    g->setRowStretch(10, 1);
    AdvPageControl1->addTab(page, QStringLiteral("Dane"));
    AdvMemo1 = new QPlainTextEdit(AdvPageControl1);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    AdvPageControl1->addTab(AdvMemo1, QStringLiteral("Opis / uwagi"));
    outer->addWidget(AdvPageControl1, 1);

    QHBoxLayout* okRow = OkButtons();
    XiButton_help = NewSilverButton(this, QStringLiteral("XiButton_help"), QStringLiteral("?"));
    okRow->insertWidget(0, XiButton_help);
    outer->addLayout(okRow);
    connect(XiButton_help, &QAbstractButton::clicked, this,
            [] { LorkanPlus->D->FastHelp(14, QStringLiteral("Szybka Pomoc")); });
    connect(MultiEdit6, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit6ButtonClick(); });
    connect(MultiEdit7, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit7ButtonClick(); });
    connect(MultiEdit9, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit9ButtonClick(); });
    resize(640, 420);

    BindTable(QStringLiteral("normalia"));
    // producent_id is bound first, as IU.C[0], which FormActivate and XiButton1Click use directly;
    // inserting a binding ahead of it would break both.
    int i = 0;
    IU.As_vInt(i, QStringLiteral("producent_id"));
    IU.As_me(i, QStringLiteral("nazwa"), MultiEdit1);
    IU.As_me(i, QStringLiteral("symbol"), MultiEdit2);
    IU.As_me(i, QStringLiteral("nrreferencyjny"), MultiEdit3);
    IU.As_me(i, QStringLiteral("nrzamowieniowy"), MultiEdit4);
    IU.As_me(i, QStringLiteral("opis"), MultiEdit5);
    IU.As_me(i, QStringLiteral("producent"), MultiEdit6);
    IU.As_me(i, QStringLiteral("www"), MultiEdit7);
    IU.As_me(i, QStringLiteral("cena"), MultiEdit8);
    // MultiEdit9 shows the resource name, while the column saved is file_id.
    IU.As_me_join(i, QStringLiteral("lplik"), QStringLiteral("file_id"), MultiEdit9);
    IU.As_advmemo(i, QStringLiteral("uwagi"), AdvMemo1);
}

TNORMALIA_EDIT::~TNORMALIA_EDIT() = default;

void TNORMALIA_EDIT::FormActivate()
{
    // first makes the load run only on the first activation, so activating the dialog again keeps
    // the user's edits.
    if (first)
        return;
    first = true;
    // no_set stays true while the fields are being filled.
    no_set = true;
    LorkanPlus->VCL->ADVMemoSet(AdvMemo1);
    Label1->setText(ByMode(QStringLiteral("Dodaj nową pozycję normaliów"), QStringLiteral("Edytuj "),
                           QStringLiteral("Sklonuj ")));
    AdvPageControl1->setCurrentIndex(0);
    IU.mode = mode;
    IU.idd = idd;
    // Add mode starts with no company, so BF is hidden.
    firma_id = 0;
    if (mode == 1 || mode == 2) {
        // Edit and clone read the row by idd; if the read fails, nothing further is set.
        if (!ReadRow(SelectLines()))
            return;
        // firma_id comes from producent_id and is mirrored in MultiEdit6's Tag, which PickProducer
        // hands to FirmaSetEx.
        firma_id = IU.C[0].vint;
        MultiEdit6->Tag = firma_id;
    }
    Label_BF->setVisible(firma_id != 0);
    no_set = false;
}

void TNORMALIA_EDIT::MultiEdit6ButtonClick() { normalia_common::PickProducer(MultiEdit6, firma_id, Label_BF); }

void TNORMALIA_EDIT::MultiEdit7ButtonClick() { normalia_common::PickAddress(MultiEdit7); }

void TNORMALIA_EDIT::MultiEdit9ButtonClick()
{
    // ZasobyLink gets the current file_id; a result of 0 or below keeps the present link.
    const int id = TD_FO->ZasobyLink(MultiEdit9->Tag);
    if (id <= 0)
        return;
    tdb::Query q(db_);
    // The Tag takes the new id first, then the edit shows that resource's nazwa read from zasoby.
    MultiEdit9->Tag = id;
    MultiEdit9->setVString(Vsys->myFib.GetString(q, id, QStringLiteral("zasoby"), QStringLiteral("nazwa")));
}

void TNORMALIA_EDIT::XiButton1Click()
{
    // The picked company id, or 0 for a typed name, goes into producent_id before validation, so a
    // refused save keeps it set for the next try.
    IU.C[0].vint = firma_id;
    if (InputValid())
        Write();
}
