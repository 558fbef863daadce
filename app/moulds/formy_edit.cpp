/*
 * Runs the mould dialog from building to saving. The constructor builds the widgets and then binds
 * them to columns of table Formy through IU. The first activation reads the row for edit or clone
 * with SelectLines and remembers the status and counter as read. "OK" checks the marked and number
 * fields, then calls save(), which does every write in IU.Q's transaction and commits or rolls
 * back as one unit. Around that core, the company boxes are filled through TD_FO->FirmaSet and
 * cleared by their "X" buttons, and "?" opens quick help.
 */
#include "app/moulds/formy_edit.h"
#include "app/moulds/parametry_edit.h"

#include "app/shell/maindatabase.h"
#include "app/shell/utd_fo.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/lnconfig.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/captionedcell.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/numberboxes.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Shown when IU.ME_NotNullTest reports an empty marked field; MultiEdit1 and MultiEdit2 are the
// fields build() marks not-null.
const QString kRequired = QStringLiteral("Oznaczone pola nie mogą być puste!  ");
const QString kHelpCaption = QStringLiteral("Szybka Pomoc");


// Database error text is escaped before it goes after "<br>" in the rich-text stop message.
QString esc(const QString& s) { return richtext::escape(s); }

} // namespace

// MultiEdit7 takes this list as its value list, and the header gives the texts by code, so
// reordering or inserting would pair stored status codes with other texts.
QStringList TFORMY_EDIT::StatusTexts()
{
    return {QStringLiteral("W Eksploatacji"), QStringLiteral("Powierzona DLA"), QStringLiteral("Powierzona OD"),
            QStringLiteral("Wycofana"),       QStringLiteral("Zlikwidowana"),   QStringLiteral("Sprzedana"),
            QStringLiteral("Zwrócona"),       QStringLiteral("Zaplanowana"),    QStringLiteral("Projektowana"),
            QStringLiteral("Zamówiona")};
}

// The value list of MultiEdit18; as with the statuses, the order pairs each stored countmode code
// with its text.
QStringList TFORMY_EDIT::CountModeTexts()
{
    return {QStringLiteral("Licznik aktualizowany ręcznie"), QStringLiteral("Licznik aktualizowany przez system Zorvan OEE"),
            QStringLiteral("Licznik WYŁĄCZONY")};
}

QStringList TFORMY_EDIT::SelectLines()
{
    return {QStringLiteral("select F.*, FM1.nazwa as jFirmaw,  FM2.nazwa as jFirmap,  FM3.nazwa as jFirmaprod "
                           "from formy F"),
            QStringLiteral(" left join firmy FM1 on FM1.id = F.FIRMAW_ID"),
            QStringLiteral(" left join firmy FM2 on FM2.id = F.FIRMAP_ID"),
            QStringLiteral(" left join firmy FM3 on FM3.id = F.FIRMAPROD_ID"), QStringLiteral(" where F.id=:id")};
}

// Delegates to the main database; per the header, this throws tdb::Error when there is none.
TFORMY_EDIT::TFORMY_EDIT(QWidget* parent) : TFORMY_EDIT(parent, MainDatabase()) {}

// build() must come before bind(), because bind() hands the widgets it creates to IU.
TFORMY_EDIT::TFORMY_EDIT(QWidget* parent, tdb::Database& db) : TIucEditDialog(parent, db), db_(db)
{
    setObjectName(QStringLiteral("FORMY_EDIT"));
    setWindowTitle(QStringLiteral("Forma"));
    setModal(true);
    build();
    bind();
}

TFORMY_EDIT::~TFORMY_EDIT() = default;

// --- Building ------------------------------------------------------------------------------------

void TFORMY_EDIT::build()
{
    // Every field gets 200 as the same size argument. The last flag is false only for string,
    // integer and float boxes.
    const auto edit = [this](const char* name, TMultiEditTyp typ, int maxLength = 0) {
        return NewEdit(this, name, typ, maxLength, 200, !(typ == meString || typ == meInteger || typ == meFloat));
    };
    const auto button = [this](const char* name, const QString& text) {
        return NewSilverButton(this, QString::fromLatin1(name), text);
    };

    auto* outer = new QVBoxLayout(this);
    Label22 = Heading(QStringLiteral("Dodaj nową formę"), QStringLiteral("Label22"));
    outer->addWidget(Label22);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(6, 2, 6, 2);
    Panel1Text = new QLabel(QStringLiteral("Ostatnia zmiana: ---- "), Panel1);
    Panel1Text->setObjectName(QStringLiteral("Panel1Text"));
    p1->addWidget(Panel1Text);
    outer->addWidget(Panel1);

    MultiEdit1 = edit("MultiEdit1", meString, 200);
    MultiEdit1->setDbi_notnull(true);
    MultiEdit2 = edit("MultiEdit2", meString, 100);
    MultiEdit2->setDbi_notnull(true);
    MultiEdit3 = edit("MultiEdit3", meString, 50);
    MultiEdit4 = edit("MultiEdit4", meString, 50);
    MultiEdit5 = edit("MultiEdit5", meString, 50);
    MultiEdit6 = edit("MultiEdit6", meString, 200);
    MultiEdit7 = edit("MultiEdit7", meStringList);
    MultiEdit7->setVList(StatusTexts());
    MultiEdit8 = edit("MultiEdit8", meBool);
    MultiEdit9 = edit("MultiEdit9", meString, 50);
    MultiEdit10 = edit("MultiEdit10", meString);
    MultiEdit11 = edit("MultiEdit11", meString);
    MultiEdit12 = edit("MultiEdit12", meString);
    // The three company boxes cannot be typed into; their button leads to MultiEdit10ButtonClick,
    // and the chosen company's id is kept in the box's Tag.
    for (TMultiEdit* e : {MultiEdit10, MultiEdit11, MultiEdit12}) {
        e->setROnly(true);
        e->setMeButton(true);
        connect(e, &TMultiEdit::OnButtonClick, this, &TFORMY_EDIT::MultiEdit10ButtonClick);
    }
    MultiEdit13 = edit("MultiEdit13", meDate);
    MultiEdit14 = edit("MultiEdit14", meDate);
    MultiEdit15 = edit("MultiEdit15", meFloat);
    MultiEdit16 = edit("MultiEdit16", meString, 100);
    MultiEdit19 = edit("MultiEdit19", meString, 200);
    MultiEdit20 = edit("MultiEdit20", meInteger);
    MultiEdit17 = edit("MultiEdit17", meInteger);
    MultiEdit47 = edit("MultiEdit47", meString, 200);
    MultiEdit18 = edit("MultiEdit18", meStringList);
    MultiEdit18->setVList(CountModeTexts());
    AdvMemo1 = new QPlainTextEdit(this);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));

    XiButton3 = button("XiButton3", QStringLiteral("X"));
    XiButton4 = button("XiButton4", QStringLiteral("X"));
    XiButton5 = button("XiButton5", QStringLiteral("X"));
    // Each "X" clears the company box it is paired with. The binding is captured as e = e because
    // structured bindings cannot be captured directly before C++20.
    const std::pair<TXiButton*, TMultiEdit*> clears[] = {
        {XiButton3, MultiEdit10}, {XiButton4, MultiEdit11}, {XiButton5, MultiEdit12}};
    for (auto [b, e] : clears) {
        b->setFixedSize(22, 22);
        // Without focus, tabbing through the form skips these buttons.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QAbstractButton::clicked, this, [this, e = e] { ClearCompany(e); });
    }
    XiButton6 = button("XiButton6", QStringLiteral("?"));
    XiButton7 = button("XiButton7", QStringLiteral("?"));
    XiButton8 = button("XiButton8", QStringLiteral("?"));
    // Each "?" button opens the quick-help topic paired with it, under the common caption.
    const std::pair<TXiButton*, int> helps[] = {{XiButton6, 10}, {XiButton7, 11}, {XiButton8, 12}};
    for (auto [b, topic] : helps) {
        b->setFixedSize(24, 22);
        connect(b, &QAbstractButton::clicked, this, [topic = topic] { LorkanPlus->D->FastHelp(topic, kHelpCaption); });
    }

    // The mould's own data, two columns.
    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    g->setHorizontalSpacing(12);
    AddCaptionedCell(g, 0, 0, QStringLiteral("Nazwa"), MultiEdit1);
    AddCaptionedCell(g, 0, 1, QStringLiteral("Oznaczenie"), MultiEdit2, XiButton6);
    AddCaptionedCell(g, 1, 0, QStringLiteral("Symbol"), MultiEdit3);
    AddCaptionedCell(g, 1, 1, QStringLiteral("Nr. Fabryczny"), MultiEdit4);
    AddCaptionedCell(g, 2, 0, QStringLiteral("Nr Ewidencyjny"), MultiEdit5);
    AddCaptionedCell(g, 2, 1, QStringLiteral("Krótki opis"), MultiEdit6);
    AddCaptionedCell(g, 3, 0, QStringLiteral("Status"), MultiEdit7);
    AddCaptionedCell(g, 3, 1, QStringLiteral("Forma produkcyjna"), MultiEdit8);
    AddCaptionedCell(g, 4, 0, QStringLiteral("Pomocniczy kod kreskowy"), MultiEdit9);
    AddCaptionedCell(g, 4, 1, QStringLiteral("Data produkcji"), MultiEdit13);
    AddCaptionedCell(g, 5, 0, QStringLiteral("Wlaściciel formy"), MultiEdit10, XiButton3);
    AddCaptionedCell(g, 5, 1, QStringLiteral("Posiadacz formy"), MultiEdit11, XiButton4);
    AddCaptionedCell(g, 6, 0, QStringLiteral("Producent formy"), MultiEdit12, XiButton5);
    AddCaptionedCell(g, 6, 1, QStringLiteral("Aktualna lokalizacja (miejsce skladowania) formy"), MultiEdit47);
    AddCaptionedCell(g, 7, 0, QStringLiteral("Licznik cykli"), MultiEdit20);
    AddCaptionedCell(g, 7, 1, QStringLiteral("Tryb obslugi licznika"), MultiEdit18);
    AddCaptionedCell(g, 8, 0, QStringLiteral("Nr ID z systemu Zorvan"), MultiEdit17);
    outer->addLayout(g);

    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    TabKsiega = new QWidget;
    TabKsiega->setObjectName(QStringLiteral("TabKsiega"));
    auto* kg = new QGridLayout(TabKsiega);
    kg->setVerticalSpacing(1);
    // NewEdit parented these fields to the dialog; they are moved onto TabKsiega so that hiding
    // that tab also hides them.
    for (TMultiEdit* e : {MultiEdit14, MultiEdit15, MultiEdit16, MultiEdit19})
        e->setParent(TabKsiega);
    XiButton7->setParent(TabKsiega);
    AddCaptionedCell(kg, 0, 0, QStringLiteral("Data zakupu / sprzedaży"), MultiEdit14);
    AddCaptionedCell(kg, 0, 1, QStringLiteral("Cena zakupu / sprzedaży"), MultiEdit15, XiButton7);
    AddCaptionedCell(kg, 1, 0, QStringLiteral("Dokument zakupu / sprzedaży"), MultiEdit16);
    AddCaptionedCell(kg, 1, 1, QStringLiteral("Uwagi dotyczące sprzedaży"), MultiEdit19);
    // The stretch row below the cells keeps them packed at the top of the tab.
    kg->setRowStretch(4, 1);
    TabOpis = new QWidget;
    TabOpis->setObjectName(QStringLiteral("TabOpis"));
    auto* og = new QHBoxLayout(TabOpis);
    AdvMemo1->setParent(TabOpis);
    XiButton8->setParent(TabOpis);
    og->addWidget(AdvMemo1, 1);
    og->addWidget(XiButton8, 0, Qt::AlignTop);
    AdvPageControl1->addTab(TabKsiega, QStringLiteral("Dane księgowe"));
    AdvPageControl1->addTab(TabOpis, QStringLiteral("Opis / uwagi"));
    AdvPageControl1->setMinimumHeight(160);
    outer->addWidget(AdvPageControl1, 1);

    // XiButton9 goes in front of the OK buttons; FormActivate shows it only when editing.
    QHBoxLayout* okRow = OkButtons();
    XiButton9 = button("XiButton9", QStringLiteral("Parametry szczegółowe formy"));
    XiButton9->setFixedHeight(30);
    okRow->insertWidget(0, XiButton9);
    connect(XiButton9, &QAbstractButton::clicked, this, &TFORMY_EDIT::XiButton9Click);
    outer->addLayout(okRow);
    resize(720, 620);
}

void TFORMY_EDIT::bind()
{
    // Each call ties one Formy column to its field. The join calls read the name from the
    // SelectLines alias and write the box's Tag to the id column.
    BindTable(QStringLiteral("Formy"));
    int i = 0;
    IU.As_me(i, QStringLiteral("nazwa"), MultiEdit1);
    IU.As_me(i, QStringLiteral("kod1"), MultiEdit2);
    IU.As_me(i, QStringLiteral("kod2"), MultiEdit3);
    IU.As_me(i, QStringLiteral("nrf"), MultiEdit4);
    IU.As_me(i, QStringLiteral("nre"), MultiEdit5);
    IU.As_me(i, QStringLiteral("kopis"), MultiEdit6);
    IU.As_me_slid(i, QStringLiteral("status"), MultiEdit7);
    IU.As_me(i, QStringLiteral("fp"), MultiEdit8);
    IU.As_me(i, QStringLiteral("barcod"), MultiEdit9);
    IU.As_me_join(i, QStringLiteral("jfirmaw"), QStringLiteral("firmaw_id"), MultiEdit10);
    IU.As_me_join(i, QStringLiteral("jfirmap"), QStringLiteral("firmap_id"), MultiEdit11);
    IU.As_me_join(i, QStringLiteral("jfirmaprod"), QStringLiteral("firmaprod_id"), MultiEdit12);
    IU.As_me(i, QStringLiteral("dataprod"), MultiEdit13);
    IU.As_me(i, QStringLiteral("k_data"), MultiEdit14);
    IU.As_me(i, QStringLiteral("k_cena"), MultiEdit15);
    IU.As_me(i, QStringLiteral("k_doc"), MultiEdit16);
    IU.As_me(i, QStringLiteral("k_uwagi"), MultiEdit19);
    IU.As_me(i, QStringLiteral("counter"), MultiEdit20);
    IU.As_me(i, QStringLiteral("id_zorvan"), MultiEdit17);
    IU.As_me(i, QStringLiteral("lokalizacja"), MultiEdit47);
    IU.As_me_slid(i, QStringLiteral("countmode"), MultiEdit18);
    IU.As_advmemo(i, QStringLiteral("uwagi"), AdvMemo1);
    LorkanPlus->VCL->ADVTab(AdvPageControl1, 3);
}

// --- Opening -------------------------------------------------------------------------------------

bool TFORMY_EDIT::counterRight() { return LorkanPlus->USR->TUNR(rights::ChangeCounters); }

bool TFORMY_EDIT::bookkeepingHidden() { return LorkanPlus->USR->TUNR(rights::HideMouldBookkeeping); }

// Keeps the counter as read, so that save() can tell whether it changed and can fill the history
// row's old value.
void TFORMY_EDIT::RowFound(const tdb::DataSet& ds, int row)
{
    oldcounter = ds.field(row, QStringLiteral("counter")).asInt();
}

// Activation can happen more than once, but only the first one fills the fields. no_set stays on
// while they are being filled.
void TFORMY_EDIT::FormActivate()
{
    if (first)
        return;
    first = true;
    no_set = true;
    LorkanPlus->VCL->ADVMemoSet(AdvMemo1);
    // Only edit mode shows the parameters button: an added mould has no id yet, and in a clone idd
    // still names the source mould.
    XiButton9->setVisible(mode == 1);
    Label22->setText(ByMode(QStringLiteral("Dodaj nową formę"), QStringLiteral("Edytuj formę"),
                            QStringLiteral("Sklonuj formę")));
    IU.mode = mode;
    if (mode == 1 || mode == 2) {
        IU.idd = idd;
        if (ReadRow(SelectLines(),
                    QStringLiteral("Nie znaleziono formy nr %1.<br>Mogła zostać usunięta przez innego użytkownika."),
                    QStringLiteral("Nie udało się odczytać formy<br>"))) {
            const tdb::DataSet& ds = IU.DS;
            const int row = ds.currentRow();
            // A mould whose status never changed has no stamp: the label leaves it empty.
            const tdb::Field stamp = ds.field(row, QStringLiteral("statustch"));
            // A null stamp becomes 0 days, and 0 leaves the label as "Ostatnia zmiana: " with
            // nothing after it; any other value is shown as date and time.
            const double days = stamp.isNull() ? 0 : stamp.asDays();
            Panel1Text->setText(QStringLiteral("Ostatnia zmiana: ") + (days == 0 ? QString() : Tmytime::DateTimeText(days)));
            old_status = ds.field(row, QStringLiteral("status")).asInt();
        }
    } else {
        // A new mould starts at code 0 in both lists, and old_status is 0. Keeping status 0 writes
        // no statustch stamp on save; choosing, say, code 3 writes one.
        MultiEdit7->SetIDSList(0);
        MultiEdit18->SetIDSList(0);
        Panel1Text->setText(QStringLiteral("Ostatnia zmiana: ---- "));
        old_status = 0;
        oldcounter = 0;
    }
    // Without right 5 the box is read-only, and save() also puts oldcounter back into it.
    MultiEdit20->setROnly(!counterRight());
    // The tab is only hidden: its fields stay bound and are written back with the values that were
    // read.
    if (bookkeepingHidden()) {
        AdvPageControl1->setTabVisible(AdvPageControl1->indexOf(TabKsiega), false);
        AdvPageControl1->setCurrentWidget(TabOpis);
    }
    no_set = false;
}

// --- Controls ------------------------------------------------------------------------------------

void TFORMY_EDIT::MultiEdit10ButtonClick(TMultiEdit* sender)
{
    // Only the three company boxes are connected here; any other sender is ignored.
    if (sender == MultiEdit10 || sender == MultiEdit11 || sender == MultiEdit12)
        TD_FO->FirmaSet(sender);
}

// Tag 0 means no company, so the saved id column gets 0 and the text is emptied.
void TFORMY_EDIT::ClearCompany(TMultiEdit* me)
{
    me->Tag = 0;
    me->setVString(QString());
}

// --- Saving --------------------------------------------------------------------------------------

int TFORMY_EDIT::save(QString& message)
{
    // The row written by IU.OK and the follow-up statements share IU.Q's transaction, so one
    // commit or rollback covers all of them.
    tdb::Transaction& t = IU.Q.transaction();
    const bool mayCount = counterRight();
    // Resetting to oldcounter before the value is read makes the later comparison find no change,
    // so no stamp and no history row are written.
    if (!mayCount)
        MultiEdit20->setVInt(oldcounter);
    const int counter = MultiEdit20->vInt();
    const int status = MultiEdit7->idd;
    try {
        // Closes the query and drops any transaction still open, so that start() begins a fresh
        // one.
        IU.Q.close();
        if (t.isActive())
            t.rollbackQuietly();
        t.start();
        // IU.OK returns the saved row's id, or 0 on failure. Throwing sends the failure through
        // the same catch and rollback path as a database error.
        const int id = IU.OK(&t);
        if (id == 0)
            throw tdb::Error(IU.lastError());
        // One timestamp serves both stamps, so a save that changes status and counter stamps both
        // with the same moment.
        const double now = Tmytime::Now();
        tdb::Query q(db_, t);
        // The column name goes into the SQL text because a column cannot be a parameter; the
        // lambda is only called with the two literal names below.
        const auto stamp = [&](const char* column) {
            q.setSql(QStringLiteral("update formy set %1 = :t where id = :id").arg(QLatin1String(column)));
            q.setParam(QStringLiteral("t"), tdb::dateTimeFromDays(now));
            q.setParam(QStringLiteral("id"), id);
            q.exec();
        };
        if (status != old_status)
            stamp("statustch");
        // A change from 1000 to 1250 writes counttch and a history row with stan 1250 and ostan
        // 1000. id_p is 0 when cu.em_pass is set, otherwise the user's id.
        if (mayCount && counter != oldcounter) {
            stamp("counttch");
            const TLN_USR_c& cu = LorkanPlus->USR->CU;
            q.setSql(QStringLiteral("Insert into FORMY_LICZNIKI (id_f,stan,ostan,opis,id_p,lm   ) "
                                    "Values ( :id_f,:stan,:ostan,:opis,:id_p,:lm )"));
            q.setParam(QStringLiteral("id_f"), id);
            q.setParam(QStringLiteral("stan"), counter);
            q.setParam(QStringLiteral("ostan"), oldcounter);
            q.setParam(QStringLiteral("opis"), QStringLiteral("Edycja parametrów formy"));
            q.setParam(QStringLiteral("id_p"), cu.em_pass ? 0 : cu.id);
            q.setParam(QStringLiteral("lm"), 0);
            q.exec();
        }
        // The record code is written into the barcodean column of this mould inside the same
        // transaction, before the commit.
        WriteRecordCode(q, QStringLiteral("formy"), QStringLiteral("barcodean"), id);
        // The id is returned only after the commit succeeds.
        t.commit();
        return id;
    } catch (const tdb::Error& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    // Reached after either catch: everything written so far is undone, IU is told, and 0 goes back
    // with the message.
    t.rollbackQuietly();
    IU.WriteRolledBack();
    return 0;
}

// The checks run in order: required fields, then number boxes, then the save. Any failure leaves
// the dialog open with idd unchanged.
void TFORMY_EDIT::XiButton1Click()
{
    if (IU.ME_NotNullTest()) {
        LorkanPlus->D->OK_Info(kRequired);
        return;
    }
    // A number box in error would save a value nobody sees.
    if (const QString numbers = numberErrorsMessage(this); !numbers.isEmpty()) {
        LorkanPlus->D->OK_Info(numbers);
        return;
    }
    QString message;
    const int id = save(message);
    if (id == 0) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać rekordu<br>") + esc(message));
        return;
    }
    // The caller reads the saved id from idd; Tag 10 marks that a save took place.
    idd = id;
    Tag = 10;
    accept();
}

// The parameters editor runs modally for mould idd. Its title uses the name and code as currently
// typed, even if they have not been saved.
void TFORMY_EDIT::XiButton9Click()
{
    TFORMA_PARAMETRY_EDIT editor(this);
    editor.idF = idd;
    editor.setWindowTitle(QStringLiteral("Parametry ") + MultiEdit1->vString() + QStringLiteral("  ")
                          + MultiEdit2->vString());
    editor.BuildForm();
    editor.exec();
}
