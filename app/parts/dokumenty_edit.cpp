/*
 * Adds, edits and clones one row of dokumenty through boxes the constructor binds to its columns.
 * FormActivate runs once: for edit and clone it reads row idd with SelectLines and puts the
 * mould's id into MultiEdit3's Tag, and for a new row it clears presence and the mould.
 * XiButton1Click checks the name and the mould before it calls Write, and done drops idd unless
 * Tag is 10.
 */
#include "app/parts/dokumenty_edit.h"

#include "app/shell/maindatabase.h"
#include "app/shell/utd_tools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/captionedcell.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/richtext/richtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>

#include <utility>

namespace {

// The dictionary the name button picks a phrase from.
constexpr int kKindsDictionary = 17;

QString esc(const QString& s) { return richtext::escape(s); }

} // namespace

QStringList TDOKUMENTY_EDIT::SelectLines()
{
    // Joins the mould the same way the register does, so forma reads as it does in the list; a
    // mould that is gone leaves forma_id null.
    return {QStringLiteral("select D.* , F.id as forma_id, F.nazwa ||' [ '||  F.Kod1 ||' ]'as forma "
                           "from Dokumenty D"),
            QStringLiteral(" left join formy F on F.id = D.id_m   where D.id =:id")};
}

// Delegates to the overload that takes the database, passing the configuration's main database.
TDOKUMENTY_EDIT::TDOKUMENTY_EDIT(QWidget* parent) : TDOKUMENTY_EDIT(parent, MainDatabase()) {}

TDOKUMENTY_EDIT::TDOKUMENTY_EDIT(QWidget* parent, tdb::Database& db) : TIucEditDialog(parent, db)
{
    setObjectName(QStringLiteral("DOKUMENTY"));
    setWindowTitle(QStringLiteral("Dokument"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    Label1 = Heading(QStringLiteral("Dodaj nowy dokument"));
    outer->addWidget(Label1);

    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    // Every box is 420 wide, and a boolean box always gets true for the last argument, whatever
    // side says.
    const auto edit = [this](const char* name, TMultiEditTyp typ, int maxLength, bool side) {
        return NewEdit(this, name, typ, maxLength, 420, side || typ == meBool);
    };
    MultiEdit1 = edit("MultiEdit1", meString, 200, true);
    MultiEdit1->setDbi_notnull(true);
    MultiEdit2 = edit("MultiEdit2", meBool, 0, false);
    // Read-only: its text comes only from the mould picker or from the row read, and its Tag holds
    // the mould id.
    MultiEdit3 = edit("MultiEdit3", meString, 0, true);
    MultiEdit3->setROnly(true);
    MultiEdit3->setDbi_notnull(true);
    MultiEdit4 = edit("MultiEdit4", meString, 200, false);
    MultiEdit5 = edit("MultiEdit5", meString, 200, false);
    MultiEdit6 = edit("MultiEdit6", meString, 500, false);
    int row = 0;
    // One captioned cell per row in column 0, in the order of this list.
    for (const auto& [caption, e] : {std::pair{"Nazwa dokumentu", MultiEdit1}, std::pair{"Dokument dostępny", MultiEdit2},
                                     std::pair{"Forma", MultiEdit3}, std::pair{"Lokalizacja 1", MultiEdit4},
                                     std::pair{"Lokalizacja kopii", MultiEdit5}, std::pair{"Uwagi", MultiEdit6}})
        AddCaptionedCell(g, row++, 0, QString::fromUtf8(caption), e);
    outer->addLayout(g);
    outer->addStretch();

    outer->addLayout(OkButtons());
    connect(MultiEdit1, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit1ButtonClick(); });
    connect(MultiEdit3, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit3ButtonClick(); });
    resize(480, 360);

    BindTable(QStringLiteral("dokumenty"));
    int i = 0;
    IU.As_me(i, QStringLiteral("nazwa"), MultiEdit1);
    IU.As_me(i, QStringLiteral("jest"), MultiEdit2);
    // forma is bound together with id_m, the column that MultiEdit3's Tag stands for.
    IU.As_me_join(i, QStringLiteral("forma"), QStringLiteral("id_m"), MultiEdit3);
    IU.As_me(i, QStringLiteral("lokalizacja"), MultiEdit4);
    IU.As_me(i, QStringLiteral("lokalizacja2"), MultiEdit5);
    IU.As_me(i, QStringLiteral("uwagi"), MultiEdit6);
}

TDOKUMENTY_EDIT::~TDOKUMENTY_EDIT() = default;

bool TDOKUMENTY_EDIT::readRow(QString& message)
{
    if (!IU.GetDataFrom(SelectLines())) {
        message = QStringLiteral("Nie udało się odczytać rekordu<br>") + esc(IU.lastError());
        return false;
    }
    // The mould as the join found it: 0 when the mould is gone, so "OK" asks for one.
    const tdb::DataSet& ds = IU.DS;
    const tdb::Field mould = ds.field(ds.currentRow(), QStringLiteral("forma_id"));
    MultiEdit3->Tag = mould.isNull() ? 0 : mould.asInt();
    return true;
}

void TDOKUMENTY_EDIT::FormActivate()
{
    // Later activations return at once, so the boxes are filled or reset only once per dialog.
    if (first)
        return;
    first = true;
    // Stays true while the boxes are filled from the row or reset, and goes back to false at the
    // end.
    no_set = true;
    Label1->setText(ByMode(QStringLiteral("Dodaj nowy dokument"), QStringLiteral("Edytuj dokument"),
                           QStringLiteral("Sklonuj dokument")));
    IU.mode = mode;
    IU.idd = idd;
    // Edit and clone both start from the stored row idd.
    if (mode == 1 || mode == 2) {
        if (QString message; !readRow(message))
            ReadFailed(message);
    } else {
        MultiEdit2->setVBool(false);
        // Tag 0 means no mould, so OK refuses until one is picked.
        MultiEdit3->Tag = 0;
    }
    no_set = false;
}

void TDOKUMENTY_EDIT::MultiEdit1ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kKindsDictionary, MultiEdit1); }

void TDOKUMENTY_EDIT::MultiEdit3ButtonClick() { TD_Tools->FormaToMultiEdit(MultiEdit3); }

void TDOKUMENTY_EDIT::XiButton1Click()
{
    // A name of only spaces counts as empty, and the mould counts by its Tag, not by the text
    // shown.
    if (MultiEdit1->vString().trimmed().isEmpty() || MultiEdit3->Tag == 0) {
        IU.ME_NotNullTest();
        // Nothing is written, and the dialog stays open for correction.
        LorkanPlus->D->OK_Info(RequiredText());
        return;
    }
    Write();
}

void TDOKUMENTY_EDIT::done(int r)
{
    // Tag is 10 only after a save, so a cancel or a failed read hands back idd 0.
    if (Tag != 10)
        idd = 0;
    TFormBase::done(r);
}
