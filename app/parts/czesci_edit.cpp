/*
 * Edit dialog for one row of czesci, in mode 0 (add), 1 (edit) or 2 (clone). build lays out the
 * fields and side buttons, and bind ties each field to a table column through IU. FormActivate
 * runs once, on the first activation. For add and clone it takes a new id from a generator; for
 * edit and clone it reads the row; it then fills the defaults for the mode. XiButton1Click checks
 * the bar code, then saves the row and one log line in a single transaction. After a successful
 * save, TD_FO->RV.rName1 holds the log text.
 */
#include "app/parts/czesci_edit.h"

#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/maindatabase.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/captionedcell.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/richtext/richtext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kCategoryDictionary = 13;
// The unit pop-up lists at most this many distinct units.
constexpr int kMaxUnits = 32;

const QString kNotEan = QStringLiteral(
    "Kod kreskowy nie jest typu <b>EAN-13</b><br>Możesz użyć kodu wygenerowanego na podstawie numeru ID "
    "rekordu<br> (Przycisk ID lub pozostaw pole puste)  ");

QString esc(const QString& s) { return richtext::escape(s); }

} // namespace

QStringList TCZESCI_EDIT::SelectLines()
{
    return {QStringLiteral("select C.* ,S.fraza as Kategoria, Z.nazwa as lplik, Z.id as lplikid from czesci C"),
            QStringLiteral(" left join LN_dict S on s.id = C.id_k"),
            QStringLiteral(" left join Zasoby Z on z.id = C.file_id"), QStringLiteral(" where C.id=:id")};
}

// Example: on, divide, factor 2.5 gives "C2=C1 / 2.5000". When off, the text is empty and bind
// hides the button.
QString TCZESCI_EDIT::ConverterCaption(bool on, bool divide, double factor)
{
    if (!on)
        return QString();
    return QStringLiteral("C2=C1 ") + (divide ? QStringLiteral("/") : QStringLiteral("x")) + QStringLiteral(" ")
        + QString::number(factor, 'f', 4);
}

double TCZESCI_EDIT::Convert(double price1, double price2, bool divide, double factor)
{
    // A zero factor leaves price 2 unchanged instead of dividing by zero. Example: price1 10 with
    // factor 4 gives 2.5 when dividing and 40 when multiplying.
    if (factor == 0)
        return price2;
    return divide ? price1 / factor : price1 * factor;
}

QString TCZESCI_EDIT::Quantity(double v)
{
    // Rounds to two decimals, then strips trailing zeros and the dot: 3.50 gives "3.5" and 2.00
    // gives "2". A small negative such as -0.001 becomes "-0.00", then "-0", and is shown as "0".
    QString n = QString::number(v, 'f', 2);
    while (n.contains(u'.') && (n.endsWith(u'0') || n.endsWith(u'.')))
        n.chop(1);
    return n == QStringLiteral("-0") ? QStringLiteral("0") : n;
}

QString TCZESCI_EDIT::LogText(const QString& nazwa, const QString& symbol, double ile)
{
    // Example: nazwa "Pas", symbol "P1", ile 4 give "Pas P1  ilość:4".
    return nazwa + QStringLiteral(" ") + symbol + QStringLiteral("  ilość:") + Quantity(ile);
}

TCZESCI_EDIT::TCZESCI_EDIT(QWidget* parent) : TCZESCI_EDIT(parent, MainDatabase()) {}

TCZESCI_EDIT::TCZESCI_EDIT(QWidget* parent, tdb::Database& db) : TIucEditDialog(parent, db), db_(db)
{
    setObjectName(QStringLiteral("CZESCI_EDIT"));
    setWindowTitle(QStringLiteral("Część"));
    setModal(true);
    // build runs before bind because bind sets the text of labels and buttons that build creates.
    build();
    bind();
}

TCZESCI_EDIT::~TCZESCI_EDIT() = default;

// --- Building ------------------------------------------------------------------------------------

void TCZESCI_EDIT::build()
{
    const auto edit = [this](const char* name, TMultiEditTyp typ, int maxLength = 0, bool side = false) {
        // Float and bool edits always get the last flag, whatever side says.
        return NewEdit(this, name, typ, maxLength, 200, side || typ == meFloat || typ == meBool);
    };
    const auto button = [this](const char* name, const QString& text) {
        return NewSilverButton(this, QString::fromLatin1(name), text);
    };

    auto* outer = new QVBoxLayout(this);
    Label2 = new QLabel(QStringLiteral("Części, materiały eksploatacyjne etc."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = Heading(QStringLiteral("Dodaj nową część (materiał)"));
    outer->addWidget(Label2);
    outer->addWidget(Label1);

    MultiEdit1 = edit("MultiEdit1", meString, 200);
    MultiEdit1->setDbi_notnull(true);
    MultiEdit2 = edit("MultiEdit2", meString, 100);
    MultiEdit2->setDbi_notnull(true);
    MultiEdit3 = edit("MultiEdit3", meString, 500);
    MultiEdit4 = edit("MultiEdit4", meString, 0, true);
    MultiEdit4->setROnly(true);
    MultiEdit4->setDbi_notnull(true);
    MultiEdit5 = edit("MultiEdit5", meFloat);
    MultiEdit6 = edit("MultiEdit6", meString, 20, true);
    MultiEdit7 = edit("MultiEdit7", meInteger);
    MultiEdit8 = edit("MultiEdit8", meInteger);
    MultiEdit9 = edit("MultiEdit9", meFloat);
    MultiEdit14 = edit("MultiEdit14", meFloat);
    MultiEdit10 = edit("MultiEdit10", meString, 100);
    MultiEdit11 = edit("MultiEdit11", meString, 13);
    MultiEdit18 = edit("MultiEdit18", meString, 100);
    MultiEdit12 = edit("MultiEdit12", meString, 200);
    MultiEdit13 = edit("MultiEdit13", meString, 200, true);
    MultiEdit15 = edit("MultiEdit15", meString, 0, true);
    MultiEdit15->setROnly(true);
    MultiEdit16 = edit("MultiEdit16", meString, 400, true);
    MultiEdit17 = edit("MultiEdit17", meBool);
    MultiEdit19 = edit("MultiEdit19", meBool);
    MultiEdit19->MeOnTxt = QStringLiteral("Wycofano z użycia");
    MultiEdit19->MeOffTxt = QStringLiteral("W użyciu");
    // The consumable flag and the part status cannot be changed in this dialog.
    for (TMultiEdit* e : {MultiEdit17, MultiEdit19})
        e->setROnly(true);

    Label14 = new QLabel(this);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label15 = new QLabel(this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label16 = new QLabel(this);
    Label16->setObjectName(QStringLiteral("Label16"));
    XiButton3 = button("XiButton3", QStringLiteral("ID"));
    XiButton3->setFixedSize(40, 22);
    XiButton_calc = button("XiButton_calc", QString());
    XiButton_calc->setFixedHeight(22);

    // Puts an edit and its label side by side in one row. Labels 14 and 15 carry the price
    // suffixes set in bind.
    const auto withLabel = [this](TMultiEdit* e, QLabel* l) {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        e->setParent(w);
        h->addWidget(e, 1);
        h->addWidget(l);
        return w;
    };

    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    g->setHorizontalSpacing(12);
    AddCaptionedCell(g, 0, 0, QStringLiteral("Nazwa"), MultiEdit1);
    AddCaptionedCell(g, 0, 1, QStringLiteral("Symbol"), MultiEdit2);
    AddCaptionedCell(g, 1, 0, QStringLiteral("Opis"), MultiEdit3);
    AddCaptionedCell(g, 1, 1, QStringLiteral("Kategoria"), MultiEdit4);
    AddCaptionedCell(g, 2, 0, QStringLiteral("Ilość"), MultiEdit5);
    AddCaptionedCell(g, 2, 1, QStringLiteral("j.m."), MultiEdit6);
    AddCaptionedCell(g, 3, 0, QStringLiteral("Ilość minimalna"), MultiEdit7);
    AddCaptionedCell(g, 3, 1, QStringLiteral("Ilość optymalna"), MultiEdit8);
    AddCaptionedCell(g, 4, 0, QStringLiteral("Cena"), withLabel(MultiEdit9, Label14));
    {
        // The price 2 caption, with the converter button, sits in column 1 of row 8, and its edit
        // in row 9. Column 0 of those rows holds "Link WWW" and the consumable flag.
        auto* cap = new QHBoxLayout;
        cap->addWidget(Label16);
        cap->addStretch();
        cap->addWidget(XiButton_calc);
        g->addLayout(cap, 8, 1);
        g->addWidget(withLabel(MultiEdit14, Label15), 9, 1);
    }
    AddCaptionedCell(g, 5, 0, QStringLiteral("Kod zamówienia"), MultiEdit10);
    AddCaptionedCell(g, 5, 1, QStringLiteral("Kod kreskowy główny (EAN-13)"), MultiEdit11, XiButton3);
    AddCaptionedCell(g, 6, 0, QStringLiteral("Kod kreskowy pomocniczy"), MultiEdit18);
    AddCaptionedCell(g, 6, 1, QStringLiteral("Lokalizacja (Miejsce składowania)"), MultiEdit12);
    AddCaptionedCell(g, 7, 0, QStringLiteral("Główny dostawca"), MultiEdit13);
    AddCaptionedCell(g, 7, 1, QStringLiteral("Link do pliku z katalogu zasobów"), MultiEdit15);
    AddCaptionedCell(g, 8, 0, QStringLiteral("Link WWW"), MultiEdit16);
    AddCaptionedCell(g, 9, 0, QStringLiteral("Materiał eksploatacyjny"), MultiEdit17);
    AddCaptionedCell(g, 10, 0, QStringLiteral("Status części"), MultiEdit19);
    outer->addLayout(g);
    outer->addStretch();

    outer->addLayout(OkButtons());

    connect(XiButton3, &QAbstractButton::clicked, this, &TCZESCI_EDIT::XiButton3Click);
    connect(XiButton_calc, &QAbstractButton::clicked, this, &TCZESCI_EDIT::XiButton_calcClick);
    connect(MultiEdit4, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit4ButtonClick(); });
    connect(MultiEdit6, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit6ButtonClick(); });
    connect(MultiEdit13, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit13ButtonClick(); });
    connect(MultiEdit16, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit16ButtonClick(); });
    connect(MultiEdit15, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit15ButtonClick(); });
    resize(640, 560);
}

void TCZESCI_EDIT::bind()
{
    BindTable(QStringLiteral("czesci"), true);
    int i = 0;
    // The supplier id is bound first, as field 0; MultiEdit13ButtonClick writes IU.C[0] directly.
    IU.As_vInt(i, QStringLiteral("dostawca_id"));
    IU.As_me(i, QStringLiteral("nazwa"), MultiEdit1);
    IU.As_me(i, QStringLiteral("symbol"), MultiEdit2);
    IU.As_me(i, QStringLiteral("opis"), MultiEdit3);
    // The category shows its phrase, while its key goes to column id_K; the resource link works
    // the same way with file_id.
    IU.As_me_join(i, QStringLiteral("kategoria"), QStringLiteral("id_K"), MultiEdit4);
    IU.As_me(i, QStringLiteral("ile"), MultiEdit5);
    IU.As_me(i, QStringLiteral("jm"), MultiEdit6);
    IU.As_me(i, QStringLiteral("imin"), MultiEdit7);
    IU.As_me(i, QStringLiteral("iopt"), MultiEdit8);
    IU.As_me(i, QStringLiteral("cena"), MultiEdit9);
    IU.As_me(i, QStringLiteral("cena2"), MultiEdit14);
    IU.As_me(i, QStringLiteral("kodz"), MultiEdit10);
    IU.As_me(i, QStringLiteral("barkod"), MultiEdit11);
    IU.As_me(i, QStringLiteral("barkod2"), MultiEdit18);
    IU.As_me(i, QStringLiteral("lokalizacja"), MultiEdit12);
    IU.As_me(i, QStringLiteral("dostawca"), MultiEdit13);
    IU.As_me_join(i, QStringLiteral("lplik"), QStringLiteral("file_id"), MultiEdit15);
    IU.As_me(i, QStringLiteral("www"), MultiEdit16);
    IU.As_me(i, QStringLiteral("ME"), MultiEdit17);
    IU.As_me(i, QStringLiteral("not_use"), MultiEdit19);

    Label14->setText(td_set.czesci_c1_p);
    Label15->setText(td_set.czesci_c2_p);
    // An empty configured name falls back to "Cena 2".
    Label16->setText(td_set.czesci_c2_nazwa.isEmpty() ? QStringLiteral("Cena 2") : td_set.czesci_c2_nazwa);
    const QString calc = ConverterCaption(td_set.czesci_calc, td_set.czesci_calc_op != 0, td_set.czesci_przelicznik);
    XiButton_calc->setText(calc);
    XiButton_calc->setVisible(!calc.isEmpty());
}

// --- Opening -------------------------------------------------------------------------------------

void TCZESCI_EDIT::FormActivate()
{
    // The guard makes the loading below run only once per dialog, although activation can repeat.
    if (first)
        return;
    first = true;
    no_set = true;
    // Cleared so that a cancelled dialog hands back no name; a successful save sets it again.
    TD_FO->RV.rName1.clear();
    Label1->setText(ByMode(QStringLiteral("Dodaj nową część (materiał)"), QStringLiteral("Edytuj część (materiał)"),
                           QStringLiteral("Sklonuj część (materiał) ")));
    IU.mode = mode;
    // Edit keeps the given id. Add and clone take the next value of GEN_CZESCI_ID, and any result
    // of 0 or less stops the opening with a message.
    if (mode == 1) {
        IU.idd = idd;
    } else {
        tdb::Query q(db_);
        const qint64 id = Vsys->myFib.GetGenerator(q, QStringLiteral("GEN_CZESCI_ID"), 1);
        if (id <= 0) {
            ReadFailed(QStringLiteral("Nie udało się pobrać nowego numeru części<br>") + esc(Vsys->myFib.lastError()));
            return;
        }
        IU.idd = int(id);
    }
    // Edit and clone load the stored row; when that read fails, the opening stops here.
    if ((mode == 1 || mode == 2)
        && !ReadRow(SelectLines(),
                    QStringLiteral("Nie znaleziono części nr %1.<br>Mogła zostać usunięta przez innego użytkownika."),
                    QStringLiteral("Nie udało się odczytać części<br>")))
        return;
    if (mode == 0) {
        // A new part starts with unit "szt." and with both flags at 0.
        MultiEdit6->setVString(QStringLiteral("szt."));
        MultiEdit17->SetIntAsBool(0);
        MultiEdit19->SetIntAsBool(0);
    } else if (mode == 2) {
        // A clone gets a bar code built from its new id, so it does not carry the source part's
        // code.
        MultiEdit11->setVString(Code_Ean->Ean13Create(IU.idd));
    }
    no_set = false;
}

// --- Side buttons --------------------------------------------------------------------------------

void TCZESCI_EDIT::MultiEdit4ButtonClick() { LorkanPlus->DIC->ToMultiEdit(kCategoryDictionary, MultiEdit4); }

void TCZESCI_EDIT::MultiEdit6ButtonClick()
{
    // The units already in use, as a pop-up list.
    QStringList units;
    tdb::Query q(db_);
    try {
        q.transaction().start();
        q.setSql(QStringLiteral("select distinct jm from czesci where jm is not null and jm <> '' order by jm"));
        q.exec();
        // Reading stops at kMaxUnits names, even when more exist.
        for (; !q.eof() && units.size() < kMaxUnits; q.next())
            units << q.field(0).asString();
        q.close();
        q.transaction().commit();
    } catch (const tdb::Error& e) {
        // On a database error the query is closed and rolled back, the message is shown, and no
        // list appears.
        q.close();
        q.transaction().rollbackQuietly();
        LorkanPlus->D->OK_Stop(esc(e.message()));
        return;
    }
    if (units.isEmpty())
        return;
    const int k = LorkanPlus->D->TapPopUp(units);
    // The index is checked against the list, so a result outside it changes nothing.
    if (k >= 0 && k < units.size())
        MultiEdit6->setVString(units[k]);
}

void TCZESCI_EDIT::MultiEdit13ButtonClick()
{
    // A company from the register writes its id; a typed name writes 0.
    const QString before = MultiEdit13->vString();
    const int beforeTag = MultiEdit13->Tag;
    TD_FO->FirmaSetEx(MultiEdit13);
    // Only a change of the text or of the tag sets the stored supplier id; closing the picker
    // without a change keeps the old id.
    if (MultiEdit13->vString() != before || MultiEdit13->Tag != beforeTag)
        IU.C[0].vint = MultiEdit13->Tag;
}

void TCZESCI_EDIT::MultiEdit16ButtonClick()
{
    const QString url = LorkanPlus->D->GetIEAdress(QStringLiteral("Strona www produktu"));
    if (!url.isEmpty())
        MultiEdit16->setVString(url);
}

void TCZESCI_EDIT::MultiEdit15ButtonClick()
{
    const int id = TD_FO->ZasobyLink(MultiEdit15->Tag);
    // A result of 0 or less leaves the link as it was. Otherwise the tag takes the new id and the
    // text takes that resource's name.
    if (id <= 0)
        return;
    tdb::Query q(db_);
    MultiEdit15->Tag = id;
    MultiEdit15->setVString(Vsys->myFib.GetString(q, id, QStringLiteral("zasoby"), QStringLiteral("nazwa")));
}

void TCZESCI_EDIT::XiButton3Click() { MultiEdit11->setVString(Code_Ean->Ean13Create(IU.idd)); }

void TCZESCI_EDIT::XiButton_calcClick()
{
    // Fills price 2 from price 1 with the configured operation and factor; a zero factor keeps the
    // current price 2.
    MultiEdit14->setVFloat(Convert(MultiEdit9->vFloat(), MultiEdit14->vFloat(), td_set.czesci_calc_op != 0,
                                   td_set.czesci_przelicznik));
}

// --- Saving --------------------------------------------------------------------------------------

void TCZESCI_EDIT::XiButton1Click()
{
    if (!InputValid())
        return;
    const QString code = MultiEdit11->vString().trimmed();
    // An empty code is replaced by an EAN-13 made from the record id. A code that was typed in
    // must pass the EAN-13 check, or the save stops with the hint.
    if (code.isEmpty()) {
        MultiEdit11->setVString(Code_Ean->Ean13Create(IU.idd));
    } else if (!Code_Ean->EAN13Validator(code)) {
        LorkanPlus->D->OK_Info(kNotEan);
        return;
    }
    // The log text is built from the fields as they stand before the save.
    const QString logText = LogText(MultiEdit1->vString(), MultiEdit2->vString(), MultiEdit5->vFloat());
    // The log line is written in the part's own transaction and commits with it.
    tdb::Transaction tra(db_);
    int id = 0;
    QString failure;
    try {
        // IU.OK returns the saved id, or 0 on failure. An edit logs kind 2 and adds logBefore to
        // the text; add and clone log kind 1.
        id = IU.OK(&tra);
        if (id != 0) {
            const QString user = LorkanPlus->USR->CU.user2;
            if (mode == 1)
                LorkanPlus->LOG->DoLogu1(tra, 2, user, logText + QStringLiteral("  ") + logBefore);
            else
                LorkanPlus->LOG->DoLogu1(tra, 1, user, logText);
            tra.commit();
        } else {
            failure = IU.lastError();
            tra.rollbackQuietly();
        }
    } catch (const tdb::Error& e) {
        tra.rollbackQuietly();
        // After an exception, the rollback is passed to IU and the id is forced to 0, so the save
        // counts as failed.
        IU.WriteRolledBack();
        id = 0;
        failure = e.message();
    }
    // The returned name is set only after a commit, and Saved receives the id together with any
    // failure text.
    if (id != 0)
        TD_FO->RV.rName1 = logText;
    Saved(id, failure);
}
