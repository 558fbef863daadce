/*
 * Builds the ViveVeru message window: a header, the action buttons, and a grid over slot 1 of a
 * TDSARRAY, with the current message's body and link shown below it. FO_Preset chooses
 * administrator or user mode and the sender id. The first show runs FormActivate, which sets up
 * the mode's header, columns and buttons, then calls GetData; GetData rebuilds the select with the
 * mode's recipient filter and the unread filter and reopens slot 1. Row changes reach ds1_scroll,
 * which copies the body and link into the lower widgets. A successful send or delete and a
 * read-flag toggle set changed_, which FO_Result reports as DataChange.
 */
#include "app/parts/mmail.h"

#include "app/parts/mmail_edit.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/registerquery.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

// Set at construction and cleared by the destructor only while it still points at this window.
TMMAIL* MMAIL = nullptr;

namespace {

// GetData appends its filters and the order after "where M.id >0", so every added line starts with
// "and" or "order by". nad and odb are the sender's and the recipient's surname plus first name,
// trimmed so that a missing first name leaves no trailing space.
const QStringList kSelectLines = {
    QStringLiteral("select m.*, trim(p.nazwisko ||' '|| coalesce(p.imie, '')) as nad, trim(p2.nazwisko ||' '|| coalesce(p2.imie, '')) as odb,mode,p from mmail M"),
    QStringLiteral("left join ln_users p on p.id = m.id_n"),
    QStringLiteral("left join ln_users p2 on p2.id = m.id_o"),
    QStringLiteral("where M.id >0"),
};

// Send fills these named parameters and always sets mode and p to 0, so a new message starts
// unread and is drawn bold.
const QString kInsert = QStringLiteral(
    "Insert into mmail ( id_n,id_o,body,mode,p, link,link_mode, link_name ) Values ( "
    ":id_n,:id_o,:body,:mode,:p,:link,:link_mode, :link_name)");

// The selected row without the grid's focus: red 204, green 204, blue 255.
constexpr quint32 kUnfocusedSelection = 16764108;

} // namespace

TMMAIL::TMMAIL(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TMMAIL"));
    setWindowTitle(QStringLiteral("ViveVeru"));
    resize(1010, 710);
    auto* lay = new QVBoxLayout(this);

    const auto button = [this](const char* name, const QString& caption, int tag) {
        auto* b = NewSilverButton(this, QString::fromLatin1(name), caption);
        b->setProperty("Tag", tag);
        return b;
    };
    auto* header = new QHBoxLayout;
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::RichText);
    QFont hf = Panel1->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    Panel1->setFont(hf);
    XiButton_close = button("XiButton_close", QStringLiteral("Zamknij"), 0);
    header->addWidget(Panel1, 1);
    header->addWidget(XiButton_close);
    lay->addLayout(header);

    auto* buttons = new QHBoxLayout;
    XiButton_reply = button("XiButton_reply", QStringLiteral("ODPOWIEDZ"), 1);
    CheckBox1 = new QCheckBox(QStringLiteral("Tylko nie przeczytane"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    XiButton_delete = button("XiButton_delete", QStringLiteral("Usuń wiadomość"), 0);
    XiButton_new = button("XiButton_new", QStringLiteral("Utwórz nową wiadomość"), 0);
    buttons->addWidget(XiButton_reply);
    buttons->addWidget(CheckBox1);
    buttons->addStretch(1);
    buttons->addWidget(XiButton_delete);
    buttons->addWidget(XiButton_new);
    lay->addLayout(buttons);

    XDBGrid1 = new TVXDBGrid(this);
    XDBGrid1->setObjectName(QStringLiteral("XDBGrid1"));
    lay->addWidget(XDBGrid1, 3);
    DBAdvMemo1 = new QPlainTextEdit(this);
    DBAdvMemo1->setObjectName(QStringLiteral("DBAdvMemo1"));
    DBAdvMemo1->setReadOnly(true);
    lay->addWidget(DBAdvMemo1, 1);
    auto* linkRow = new QHBoxLayout;
    auto* ll = new QLabel(QStringLiteral("Link"), this);
    MultiEdit1 = new TMultiEdit(this);
    MultiEdit1->setObjectName(QStringLiteral("MultiEdit1"));
    MultiEdit1->setMeMode(meString);
    MultiEdit1->setROnly(true);
    MultiEdit1->setFixedHeight(22);
    ll->setBuddy(MultiEdit1);
    linkRow->addWidget(ll);
    linkRow->addWidget(MultiEdit1, 1);
    lay->addLayout(linkRow);

    // Slot 1 is bound to the grid and registers ds1_scroll as its scroll callback; every read and
    // the insert in this file go through this slot.
    DSA = new TDSARRAY(this);
    DSA->DB = LorkanPlus->CFG->DB.BaseDataBase;
    DSA->CreateDS(1, [this](tdb::DataSet* ds) { ds1_scroll(ds); }, XDBGrid1, QStringLiteral("mmail"));
    XDBGrid1->SetStyl(1, true);
    XDBGrid1->setColumns({QStringLiteral("body"), QStringLiteral("nad"), QStringLiteral("odb"), QStringLiteral("czas"),
                          QStringLiteral("mode")});
    XDBGrid1->Column_As_string(QStringLiteral("body"), QStringLiteral("Notatka"), 300, 0, 0);
    XDBGrid1->Column_As_string(QStringLiteral("nad"), QStringLiteral("Nadawca"), 180, 0, 0);
    XDBGrid1->Column_As_string(QStringLiteral("odb"), QStringLiteral("Odbiorca"), 180, 0, 0);
    XDBGrid1->Column_as_DT(QStringLiteral("czas"), QStringLiteral("Czas nadania"),
                           QStringLiteral("1899-12-30  00:00:00"), 128);
    XDBGrid1->Column_As_CheckBox(QStringLiteral("mode"), QStringLiteral("Przeczytane"), 80, false, 0xFFFFFF);
    DSA->TimeFormat(1, 0, QStringLiteral("czas"));
    // Unread messages bold; the selection white on blue with the focus, black on light blue without.
    XDBGrid1->setDrawColumnCellHandler([this](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) {
        tdb::DataSet* ds = DSA->A[1].DS.get();
        // The row check keeps painting from reading past the dataset while it is closed or has
        // fewer rows than the view.
        if (ds && ds->isOpen() && i.row() < ds->rowCount() && ds->field(i.row(), QStringLiteral("mode")).asInt() == 0)
            o.font.setBold(true);
        if (o.state & QStyle::State_Selected) {
            const bool focused = XDBGrid1->hasFocus();
            o.palette.setColor(QPalette::Highlight, focused ? QColor(Qt::blue) : richtext::fromBgr(kUnfocusedSelection));
            o.palette.setColor(QPalette::HighlightedText, focused ? Qt::white : Qt::black);
        }
        // The default painter runs last, using the changed font and palette.
        XDBGrid1->DefaultDrawColumnCell(p, o, i);
    });

    connect(XiButton_close, &QAbstractButton::clicked, this, [this] { close(); });
    connect(XiButton_reply, &QAbstractButton::clicked, this, [this] { XiButton_newClick(1); });
    connect(XiButton_new, &QAbstractButton::clicked, this, [this] { XiButton_newClick(0); });
    connect(XiButton_delete, &QAbstractButton::clicked, this, [this] { XiButton_deleteClick(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { GetData(); });
    // click_field remembers the column of the last click, so the double click can tell whether it
    // landed on "mode".
    connect(XDBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && XDBGrid1->dataModel())
            click_field = XDBGrid1->dataModel()->column(i.column()).field;
    });
    connect(XDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { XDBGrid1DblClick(); });
    connect(MultiEdit1, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit1ButtonClick(); });
    MMAIL = this;
}

TMMAIL::~TMMAIL()
{
    if (MMAIL == this)
        MMAIL = nullptr;
    // The dataset slots are closed in the destructor body, before the base destructor deletes the
    // child widgets.
    if (DSA)
        DSA->CloseAll();
}

void TMMAIL::FO_Preset(const TFoPreset& p)
{
    // Any mode other than 1 is user mode; administrator mode ignores the preset id and sends as 0.
    admin = p.mode == 1;
    idx = admin ? 0 : p.id(0);
}

TFoResult TMMAIL::FO_Result() const
{
    TFoResult r;
    r.DataChange = changed_;
    return r;
}

void TMMAIL::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // FormActivate guards itself with first, so only the first show sets up the window; later
    // shows keep the filter and the list.
    FormActivate();
}

bool TMMAIL::maySend() const { return LorkanPlus->USR->TUNR(rights::SendViveVeru); }

void TMMAIL::FormActivate()
{
    if (first)
        return;
    first = true;
    // The right is read once here for the buttons and again in XiButton_newClick, so a right lost
    // while the window is open still blocks sending.
    XiButton_new->setEnabled(maySend());
    XiButton_reply->setEnabled(maySend());
    if (admin) {
        Panel1->setText(QStringLiteral("Wszystkie wiadomości wszystkich użytkowników (tryb administracji)"));
        XiButton_reply->hide();
    } else {
        Panel1->setText(QStringLiteral("Wiadomości dla ") + richtext::escape(LorkanPlus->USR->CU.user2));
        // A user sees only messages addressed to that user, so the recipient column is hidden and
        // the body widened.
        XDBGrid1->Column_Visible(QStringLiteral("odb"), false);
        XDBGrid1->setColumnWidth(QStringLiteral("body"), 500);
        XiButton_reply->show();
    }
    GetData();
}

void TMMAIL::GetData()
{
    // Nothing is read while DSA->flag is set or while slot 1 is not in use.
    if (DSA->flag || !DSA->A[1].use)
        return;
    tdb::DataSet& ds = *DSA->A[1].DS;
    TRegisterQuery q;
    q.lines = kSelectLines;
    // Example: user id 7 with "Tylko nie przeczytane" checked gets "and M.id_o =:ido" bound to 7,
    // then "and M.mode = 0", then "order by czas desc".
    if (!admin) {
        q.add(QStringLiteral("and M.id_o =:ido"));
        q.bind(QStringLiteral("ido"), idx);
    }
    if (CheckBox1->isChecked())
        q.add(QStringLiteral("and M.mode = 0"));
    q.add(QStringLiteral("order by czas desc"));
    DSA->D_SEvent(1);
    RegisterHandlerGuard([&] {
        q.applyTo(ds);
        ds.open();
    });
    DSA->E_SEvent(1, true);
}

void TMMAIL::ds1_scroll(tdb::DataSet*)
{
    // With no row, the link is cleared in all three places, so MultiEdit1ButtonClick sees an empty
    // name and does nothing.
    if (DSA->NoRecord(1)) {
        DBAdvMemo1->clear();
        MultiEdit1->idd = 0;
        MultiEdit1->Tag = 0;
        MultiEdit1->setVString(QString());
        return;
    }
    DBAdvMemo1->setPlainText(DSA->FBN(1, QStringLiteral("body")));
    // idd holds the linked row and Tag its kind; MultiEdit1ButtonClick passes both to
    // PlanBoardWindow.
    MultiEdit1->idd = DSA->FBNI(1, QStringLiteral("link"));
    MultiEdit1->Tag = DSA->FBNI(1, QStringLiteral("link_mode"));
    MultiEdit1->setVString(DSA->FBN(1, QStringLiteral("link_name")));
}

void TMMAIL::MultiEdit1ButtonClick()
{
    // An empty link name means no link, whatever idd and Tag hold.
    if (MultiEdit1->vString().isEmpty())
        return;
    TD_FO->PlanBoardWindow(MultiEdit1->Tag, MultiEdit1->idd);
}

void TMMAIL::XDBGrid1DblClick()
{
    // Only a double click whose last single click was on the "mode" column toggles the flag; the
    // column name is compared without case.
    if (click_field.compare(QLatin1String("mode"), Qt::CaseInsensitive) != 0 || DSA->NoRecord(1))
        return;
    // Position tracking is off across the re-read so the current row is kept; MarkerChange_before
    // starts the change before GetData reopens the list, and MarkerChange_end finishes it
    // afterwards.
    XDBGrid1->DisablePosition();
    DSA->MarkerChange_before(1, QStringLiteral("mode"));
    GetData();
    RegisterHandlerGuard([&] { DSA->MarkerChange_end(1); });
    XDBGrid1->EnablePosition();
    changed_ = true;
}

void TMMAIL::XiButton_deleteClick()
{
    if (DSA->NoRecord(1))
        return;
    // RecordDelete gets "body"; when it returns false nothing is marked changed and the list is
    // not re-read.
    if (!DSA->RecordDelete(1, QStringLiteral("body")))
        return;
    changed_ = true;
    GetData();
}

void TMMAIL::XiButton_newClick(int tag)
{
    if (!maySend())
        return;
    const bool reply = tag == 1;
    // A reply needs user mode and a current row; that row's sender becomes the recipient and its
    // body is quoted.
    if (reply && (admin || DSA->NoRecord(1)))
        return;
    TMMAIL_EDIT e(this);
    if (reply)
        e.SetReply(DSA->FBNI(1, QStringLiteral("id_n")), DSA->FBN(1, QStringLiteral("body")));
    // Tag is reset before exec, so closing the dialog by its frame leaves 0 and sends nothing;
    // only the editor's OK sets 10.
    e.Tag = 0;
    e.exec();
    if (e.Tag != 10)
        return;
    Send(MessageOf(e));
}

TMmailMessage TMMAIL::MessageOf(const TMMAIL_EDIT& e)
{
    TMmailMessage m;
    // The recipient id travels in MultiEdit1's Tag, and the link in MultiEdit2's idd, Tag and
    // text.
    m.id_o = e.MultiEdit1->Tag;
    m.body = e.AdvMemo1->toPlainText();
    m.link = e.MultiEdit2->idd;
    m.link_mode = e.MultiEdit2->Tag;
    m.link_name = e.MultiEdit2->vString();
    return m;
}

bool TMMAIL::Send(const TMmailMessage& m)
{
    bool ok = false;
    if (tdb::Query* q = DSA->A[1].Q.get()) {
        try {
            // A transaction still active on the shared query is rolled back first, so the insert
            // runs in its own transaction.
            if (q->transaction().isActive())
                q->transaction().rollback();
            q->transaction().start();
            q->setSql(kInsert);
            q->setParam(QStringLiteral("id_n"), idx);
            q->setParam(QStringLiteral("id_o"), m.id_o);
            // The body and the link name are cut to kBodyLength and kLinkNameLength before they
            // are bound.
            q->setParam(QStringLiteral("body"), m.body.left(TMMAIL_EDIT::kBodyLength));
            q->setParam(QStringLiteral("mode"), 0);
            q->setParam(QStringLiteral("p"), 0);
            q->setParam(QStringLiteral("link"), m.link);
            q->setParam(QStringLiteral("link_mode"), m.link_mode);
            q->setParam(QStringLiteral("link_name"), m.link_name.left(TMMAIL_EDIT::kLinkNameLength));
            q->exec();
            q->close();
            q->transaction().commit();
            ok = true;
            changed_ = true;
        } catch (const std::exception& e) {
            // On any std::exception the transaction is rolled back quietly and the error text,
            // escaped for rich text, is shown; ok stays false.
            q->transaction().rollbackQuietly();
            LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się wysłać wiadomości<br>")
                                   + richtext::escape(QString::fromUtf8(e.what())));
        }
    }
    // The list is re-read after both success and failure.
    GetData();
    return ok;
}
