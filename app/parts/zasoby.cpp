/*
 * Builds and drives the disk-resources register. The constructor fixes the table, the query text,
 * the index dictionary and the mould-link tab, and DeclareColumns and AddFilters shape the grid
 * and its where clause. The lower tabs fill from the current row of DSA slot 1. The Akcja tab
 * shows ActionText as rich text, and its anchors come back through HTMLabel1AnchorClick to
 * OpenFile, OpenFolder and CopyFile. Each of those resolves the stored path against td_set.zpath
 * through currentFullPath. RunEditor opens TZASOBY_EDIT only for adding and editing.
 */
#include "app/parts/zasoby.h"

#include "app/parts/zasoby_edit.h"
#include "app/parts/zasoby_paths.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/registerhelpers.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/officestatusbar.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/filecopy.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QTabWidget>

#include <memory>

namespace {

// Dictionary number handed to LinkedIndex together with the phrase table zasoby_l and its key
// column idz.
constexpr int kIndexDictionary = 15;

// Every row value or setting spliced into the rich-text strings below goes through this, so a name
// or path cannot add markup.
QString esc(const QString& s) { return richtext::escape(s); }


} // namespace

TZASOBY::TZASOBY(QWidget* parent) : TDirectRegister(parent)
{
    setObjectName(QStringLiteral("TZASOBY"));
    DirectKey = TRegisterKeys::Zasoby;
    w_caption = QStringLiteral("ZASOBY DYSKOWE");
    Table = QStringLiteral("zasoby");
    SelectLines = {QStringLiteral("select Z.* from zasoby Z")};
    // Together with SelectLines this gives the base query; rows with an id of 0 or below never
    // appear in the list.
    BaseClause = QStringLiteral("where Z.id >0");
    // Narrows the list to rows whose M column, the first grid column, is 1.
    MarkCondition = QStringLiteral("and Z.M=1");
    Index = LinkedIndex(kIndexDictionary, QStringLiteral("Z"), QStringLiteral("zasoby_l"), QStringLiteral("idz"),
                        QStringLiteral("zasobów"));
    EditRight = rights::EditResources;
    DeleteProcedure = QStringLiteral("DELETE_ZASOBY");
    DeleteQuestionField = QStringLiteral("nazwa");
    UseDebounce = false;
    UpperTabHeights = {77, 55, 73};
    PanelDownHeight = 160;
    NoCard = true;


    // Filters: the mould beside the template's index filter; the folder size.
    MultiFiltr3 = AddMouldFilter("MultiFiltr3");
    XiButton_size = NewButton(AdvTabSheet_nav, "XiButton_size", QStringLiteral("Rozmiar katalogu "));
    FiltersLayout->addWidget(XiButton_size);
    FiltersLayout->addStretch();
    connect(XiButton_size, &QAbstractButton::clicked, this, [this] { XiButton_sizeClick(); });

    // Lower tabs: index phrases with the resource's moulds beside them, then "Akcja".
    AddIndexTab(QStringLiteral("Powiązanie z formami i indeks"));
    // zasoby_lF pairs a resource (idz) with a mould (idf). The select lists the moulds linked to
    // the current resource sorted by upper-cased name, and the delete removes one pair. mayEdit is
    // passed as a callable, not as a value.
    MouldLinks.Build(*this,
                     {QStringLiteral("zasoby_LF"), QStringLiteral("zasoby_lf"), QStringLiteral("idz"),
                      {QStringLiteral("select F.id, F.nazwa, F.kod1 from formy F "),
                       QStringLiteral("where  F.id in (select l.idf from zasoby_lF L where l.idz = :idz)"),
                       QStringLiteral("order by upper(F.nazwa)")},
                      QStringLiteral("delete from zasoby_lF where idz  = :idz and idf=:idf "),
                      QStringLiteral("Nie udało się usunąć formy z listy<br>")},
                     MultiFiltr3, [this] { return mayEdit(); });
    // Aliases of the widgets Build created, so AfterBuild and the click handlers can reach them by
    // their register names.
    XDBGrid_IndeksM = MouldLinks.grid;
    XiButton_MAdd = MouldLinks.addButton;
    XiButton_MDel = MouldLinks.delButton;
    XiButton_MFilter = MouldLinks.filterButton;
    XiButton8->setText(QStringLiteral("Zastosuj jako filtr"));
    XiButton_indexset->setText(QStringLiteral("dodaj / usuń"));

    AdvTabSheet_akcja = new QWidget(this);
    AdvTabSheet_akcja->setObjectName(QStringLiteral("AdvTabSheet_akcja"));
    // Kept hidden here; AddListTab places it as the "Akcja" tab, and its lambda rebuilds the text
    // through ActionText.
    AdvTabSheet_akcja->hide();
    auto* al = new QHBoxLayout(AdvTabSheet_akcja);
    HTMLabel1 = new THTMLabel(AdvTabSheet_akcja);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    al->addWidget(HTMLabel1, 1);
    // The href is one of the anchor names ActionText writes ("OP", "OF", "CP").
    connect(HTMLabel1, &QLabel::linkActivated, this, [this](const QString& href) { HTMLabel1AnchorClick(href); });
    AddListTab(AdvTabSheet_akcja, QStringLiteral("Akcja"), [this] { HTMLabel1->setHTMLText(ActionText()); });
}

TZASOBY::~TZASOBY() = default;

// The same rule decides both EditRefused and the visibility of the edit buttons, so the two cannot
// disagree.
bool TZASOBY::mayEdit() const { return !EditRefused(); }

bool TZASOBY::mayUseFiles() const { return LorkanPlus->USR->TUNR(rights::UseResourceFiles); }

bool TZASOBY::EditRefused() const
{
    const TLN_Usr& usr = *LorkanPlus->USR;
    // Profiles 0, 1 and 2 pass; 3 and above are refused, as is a user who is not logged in or
    // lacks EditResources.
    return !usr.CU.zalogowany || usr.CU.profil > 2 || !usr.TUNR(rights::EditResources);
}

// --- Columns and query --------------------------------------------------------------------------------

void TZASOBY::DeclareColumns(TVarlenDataObject& d)
{
    // i is pre-incremented, so the first column is 1. The text lambda captures i by reference and
    // continues the count: M=1, ICO=2, ofolder=3, Nazwa=4, Uwagi=5, path=6.
    int i = 0;
    d.FasBool(++i, QStringLiteral("M"), QStringLiteral("M"), true, 0);
    d.F[i].Grid1.width = 22;
    // ICO stores the iconIndex value (0 or 2–6), which selects an entry of the seven-entry
    // extensionIcons list. use_as_order lets the grid sort by file kind.
    d.FasInteger(++i, QStringLiteral("ICO"), QStringLiteral("T"), true, 18);
    d.F[i].Grid1.column_as_ico = true;
    d.F[i].Grid1.Img = resources::extensionIcons();
    d.F[i].Grid1.use_as_order = true;
    d.FasBool(++i, QStringLiteral("ofolder"), QStringLiteral("F"), true, 0);
    d.F[i].Grid1.width = 22;
    const auto text = [&](const char* field, const char* caption, int width) {
        d.FasString(++i, QLatin1String(field), QString::fromUtf8(caption), true, width, 0, 0);
        d.F[i].Grid1.use_as_order = true;
    };
    text("Nazwa", "Nazwa", 220);
    text("Uwagi", "Uwagi", 220);
    text("path", "Ścieżka", 320);
}

void TZASOBY::AddFilters(TRegisterQuery& q)
{
    // The mould clause below starts with "and", so it depends on BaseClause having opened the
    // where clause.
    AddMarkAndIndexFilters(q);
    if (MultiFiltr3->filtr_on()) {
        // With mould 7 chosen in MultiFiltr3, idd 7 is bound to :idf and only resources with a
        // zasoby_lF row (idz, 7) remain.
        q.add(QStringLiteral("and Z.id in ( select zasoby_lF.idz from zasoby_lF where zasoby_lF.idf=:idf )  "));
        q.bind(QStringLiteral("idf"), MultiFiltr3->idd);
    }
}

void TZASOBY::ResetFilters() { MultiFiltr2->reset_filtr(); }

// --- Build and first activation ------------------------------------------------------------------------

void TZASOBY::AfterBuild()
{
    XDBGrid1->ColumnResizeEnable();
    XDBGrid_indeks->Column_As_string(QStringLiteral("fraza"), QStringLiteral("Pozycje indeksu"), 300, 0, 0);
    MouldLinks.SetColumns(QStringLiteral("Nazwa"));
    // The changing buttons of the lower tab follow the edit road.
    const bool edit = mayEdit();
    // Visibility is decided once, at build time, from the rights held at that moment.
    for (QWidget* w : {static_cast<QWidget*>(XiButton_indexset), static_cast<QWidget*>(XiButton_MAdd),
                       static_cast<QWidget*>(XiButton_MDel)})
        w->setVisible(edit);
    // Nothing here is printed or exported.
    XiButton_print->hide();
    XiButton_export->hide();
    XiButton_Clone->hide();
    // The panel index is kept in statusPanel_. An empty zpath gives an empty bold part.
    statusPanel_ = LorkanPlus->WF->WC_StatusBarAdd(sb1, psHTML, false, 355);
    sb1->setPanelText(statusPanel_, QStringLiteral("katalog bazowy <b>") + esc(td_set.zpath) + QStringLiteral("</b>"));
}

void TZASOBY::BeforeFirstQuery()
{
    // A warning only: the list still loads, but relative paths will not resolve until a base
    // folder is set.
    if (td_set.zpath.isEmpty())
        LorkanPlus->D->OK_Info(resources::emptyBaseText());
}

// --- Lower tabs ----------------------------------------------------------------------------------------------

void TZASOBY::GetData_Indeks()
{
    // Nothing loads while DSA->flag is set or while slot 2 is unused or its select is disabled.
    // Otherwise the phrases and the mould list are refreshed together, so both halves of the tab
    // show the same row.
    if (DSA->flag || !DSA->A[2].use || DSA->A[2].SelectDisable)
        return;
    TDirectRegister::GetData_Indeks();
    GetData_IndeksM();
}

void TZASOBY::GetData_IndeksM() { MouldLinks.Load(); }
void TZASOBY::XiButton_MAddClick() { MouldLinks.AddClick(); }
void TZASOBY::XiButton_MDelClick() { MouldLinks.DelClick(); }
void TZASOBY::XiButton_MFilterClick() { MouldLinks.FilterClick(); }

void TZASOBY::FillImmediateTabs()
{
    // Akcja is rebuilt only while it is the visible tab; otherwise its AddListTab lambda does this
    // work.
    if (AdvPageControl2->currentWidget() == AdvTabSheet_akcja)
        HTMLabel1->setHTMLText(ActionText());
}

QString TZASOBY::ActionText() const
{
    // With no row the label is cleared instead of keeping the previous row's text.
    if (DSA->NoRecord(1))
        return QString();
    QString t = QStringLiteral("Plik:<ind=\"50\">") + esc(DSA->FBN(1, QStringLiteral("nazwa"))) + QStringLiteral("<br>")
        + QStringLiteral("Uwagi:<ind=\"50\">") + esc(DSA->FBN(1, QStringLiteral("uwagi"))) + QStringLiteral("<br>")
        + QStringLiteral("path:<ind=\"50\"><font color=\"clMaroon\">") + esc(td_set.zpath)
        + QStringLiteral("</font><font color=\"clred\">") + esc(DSA->FBN(1, QStringLiteral("path")))
        + QStringLiteral("</font><br><br>");
    // Links appear only for UseResourceFiles. A row with ofolder set offers only the folder link;
    // any other row offers opening and copying.
    if (mayUseFiles()) {
        const QString links = DSA->FBNI(1, QStringLiteral("ofolder")) != 0
            ? QStringLiteral("<a href=\"OF\">otwórz folder</a> ")
            : QStringLiteral("<a href=\"OP\">otwórz plik</a>  <a href=\"CP\">zapisz plik na dysk</a>");
        t += QStringLiteral("akcja: <font size=\"13\">") + links + QStringLiteral("</font> ");
    }
    return t;
}

// --- File operations --------------------------------------------------------------------------------------

void TZASOBY::HTMLabel1AnchorClick(const QString& href)
{
    // Any other href is ignored.
    if (href == QLatin1String("OP"))
        OpenFile();
    else if (href == QLatin1String("OF"))
        OpenFolder();
    else if (href == QLatin1String("CP"))
        CopyFile();
}

bool TZASOBY::currentFullPath(QString* full) const
{
    // A missing right or row fails silently. A message appears only when the stored path cannot be
    // resolved, that is, when it is relative and there is no base folder.
    if (!mayUseFiles() || DSA->NoRecord(1))
        return false;
    const QString path = DSA->FBN(1, QStringLiteral("path"));
    if (!resources::resolvable(td_set.zpath, path)) {
        LorkanPlus->D->OK_Info(resources::emptyBaseText());
        return false;
    }
    *full = resources::fullPath(td_set.zpath, path);
    return true;
}

void TZASOBY::OpenFile()
{
    QString full;
    if (currentFullPath(&full))
        resources::openLocal(full);
}

void TZASOBY::OpenFolder()
{
    QString full;
    // For "D:/Z/a/b.pdf" this opens "D:/Z/a".
    if (currentFullPath(&full))
        resources::openLocal(resources::folderPart(full));
}

void TZASOBY::CopyFile()
{
    QString full;
    if (!currentFullPath(&full))
        return;
    // The target name comes from the stored path's last component, not from the full path:
    // "a\b.pdf" gives "b.pdf". A name that fails isPlainFileName is refused before any folder is
    // asked for.
    const QString name = resources::fileName(DSA->FBN(1, QStringLiteral("path")));
    if (!shell::isPlainFileName(name)) {
        LorkanPlus->D->OK_Info(QStringLiteral("Nie można skopiować: nieprawidłowa nazwa pliku"));
        return;
    }
    // The source is checked before the folder dialog opens, so a missing file is never followed by
    // a pointless folder choice.
    if (!QFileInfo::exists(full)) {
        LorkanPlus->D->OK_Info(QStringLiteral("Nie znaleziono pliku<br>") + esc(full));
        return;
    }
    const QString folder = LorkanPlus->D->GetFolder(QString(), QString(), QString());
    // An empty folder means the dialog was cancelled.
    if (folder.isEmpty())
        return;
    const QString target = folder + u'/' + name;
    // QFileInfo::exists follows links and reports false for a dangling symlink, so isSymLink is
    // tested as well before an overwrite is confirmed.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        if (!LorkanPlus->D->YesNo(QStringLiteral("Plik istnieje - zapisać ?")))
            return;
    }
    QString error;
    if (!shell::copyFileInto(full, folder, name, &error))
        LorkanPlus->D->OK_Info(QStringLiteral("Nie udało się zapisać pliku<br>") + esc(error));
}

void TZASOBY::XiButton_sizeClick()
{
    if (td_set.zpath.isEmpty())
        return;
    // Nothing is measured without a base folder.
    const qint64 size = Vsys->myFile.RozmiarKatalogu(td_set.zpath, true);
    LorkanPlus->D->OK_Note(QStringLiteral("Rozmiar katalogu bazowego z podkatalogami: <b>") + GroupedDigits(size)
                           + QStringLiteral("</b> bajtów"));
}

QString TZASOBY::GroupedDigits(qint64 n)
{
    const bool negative = n < 0;
    QString digits = QString::number(negative ? -n : n);
    // Blanks are inserted from the right, so earlier positions stay valid. For 1234567: k=4 gives
    // "1234 567", k=1 gives "1 234 567", and k=-2 stops. For 999, k=0 inserts nothing.
    for (qsizetype k = digits.size() - 3; k > 0; k -= 3)
        digits.insert(k, u' ');
    return negative ? u'-' + digits : digits;
}

// --- Editing ---------------------------------------------------------------------------------------------

int TZASOBY::RunEditor(int mode, int id)
{
    // Mode 2 (clone) returns 0 without opening a dialog, as does any refused edit. The unique_ptr
    // destroys the dialog once RunRowEditor returns.
    if (!mayEdit() || mode == 2)
        return 0;
    const std::unique_ptr<TZASOBY_EDIT> editor(new TZASOBY_EDIT(TFormBase::activeParent()));
    return RunRowEditor(*editor, mode, id);
}
