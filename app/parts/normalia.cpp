/*
 * Configures the generic register form for the normalia table: the select that joins each row to
 * its resource file, the marked-rows condition, the linked index, the delete procedure, the edit
 * right and the tabs. DeclareColumns lays out the grid, print, search and card columns. CardFill
 * supplies the two ids the card's links need, and sgvgAnchorClick follows those links. RunEditor
 * opens TNORMALIA_EDIT for a row, and XiButton_yesClick copies the chosen row into TD_FO->NI
 * before the base completes the choice. The tab handlers fill the notes memo, the photos and the
 * web pane from the current row.
 */
#include "app/parts/normalia.h"

#include "app/parts/normalia_edit.h"
#include "app/shell/utd_fo.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/ln_wf.h"
#include "framework/core/photoslot.h"
#include "framework/core/registerhelpers.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/ibtimer.h"
#include "framework/dataui/vxdbgrid.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPlainTextEdit>

#include <memory>

namespace {

constexpr int kIndexDictionary = 12;
constexpr int kWebPane = 9;

} // namespace

TNORMALIA::TNORMALIA(QWidget* parent) : TRegisterForm(parent, Variant::Registry)
{
    setObjectName(QStringLiteral("TNORMALIA"));
    DO_N = WDO;
    Table = QStringLiteral("normalia");
    SelectLines = {QStringLiteral("select N.* , Z.nazwa as zplik, Z.id as zplikid from normalia N"),
                   QStringLiteral(" left join Zasoby Z on z.id = N.file_id")};
    BaseClause = QStringLiteral("where N.id >0");
    // m is the column that DeclareColumns declares first, captioned MK.
    MarkCondition = QStringLiteral("and N.M=1");
    Index = LinkedIndex(kIndexDictionary, QStringLiteral("N"), QStringLiteral("normalia_l"), QStringLiteral("idn"),
                        QStringLiteral("normaliów"));
    EditRight = rights::EditStandardParts;
    DeleteProcedure = QStringLiteral("delete_normalia");
    DeleteQuestionField = QStringLiteral("nazwa");
    ListName = QStringLiteral("Aparaty");
    PrintHeading = QStringLiteral("Normalia");
    CardVisibleByDefault = false;
    ibtimer1->setDelay(2);
    FiltersLayout->addStretch();

    AddIndexTab(QStringLiteral("Indeks"));
    // The filter installed here lets eventFilter give the index grid focus when the pointer enters
    // it.
    XDBGrid_indeks->viewport()->installEventFilter(this);

    AdvTabSheet_uwagi = new QWidget(this);
    AdvTabSheet_uwagi->setObjectName(QStringLiteral("AdvTabSheet_uwagi"));
    AdvTabSheet_uwagi->hide();
    auto* ul = new QHBoxLayout(AdvTabSheet_uwagi);
    Photo = AddPhotoSlot(AdvTabSheet_uwagi, QStringLiteral("foto"), QStringLiteral("symbol"));
    ul->addWidget(Photo, 0, Qt::AlignTop);
    AdvMemo_uwagi = new QPlainTextEdit(AdvTabSheet_uwagi);
    AdvMemo_uwagi->setObjectName(QStringLiteral("AdvMemo_uwagi"));
    AdvMemo_uwagi->setReadOnly(true);
    ul->addWidget(AdvMemo_uwagi, 1);
    // GetData_Uwagi is this tab's fill handler; it loads the notes and the photos of the current
    // row.
    AddListTab(AdvTabSheet_uwagi, QStringLiteral("Zdjęcie, Opis / Uwagi"), [this] { GetData_Uwagi(); });
    AddPaneTab(kWebPane, QStringLiteral("Strona WWW"), -1, [this] { SetWebAddress(); });
}

void TNORMALIA::DeclareColumns(TVarlenDataObject& d)
{
    // i is the 1-based column number; each declaration pre-increments it, and the F[i] lines after
    // it adjust that same column.
    int i = 0;
    d.FasBool(++i, QStringLiteral("m"), QStringLiteral("MK"), true, 0);
    d.F[i].Grid1.width = 22;
    // The six text columns: grid width, print width; all exported, found, printed, on the card.
    const struct {
        const char* field;
        const char* caption;
        int width;
        int printWidth;
    } texts[] = {
        {"nazwa", "Nazwa", 180, 180},
        {"symbol", "Symbol", 120, 90},
        {"opis", "Opis", 180, 150},
        {"nrreferencyjny", "Nr. Referencyjny", 120, 80},
        {"nrzamowieniowy", "Nr. Zamówieniowy", 120, 80},
        {"producent", "Producent", 180, 100},
    };
    for (const auto& t : texts) {
        // Example: "symbol" is column 3, 120 wide in the grid and 90 in print, usable as a sort
        // order and shown on the card.
        d.FasString(++i, QLatin1String(t.field), QString::fromUtf8(t.caption), true, t.width, 0, 0);
        d.F[i].Grid1.use_as_order = true;
        d.F[i].VGrid.Use = true;
        d.PESet(i, true, true, true, t.printWidth, 0);
    }
    // A typed producer (company id 0) is no link.
    d.F[i].VGrid.NameLink = QStringLiteral("FIRMA");
    d.F[i].VGrid.NrsValue = 1;
    // zplik, declared with width 0, links as ZASOB through value slot 2.
    d.FasString(++i, QStringLiteral("zplik"), QStringLiteral("Plik z zasobów"), false, 0, 0, 0);
    d.F[i].VGrid.Use = true;
    d.F[i].VGrid.NameLink = QStringLiteral("ZASOB");
    d.F[i].VGrid.NrsValue = 2;
    // Both link values start at 0; CardFill sets them for each row.
    d.VGValue1 = 0;
    d.VGValue2 = 0;
}

// No command is handled here; every command gives 0.
int TNORMALIA::CommandGetSet(int, int) { return 0; }

void TNORMALIA::CardFill()
{
    if (WDO) {
        const bool none = DSA->NoRecord(1);
        // The ids for the FIRMA and ZASOB links are set before the base fills the card, and are 0
        // when the list is empty.
        WDO->VGValue1 = none ? 0 : DSA->FBNI(1, QStringLiteral("producent_id"));
        WDO->VGValue2 = none ? 0 : DSA->FBNI(1, QStringLiteral("zplikid"));
    }
    TRegisterForm::CardFill();
}

void TNORMALIA::sgvgAnchorClick(const QString& anchor)
{
    if (DSA->NoRecord(1))
        return;
    // Anchors are compared without case; any other anchor does nothing.
    if (anchor.compare(QLatin1String("FIRMA"), Qt::CaseInsensitive) == 0)
        TD_FO->FirmaFind(DSA->FBNI(1, QStringLiteral("producent_id")));
    else if (anchor.compare(QLatin1String("ZASOB"), Qt::CaseInsensitive) == 0)
        TD_FO->ZasobyLink(DSA->FBNI(1, QStringLiteral("zplikid")));
}

void TNORMALIA::GetData_Uwagi()
{
    AdvMemo_uwagi->setPlainText(DSA->NoRecord(1) ? QString() : DSA->FBN(1, QStringLiteral("uwagi")));
    FillPhotos();
}

void TNORMALIA::SetWebAddress()
{
    // Writes the current row's www text into pane kWebPane of the shared WF object; an empty list
    // gives an empty text.
    LorkanPlus->WF->L[kWebPane].OutText = DSA->NoRecord(1) ? QString() : DSA->FBN(1, QStringLiteral("www"));
}

int TNORMALIA::RunEditor(int mode, int id)
{
    // A refused edit returns 0 without opening the editor.
    if (EditRefused())
        return 0;
    // The editor is parented to the active window and deleted when RunEditor returns.
    const std::unique_ptr<TNORMALIA_EDIT> editor(new TNORMALIA_EDIT(TFormBase::activeParent()));
    return RunRowEditor(*editor, mode, id);
}

void TNORMALIA::AfterBuild()
{
    LorkanPlus->VCL->ADVMemoSetOnlyStyle(AdvMemo_uwagi);
    // The index grid's fraza column is set up here, after the form is built.
    XDBGrid_indeks->Column_As_string(QStringLiteral("fraza"), QStringLiteral("Pozycje indeksu"), 300, 0, 0);
}

void TNORMALIA::XiButton_yesClick()
{
    // Nothing chosen on an empty list: as "Anuluj".
    if (DSA->NoRecord(1)) {
        XiButton_noClick();
        return;
    }
    // The fields are copied into the shared TD_FO->NI before the base's yes handling, so whoever
    // reads NI afterwards gets this row.
    TNormalia_Import& ni = TD_FO->NI;
    ni.nazwa = DSA->FBN(1, QStringLiteral("nazwa"));
    ni.symbol = DSA->FBN(1, QStringLiteral("symbol"));
    ni.nr_zam = DSA->FBN(1, QStringLiteral("nrzamowieniowy"));
    ni.nr_ref = DSA->FBN(1, QStringLiteral("nrreferencyjny"));
    ni.opis = DSA->FBN(1, QStringLiteral("opis"));
    ni.firma = DSA->FBN(1, QStringLiteral("producent"));
    ni.foto = DSA->FBNI(1, QStringLiteral("foto"));
    ni.firma_id = DSA->FBNI(1, QStringLiteral("producent_id"));
    TRegisterForm::XiButton_yesClick();
}

bool TNORMALIA::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the index grid's viewport gives the grid focus; the event still goes on to the base
    // filter.
    if (watched == XDBGrid_indeks->viewport() && event->type() == QEvent::Enter)
        XDBGrid_indeks->setFocus();
    return TRegisterForm::eventFilter(watched, event);
}
