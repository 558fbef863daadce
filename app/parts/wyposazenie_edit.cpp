/*
 * A modal dialog over one wyposazenie row of a mould, laid out as a single grid and bound to
 * columns through IU. Three bindings have no edits, id_f, foto1 and producent_id, and are reached
 * by fixed indices. Add mode fills id_f from idf; edit and clone read foto1 and producent_id into
 * foto_id and firma_id; XiButton1Click writes both back before saving. For a new row an import
 * button copies a part from the standard-parts register, including its photo and producer.
 */
#include "app/parts/wyposazenie_edit.h"

#include "app/parts/normalia_common.h"
#include "app/shell/maindatabase.h"
#include "app/shell/utd_fo.h"
#include "framework/dataui/captionedcell.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Bindings kept as values of IU.
constexpr int kIdF = 0;
// These must match the order of the first three As_vInt calls in the constructor; moving or
// inserting a binding before them shifts the indices.
constexpr int kFoto = 1;
constexpr int kProducer = 2;

} // namespace

QStringList TWYPOSAZENIE_EDIT::SelectLines()
{
    return {QStringLiteral("select W.* from wyposazenie W"), QStringLiteral("where W.id=:id")};
}

TWYPOSAZENIE_EDIT::TWYPOSAZENIE_EDIT(QWidget* parent) : TWYPOSAZENIE_EDIT(parent, MainDatabase()) {}

TWYPOSAZENIE_EDIT::TWYPOSAZENIE_EDIT(QWidget* parent, tdb::Database& db) : TIucEditDialog(parent, db)
{
    setObjectName(QStringLiteral("WYPOSAZENIE_EDIT"));
    setWindowTitle(QStringLiteral("Wyposażenie formy"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    Label1 = Heading();
    outer->addWidget(Label1);

    const auto edit = [this](const char* name, TMultiEditTyp typ, int maxLength, bool side = false) {
        // Yes/no edits are given side placement like the ones marked explicitly.
        return NewEdit(this, name, typ, maxLength, 220, side || typ == meBool);
    };
    MultiEdit1 = edit("MultiEdit1", meString, 200);
    MultiEdit1->setDbi_notnull(true);
    MultiEdit2 = edit("MultiEdit2", meString, 100);
    MultiEdit3 = edit("MultiEdit3", meBool, 0);
    MultiEdit4 = edit("MultiEdit4", meInteger, 0);
    MultiEdit5 = edit("MultiEdit5", meString, 100);
    MultiEdit6 = edit("MultiEdit6", meString, 100);
    MultiEdit7 = edit("MultiEdit7", meString, 500);
    MultiEdit8 = edit("MultiEdit8", meString, 200, true);
    MultiEdit8->setROnly(true);
    MultiEdit9 = edit("MultiEdit9", meString, 400, true);
    MultiEdit10 = edit("MultiEdit10", meFloat, 0);
    Label_BF = new QLabel(QStringLiteral("BF"), this);
    Label_BF->setObjectName(QStringLiteral("Label_BF"));
    Label_BF->hide();
    XiButton_import =
        NewSilverButton(this, QStringLiteral("XiButton_import"), QStringLiteral("Importuj z rejestru norrmalia"));
    // It stays hidden until FormActivate shows it for a new row.
    XiButton_import->hide();
    outer->addWidget(XiButton_import);

    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    AddCaptionedCell(g, 0, 0, QStringLiteral("Nazwa"), MultiEdit1);
    AddCaptionedCell(g, 0, 1, QStringLiteral("Symbol"), MultiEdit2);
    AddCaptionedCell(g, 1, 0, QStringLiteral("Wchodzi w sklad formy"), MultiEdit3);
    AddCaptionedCell(g, 1, 1, QStringLiteral("Ilość"), MultiEdit4);
    AddCaptionedCell(g, 2, 0, QStringLiteral("Nr. Referencyjny"), MultiEdit5);
    AddCaptionedCell(g, 2, 1, QStringLiteral("Nr. Zamówieniowy"), MultiEdit6);
    AddCaptionedCell(g, 3, 0, QStringLiteral("Opis"), MultiEdit7);
    AddCaptionedCell(g, 3, 1, QStringLiteral("Producent"), MultiEdit8, Label_BF);
    AddCaptionedCell(g, 4, 0, QStringLiteral("Strona WWW"), MultiEdit9);
    AddCaptionedCell(g, 4, 1, QStringLiteral("Cena"), MultiEdit10);
    outer->addLayout(g);
    outer->addStretch();
    outer->addLayout(OkButtons());
    connect(XiButton_import, &QAbstractButton::clicked, this, &TWYPOSAZENIE_EDIT::XiButton_importClick);
    connect(MultiEdit8, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit8ButtonClick(); });
    connect(MultiEdit9, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit9ButtonClick(); });
    resize(600, 380);

    BindTable(QStringLiteral("wyposazenie"));
    int i = 0;
    // id_f, foto1 and producent_id are bound first, as indices 0 to 2.
    IU.As_vInt(i, QStringLiteral("id_f"));
    IU.As_vInt(i, QStringLiteral("foto1"));
    IU.As_vInt(i, QStringLiteral("producent_id"));
    IU.As_me(i, QStringLiteral("nazwa"), MultiEdit1);
    IU.As_me(i, QStringLiteral("symbol"), MultiEdit2);
    IU.As_me(i, QStringLiteral("wf"), MultiEdit3);
    IU.As_me(i, QStringLiteral("szt"), MultiEdit4);
    IU.As_me(i, QStringLiteral("nrreferencyjny"), MultiEdit5);
    IU.As_me(i, QStringLiteral("nrzamowieniowy"), MultiEdit6);
    IU.As_me(i, QStringLiteral("opis"), MultiEdit7);
    IU.As_me(i, QStringLiteral("producent"), MultiEdit8);
    IU.As_me(i, QStringLiteral("www"), MultiEdit9);
    IU.As_me(i, QStringLiteral("cena"), MultiEdit10);
}

TWYPOSAZENIE_EDIT::~TWYPOSAZENIE_EDIT() = default;

void TWYPOSAZENIE_EDIT::FormActivate()
{
    // The load runs only on the first activation.
    if (first)
        return;
    first = true;
    no_set = true;
    Label1->setText(ByMode(QStringLiteral("Dodaj nową ...."), QStringLiteral("Edytuj ...."),
                           QStringLiteral("Sklonuj .....")));
    IU.mode = mode;
    IU.idd = idd;
    if (mode == 1 || mode == 2) {
        if (!ReadRow(SelectLines()))
            return;
        // The stored ids go into the fields that the save writes back; the producer is also
        // mirrored on MultiEdit8's Tag for the picker.
        foto_id = IU.C[kFoto].vint;
        firma_id = IU.C[kProducer].vint;
        MultiEdit8->Tag = firma_id;
    } else {
        // A new row belongs to the mould given in idf and starts marked as part of the mould, with
        // a count of 1.
        IU.C[kIdF].vint = idf;
        MultiEdit3->SetIntAsBool(1);
        MultiEdit4->setVInt(1);
        XiButton_import->show();
    }
    Label_BF->setVisible(firma_id != 0);
    no_set = false;
}

void TWYPOSAZENIE_EDIT::XiButton_importClick()
{
    // Nothing changes when GetNormalia returns false.
    if (!TD_FO->GetNormalia())
        return;
    const TNormalia_Import& ni = TD_FO->NI;
    // Only the name, symbol, both numbers and the producer are copied; the description, address,
    // price, count and mould flag keep their values.
    MultiEdit1->setVString(ni.nazwa);
    MultiEdit2->setVString(ni.symbol);
    MultiEdit5->setVString(ni.nr_ref);
    MultiEdit6->setVString(ni.nr_zam);
    MultiEdit8->setVString(ni.firma);
    MultiEdit8->Tag = ni.firma_id;
    firma_id = ni.firma_id;
    Label_BF->setVisible(firma_id != 0);
    // The part's photo id is kept and saved into foto1 with the row.
    foto_id = ni.foto;
}

void TWYPOSAZENIE_EDIT::MultiEdit8ButtonClick() { normalia_common::PickProducer(MultiEdit8, firma_id, Label_BF); }

void TWYPOSAZENIE_EDIT::MultiEdit9ButtonClick() { normalia_common::PickAddress(MultiEdit9); }

void TWYPOSAZENIE_EDIT::XiButton1Click()
{
    // Both ids are written before validation, so the saved row carries the stored or imported
    // photo and the last producer set.
    IU.C[kFoto].vint = foto_id;
    IU.C[kProducer].vint = firma_id;
    if (InputValid())
        Write();
}
