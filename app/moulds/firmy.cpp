/*
 * Builds the company register on TDirectRegister. The constructor sets the query, marking, index,
 * find list and delete procedure, then creates three lower tabs: contacts, description and web
 * page. Each tab's fill callback reads the current row of dataset slot 1 through DSA. Every entry
 * point that edits (RunEditor, DeleteCheck, the contact "edytuj" handler) calls mayEdit again,
 * while AfterBuild hides the edit controls once when the right is missing. The web tab creates its
 * browser lazily in ensureBrowser and drives a lamp through setLamp: LoadWWW lights it and the
 * browser's finished signal puts it out. The contact buttons turn a slot's field into a URL with
 * ContactUrl and pass it to the shell.
 */
#include "app/moulds/firmy.h"

#include "app/moulds/firmy_edit.h"
#include "app/moulds/firmy_kontakty_edit.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_phtml.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerhelpers.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "platform/richtext/richtext.h"
#include "platform/shell/shellopen.h"
#include "platform/web/browserview.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <memory>

namespace {

// Head and tail of the in-use message of DeleteCheck; the escaped company name, a middle part and
// the reference count go between them.
const QString kInUseHead = QStringLiteral("Firma <b>");
const QString kInUseTail = QStringLiteral(
    " rekordach (formy, części, zdarzenia).<br>Po usunięciu stracą one powiązanie z firmą.<br>Za chwilę zostaniesz "
    "poproszony o potwierdzenie");

// Database values that go into rich text here (the card rows, the in-use message) pass through
// this, so markup characters in a name show as text and do not format it.
QString esc(const QString& s) { return richtext::escape(s); }

} // namespace

TFIRMY::TFIRMY(QWidget* parent) : TDirectRegister(parent)
{
    setObjectName(QStringLiteral("TFIRMY"));
    w_caption = QStringLiteral("Rejestr Firm");
    Table = QStringLiteral("firmy");
    SelectLines = {QStringLiteral("select F.* from firmy F")};
    BaseClause = QStringLiteral("where F.id >0");
    MarkCondition = QStringLiteral("and F.M=1");
    // The goods-and-services index: dictionary 11, linked through table firmy_l on its idf column
    // to the alias F of the main query.
    Index = LinkedIndex(11, QStringLiteral("F"), QStringLiteral("firmy_l"), QStringLiteral("idf"),
                        QStringLiteral("towarów i usług"));
    EditRight = rights::EditCompanies;
    DeleteProcedure = QStringLiteral("DELETE_FIRMA");
    DirectKey = TRegisterKeys::Firmy;
    UseDebounce = false;
    UpperTabHeights = {78, 55, 73};
    PrintHeading = QStringLiteral("Firmy");
    ListName = QStringLiteral("Firmy");
    // Each pair is a caption and the column searched, so the find box can look in the full name,
    // the short name, the phone or the NIP.
    FindList = {{QStringLiteral("Nazwa"), QStringLiteral("nazwa")},
                {QStringLiteral("k. Nazwa"), QStringLiteral("nazwas")},
                {QStringLiteral("Telefon"), QStringLiteral("tel")},
                {QStringLiteral("Nip"), QStringLiteral("nip")}};
    FiltersLayout->addStretch();

    AddIndexTab(QStringLiteral("Grupy towarów i usług"));

    // Contacts: three read-only panels of the current company.
    AdvTabSheet_kontakty = new QWidget;
    AdvTabSheet_kontakty->setObjectName(QStringLiteral("AdvTabSheet_kontakty"));
    auto* kl = new QHBoxLayout(AdvTabSheet_kontakty);
    // Shorthand so that every small button in the three tabs is made by the register's
    // NewSilverButton with this register as context.
    const auto smallButton = [this](QWidget* parent, const QString& name, const QString& text) {
        return NewSilverButton(parent, name, text);
    };
    // Slots run 0..2 in Kontakt, but widget names and handlers use the 1-based n; for k = 1 the
    // mail edit is Edit_mail2 and MailClick receives 2, matching the 1..3 range the click methods
    // check.
    for (int k = 0; k < 3; ++k) {
        Contact& c = Kontakt[k];
        const QString n = QString::number(k + 1);
        c.box = new QGroupBox(QStringLiteral("Kontakt") + n, AdvTabSheet_kontakty);
        c.box->setObjectName(QStringLiteral("Kontakt") + n);
        auto* g = new QGridLayout(c.box);
        g->setVerticalSpacing(1);
        // Every contact edit is read-only: the panels only display the row, and changes go through
        // the contact editor that "edytuj" opens.
        const auto field = [&](const QString& name) {
            auto* e = new QLineEdit(c.box);
            e->setObjectName(name + n);
            e->setReadOnly(true);
            return e;
        };
        c.name = field(QStringLiteral("Edit_name"));
        c.tel = field(QStringLiteral("Edit_tel"));
        c.mail = field(QStringLiteral("Edit_mail"));
        c.gg = field(QStringLiteral("Edit_gg"));
        c.skype = field(QStringLiteral("Edit_skype"));
        c.n2 = field(QStringLiteral("Edit_n2"));
        auto* mailB = smallButton(c.box, QStringLiteral("XiButton_mail") + n, QStringLiteral("..."));
        auto* ggB = smallButton(c.box, QStringLiteral("XiButton_gg") + n, QStringLiteral("..."));
        auto* skypeB = smallButton(c.box, QStringLiteral("XiButton_skype") + n, QStringLiteral("..."));
        c.edit = smallButton(c.box, QStringLiteral("XiButton11_") + n, QStringLiteral("edytuj"));
        // The 0-based slot is also kept as the Tag property of the button; the click itself is
        // wired below with the captured k.
        c.edit->setProperty("Tag", k);
        // Grid row counter shared with the row lambda: the name takes row 0 across both columns,
        // then each captioned field takes the next row.
        int r = 0;
        g->addWidget(c.name, r++, 0, 1, 2);
        const auto row = [&](const QString& caption, QLineEdit* e, TXiButton* b) {
            g->addWidget(new QLabel(caption, c.box), r, 0);
            auto* h = new QHBoxLayout;
            h->setSpacing(1);
            h->addWidget(e, 1);
            // "Telefon" is passed a null button, so it gets only its edit; the other three rows
            // get a fixed 22x20 button to the right.
            if (b) {
                b->setFixedSize(22, 20);
                h->addWidget(b);
            }
            g->addLayout(h, r++, 1);
        };
        row(QStringLiteral("Telefon"), c.tel, nullptr);
        row(QStringLiteral("E-Mail"), c.mail, mailB);
        row(QStringLiteral("GG"), c.gg, ggB);
        row(QStringLiteral("Skype"), c.skype, skypeB);
        g->addWidget(c.n2, r++, 0, 1, 2);
        g->addWidget(c.edit, r++, 1, Qt::AlignRight);
        // An empty stretching row after the last one keeps the fields packed at the top of the
        // group box.
        g->setRowStretch(r, 1);
        kl->addWidget(c.box);
        // Each lambda captures its own k by value, so every panel's buttons act on their own slot.
        connect(mailB, &QAbstractButton::clicked, this, [this, k] { MailClick(k + 1); });
        connect(ggB, &QAbstractButton::clicked, this, [this, k] { GgClick(k + 1); });
        connect(skypeB, &QAbstractButton::clicked, this, [this, k] { SkypeClick(k + 1); });
        connect(c.edit, &QAbstractButton::clicked, this, [this, k] { XiButton11Click(k + 1); });
    }
    // fillContacts is the tab's callback and the only code that puts the current row into the
    // three panels.
    AddListTab(AdvTabSheet_kontakty, QStringLiteral("Kontakty"), [this] { fillContacts(); });

    AdvTabSheet_opis = new QWidget;
    AdvTabSheet_opis->setObjectName(QStringLiteral("AdvTabSheet_opis"));
    auto* ol = new QVBoxLayout(AdvTabSheet_opis);
    DBAdvMemo1 = new QPlainTextEdit(AdvTabSheet_opis);
    DBAdvMemo1->setObjectName(QStringLiteral("DBAdvMemo1"));
    DBAdvMemo1->setReadOnly(true);
    ol->addWidget(DBAdvMemo1);
    AddListTab(AdvTabSheet_opis, QStringLiteral("Opis firmy"), [this] { fillOpis(); });

    AdvTabSheet_www = new QWidget;
    AdvTabSheet_www->setObjectName(QStringLiteral("AdvTabSheet_www"));
    auto* wl = new QVBoxLayout(AdvTabSheet_www);
    auto* bar = new QHBoxLayout;
    WWW = new QLineEdit(AdvTabSheet_www);
    WWW->setObjectName(QStringLiteral("WWW"));
    WWW->setReadOnly(true);
    XiButton7 = smallButton(AdvTabSheet_www, QStringLiteral("XiButton7"), QStringLiteral("GO"));
    CheckBox2 = new QCheckBox(QStringLiteral("auto podgląd"), AdvTabSheet_www);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    XiButton40 = smallButton(AdvTabSheet_www, QStringLiteral("XiButton40"), QStringLiteral("Odświerz"));
    Lamp_www = new QLabel(AdvTabSheet_www);
    Lamp_www->setObjectName(QStringLiteral("Lamp_www"));
    Lamp_www->setFixedSize(14, 14);
    bar->addWidget(WWW, 1);
    bar->addWidget(XiButton7);
    bar->addWidget(CheckBox2);
    bar->addWidget(XiButton40);
    bar->addWidget(Lamp_www);
    wl->addLayout(bar);
    // Holds the browser that ensureBrowser adds later; the zero-margin layout made here is the one
    // it appends to.
    Panel_browser = new QWidget(AdvTabSheet_www);
    Panel_browser->setObjectName(QStringLiteral("Panel_browser"));
    (new QVBoxLayout(Panel_browser))->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(Panel_browser, 1);
    // Gives the lamp its grey style and clears lampLit_ before any page has loaded.
    setLamp(false);
    connect(XiButton7, &QAbstractButton::clicked, this, &TFIRMY::XiButton7Click);
    connect(XiButton40, &QAbstractButton::clicked, this, &TFIRMY::XiButton40Click);
    connect(CheckBox2, &QAbstractButton::clicked, this, &TFIRMY::CheckBox2Click);
    AddListTab(AdvTabSheet_www, QStringLiteral("WWW"), [this] { fillWWW(); });
}

TFIRMY::~TFIRMY() = default;

// --- Columns, card, print ------------------------------------------------------------------------

void TFIRMY::DeclareColumns(TVarlenDataObject& d)
{
    // Field numbers are 1-based and sequential through ++i: 1 is the mark column, 2..10 the nine
    // string columns of the table, 11 the id.
    int i = 0;
    d.FasBool(++i, QStringLiteral("m"), QStringLiteral("M"), true, 0);
    d.F[i].Grid1.width = 24;
    // field is the column name, caption the grid header, width the column width, and order whether
    // the column may order the grid.
    const struct {
        const char* field;
        const char* caption;
        int width;
        bool order;
    } columns[] = {{"Nazwa", "Nazwa", 250, true},  {"Nazwas", "K. Nazwa", 100, true}, {"sopis", "K. Opis", 100, false},
                   {"Kraj", "Kraj", 150, true},    {"kod", "Kod", 50, true},          {"Miasto", "Miasto", 150, true},
                   {"Ulica", "Ulica", 200, true},  {"tel", "tel", 50, true},          {"fax", "fax", 50, true}};
    for (const auto& c : columns) {
        d.FasString(++i, QLatin1String(c.field), QString::fromUtf8(c.caption), true, c.width, 0, 0);
        d.F[i].Grid1.use_as_order = c.order;
    }
    d.FasInteger(++i, QStringLiteral("id"), QStringLiteral("ID"), false, 0);
}

void TFIRMY::CardFill()
{
    // Nothing is written to the card when CardBegin returns false.
    if (!CardBegin())
        return;
    const TLN_PHTML& ph = *LorkanPlus->PH;
    const auto v = [this](const char* field) { return esc(DSA->FBN(1, QLatin1String(field))); };
    const auto bold = [](const QString& s) { return QStringLiteral("<b>") + s + QStringLiteral("</b>"); };
    // Card row position, handed to every DBF_VG and separator call in the order the rows should
    // appear.
    int idx = 0;
    ph.DBF_VG(sgvg, QStringLiteral("Nazwa"), bold(v("nazwa")), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Nazwa krótka"), bold(v("nazwas")), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Opis"), v("sopis"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("nip"), v("nip"), idx);
    ph.DBF_VG_separator(sgvg, idx);
    ph.DBF_VG(sgvg, QStringLiteral("Kraj"), v("kraj"), idx);
    // Postal code and city share one card row, separated by two spaces.
    ph.DBF_VG(sgvg, QStringLiteral("Miasto"), v("kod") + QStringLiteral("  ") + v("miasto"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Ulica"), v("ulica"), idx);
    ph.DBF_VG_separator(sgvg, idx);
    ph.DBF_VG(sgvg, QStringLiteral("Telefon"), v("tel"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("Fax"), v("fax"), idx);
    ph.DBF_VG(sgvg, QStringLiteral("e-mail"), v("mail"), idx);
    // Slot k reads the columns prefixed kN (k2name, k2tel and so on); only the name row has a
    // caption, and the other five rows of the slot pass an empty one.
    for (int k = 1; k <= 3; ++k) {
        const QString p = QStringLiteral("k%1").arg(k);
        const auto c = [&](const char* suffix) { return esc(DSA->FBN(1, p + QLatin1String(suffix))); };
        ph.DBF_VG_separator(sgvg, idx);
        ph.DBF_VG(sgvg, QStringLiteral("Kontakt%1").arg(k), c("name"), idx);
        // The Skype value comes from column kNskeyp, the same column fillContacts reads and the
        // contact editor writes.
        for (const char* s : {"n2", "tel", "mail", "gg", "skeyp"})
            ph.DBF_VG(sgvg, QString(), c(s), idx);
    }
    ph.DBF_VG_separator(sgvg, idx);
    ph.DBF_VG(sgvg, QStringLiteral("ID"), v("id"), idx);
}

QList<TVDOPrintColumn> TFIRMY::PrintColumns()
{
    // The printed list has its own lower-case field names and widths, separate from the grid
    // columns of DeclareColumns.
    return {{QStringLiteral("nazwa"), QStringLiteral("Firma"), 150, 0},
            {QStringLiteral("kraj"), QStringLiteral("Kraj"), 70, 0},
            {QStringLiteral("kod"), QStringLiteral("Kod"), 60, 0},
            {QStringLiteral("miasto"), QStringLiteral("Miasto"), 120, 0},
            {QStringLiteral("ulica"), QStringLiteral("Ulica"), 150, 0},
            {QStringLiteral("tel"), QStringLiteral("telefon"), 80, 0}};
}

// The register has no export: its button is hidden and the list stays empty.
void TFIRMY::ExportColumns() {}

// --- Build and rights ----------------------------------------------------------------------------

bool TFIRMY::mayEdit() const
{
    // Both conditions must hold: a profile of 3 or more refuses editing even when the user has the
    // right.
    const TLN_Usr& usr = *LorkanPlus->USR;
    return usr.CU.profil < 3 && usr.TUNR(rights::EditCompanies);
}

// Adjusts controls that the base register owns (the index filter, the index buttons and grid, the
// main grid) and applies the edit right to them.
void TFIRMY::AfterBuild()
{
    MultiFiltr2->setFCaption(QStringLiteral("Grupa TU"));
    XiButton_indexset->setText(QStringLiteral("Dodaj / usun gruę"));
    XiButton8->setText(QStringLiteral("Zastosuj  jako filtr"));
    XDBGrid_indeks->Column_As_string(QStringLiteral("fraza"), QStringLiteral("Pozycje indeksu"), 450, 0, 0);
    // Column resizing is allowed for profiles 1 to 3 only; any other value, 0 included, locks the
    // widths.
    const int profil = LorkanPlus->USR->CU.profil;
    if (profil >= 1 && profil <= 3)
        XDBGrid1->ColumnResizeEnable();
    else
        XDBGrid1->ColumnResizeDisable();
    XiButton_export->hide();
    const bool edit = mayEdit();
    // Without the right the register refuses edit, add and delete, and tab 1 of AdvPageControl1 is
    // hidden.
    if (!edit) {
        noedit = noadd = nodelete = true;
        AdvPageControl1->setTabVisible(1, false);
    }
    XiButton_ADDM->setVisible(edit);
    XiButton_indexset->setVisible(edit);
    XiButton_indexslownik->setVisible(edit);
    // The "edytuj" buttons of all three contact panels follow the same right.
    for (const Contact& c : Kontakt)
        c.edit->setVisible(edit);
    XiButton_tab->hide();
    // The auto-preview choice is restored from the INI under this register's inikey and the key
    // www; without a configuration or an INI file the box keeps its unchecked state.
    if (LorkanPlus->CFG && LorkanPlus->CFG->A.AppLIniFile)
        CheckBox2->setChecked(LorkanPlus->CFG->A.AppLIniFile->readBool(inikey, QStringLiteral("www"), false));
}

void TFIRMY::BeforeClose()
{
    // Stops a load that is still running; the browser exists only once the web tab has been
    // filled.
    if (WebBrowser1)
        WebBrowser1->stop();
    // Writes the auto-preview choice back, so the next AfterBuild restores it.
    if (LorkanPlus->CFG && LorkanPlus->CFG->A.AppLIniFile)
        LorkanPlus->CFG->A.AppLIniFile->writeBool(inikey, QStringLiteral("www"), CheckBox2->isChecked());
}

// "FD" resets the index filter besides MARK.
void TFIRMY::ResetFilters() { MultiFiltr2->reset_filtr(); }

// --- Editing -------------------------------------------------------------------------------------

int TFIRMY::RunEditor(int mode, int id)
{
    if (!mayEdit())
        return 0;
    // The unique_ptr deletes the dialog when RunRowEditor returns or throws.
    const std::unique_ptr<TFIRMY_EDIT> editor(new TFIRMY_EDIT(TFormBase::activeParent()));
    return RunRowEditor(*editor, mode, id);
}

bool TFIRMY::DeleteCheck(int id)
{
    if (!mayEdit())
        return false;
    // The query object of slot 1 is reused for the count.
    tdb::Query& q = *DSA->A[1].Q;
    int inUse = 0;
    // FIRMY_IN_USE returns in r how many rows name company idf; a false result means the count
    // itself failed, and the delete stops.
    const bool checked = CountInUse(q, QStringLiteral("select r from FIRMY_IN_USE(:idf)"), QStringLiteral("idf"), id, inUse);
    if (!checked)
        return false;
    // A company in use is only announced, not refused: returning true lets the delete go on. With
    // 4 references the text reads "... jest wskazana w 4 rekordach ...".
    if (inUse > 0)
        LorkanPlus->D->OK_Info(kInUseHead + esc(DSA->FBN(1, QStringLiteral("nazwa")))
                               + QStringLiteral("</b> jest wskazana w ") + QString::number(inUse) + kInUseTail);
    return true;
}

// --- Lower tabs ----------------------------------------------------------------------------------

void TFIRMY::fillContacts()
{
    // Without a current row all eighteen contact fields are cleared instead of read.
    const bool row = !DSA->NoRecord(1);
    for (int k = 0; k < 3; ++k) {
        const QString p = QStringLiteral("k%1").arg(k + 1);
        const auto v = [&](const char* s) { return row ? DSA->FBN(1, p + QLatin1String(s)) : QString(); };
        Contact& c = Kontakt[k];
        c.name->setText(v("name"));
        c.n2->setText(v("n2"));
        c.tel->setText(v("tel"));
        c.mail->setText(v("mail"));
        c.gg->setText(v("gg"));
        c.skype->setText(v("skeyp"));
    }
}

// Plain text, so markup stored in opis is shown literally; the box is emptied when there is no
// row.
void TFIRMY::fillOpis() { DBAdvMemo1->setPlainText(DSA->NoRecord(1) ? QString() : DSA->FBN(1, QStringLiteral("opis"))); }

// --- Web page ------------------------------------------------------------------------------------

void TFIRMY::fillWWW()
{
    // The browser is created on the first fill of the tab even if no page is loaded, so later
    // loads only have to navigate.
    ensureBrowser();
    WWW->setText(DSA->NoRecord(1) ? QString() : DSA->FBN(1, QStringLiteral("www")));
    // Unticked, only the address box changes, and the browser keeps the previous page until
    // "Odświerz" or "auto podgląd" loads the new one.
    if (CheckBox2->isChecked())
        LoadWWW();
}

void TFIRMY::ensureBrowser()
{
    // Created at most once; every later call returns here.
    if (WebBrowser1)
        return;
    WebBrowser1 = new web::BrowserView(Panel_browser);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    Panel_browser->layout()->addWidget(WebBrowser1);
    // Connected only together with the creation, so each load ends in a single call of the
    // completion handler.
    connect(WebBrowser1, &web::BrowserView::finished, this, &TFIRMY::WebBrowser1DocumentComplete);
}

void TFIRMY::setLamp(bool on)
{
    // lampLit_ mirrors the style so LampLit can report it; lit is red and out is grey, both drawn
    // as round 14x14 discs by the 7 px radius.
    lampLit_ = on;
    Lamp_www->setStyleSheet(on ? QStringLiteral("background: #e00000; border-radius: 7px;")
                               : QStringLiteral("background: #707070; border-radius: 7px;"));
}

void TFIRMY::LoadWWW()
{
    ensureBrowser();
    // Surrounding spaces are dropped first, so an address of spaces only counts as none and shows
    // the blank page.
    const QString address = WWW->text().trimmed();
    // An address that is no web address shows the empty page, as no address does.
    const QUrl url = address.isEmpty() ? QUrl() : Tmysystem::WebAddressUrl(address);
    // The lamp is lit before navigating, so even about:blank lights it and then its completion
    // puts it out.
    setLamp(true);
    WebBrowser1->navigate(url.isValid() ? url : QUrl(QStringLiteral("about:blank")));
}

void TFIRMY::WebBrowser1DocumentComplete(bool) { setLamp(false); }

// Hands the box text, as it stands, to the system's browser through Vsys; the embedded view is not
// involved.
void TFIRMY::XiButton7Click() { Vsys->mySystem.odpalwww(WWW->text()); }

void TFIRMY::XiButton40Click() { LoadWWW(); }

void TFIRMY::CheckBox2Click()
{
    // Unticking does nothing here; the choice is stored only in BeforeClose.
    if (CheckBox2->isChecked())
        LoadWWW();
}

QUrl TFIRMY::ContactUrl(const QString& scheme, const QString& text)
{
    // DecodedMode takes the path literally, so characters such as % are kept as they are rather
    // than read as escapes.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QUrl();
    QUrl u;
    u.setScheme(scheme);
    u.setPath(t, QUrl::DecodedMode);
    return u;
}

void TFIRMY::openContact(const QString& scheme, QLineEdit* field)
{
    const QUrl u = ContactUrl(scheme, field->text());
    // Both an invalid and an empty URL are skipped, so an empty contact field opens nothing.
    if (u.isValid() && !u.isEmpty())
        shell::openUrl(u);
}

void TFIRMY::MailClick(int n)
{
    // n is 1-based; the range check keeps Kontakt[n - 1] within the three slots for any caller.
    if (n >= 1 && n <= 3)
        openContact(QStringLiteral("mailto"), Kontakt[n - 1].mail);
}

void TFIRMY::GgClick(int n)
{
    if (n >= 1 && n <= 3)
        openContact(QStringLiteral("gg"), Kontakt[n - 1].gg);
}

void TFIRMY::SkypeClick(int n)
{
    if (n >= 1 && n <= 3)
        openContact(QStringLiteral("skype"), Kontakt[n - 1].skype);
}

void TFIRMY::XiButton11Click(int n)
{
    // Needs a slot in 1..3, the edit right at the moment of the click, and a current company.
    if (n < 1 || n > 3 || !mayEdit() || DSA->NoRecord(1))
        return;
    const int id = DSA->ID(1);
    int saved = 0;
    // Tag 10 from the editor means saved, and saved then holds the company id; when the guard
    // returns false or nothing was saved, the list is not refreshed.
    if (!RegisterHandlerGuard([&] {
            const std::unique_ptr<TFIRMY_KONTAKTY_EDIT> editor(new TFIRMY_KONTAKTY_EDIT(TFormBase::activeParent()));
            editor->mode = 1;
            editor->k_numer = n;
            editor->idd = id;
            editor->exec();
            saved = editor->Tag == 10 ? id : 0;
        })
        || saved == 0)
        return;
    // Marks the data as changed, then requeries the list with grid positioning and slot-1 events
    // switched off around it.
    DataChange = true;
    XDBGrid1->DisablePosition();
    GetData_1(true);
    DSA->D_SEvent(1);
    // The relocate runs in its own guard, so a failed locate still reaches E_SEvent and
    // EnablePosition and the grid is not left switched off.
    RegisterHandlerGuard([&] { Vsys->myFib.LocateTable(*DSA->A[1].DS, id); });
    DSA->E_SEvent(1, true);
    XDBGrid1->EnablePosition();
}
