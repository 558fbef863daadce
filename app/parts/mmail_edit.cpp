/*
 * Builds the compose dialog: recipient and link boxes that are filled only through their buttons,
 * the message text limited to kBodyLength, and an OK/cancel row with a help button. The link
 * button pops up a menu; each of its two actions asks the shell for a history event or a schedule
 * order and stores the picked id, kind and name through SetLink. For a reply, SetReply fixes the
 * recipient, disables its picker and fills the text with ReplyText's quote. OK checks the text,
 * the recipient and the stored-text limit before leaving Tag 10, and the caller reads the boxes
 * after exec.
 */
#include "app/parts/mmail_edit.h"

#include "app/shell/utd_fo.h"
#include "app/shell/utd_tools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_vcl.h"
#include "framework/core/storedtext.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/memolimit.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/okcancelrow.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/vsys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

TMMAIL_EDIT::TMMAIL_EDIT(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("TMMAIL_EDIT"));
    setWindowTitle(QStringLiteral("Wiadomość"));
    setModal(true);
    resize(560, 420);
    auto* lay = new QVBoxLayout(this);
    // Both boxes are read-only, so their values come only from the button handlers, SetReply and
    // SetLink.
    const auto edit = [this, lay](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        auto* e = new TMultiEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMeMode(meString);
        e->setROnly(true);
        e->setFixedHeight(22);
        l->setBuddy(e);
        lay->addWidget(l);
        lay->addWidget(e);
        return e;
    };
    MultiEdit1 = edit("MultiEdit1", QStringLiteral("Adresat"));
    MultiEdit2 = edit("MultiEdit2", QStringLiteral("Link"));
    auto* ml = new QLabel(QStringLiteral("Wiadomość"), this);
    AdvMemo1 = new QPlainTextEdit(this);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    limitMemoLength(AdvMemo1, kBodyLength);
    ml->setBuddy(AdvMemo1);
    lay->addWidget(ml);
    lay->addWidget(AdvMemo1, 1);

    const TOkCancelRow row = OkCancelRow(this);
    XiButton1 = row.ok;
    XiButton2 = row.cancel;
    XiButton3 = NewSilverButton(this, QStringLiteral("XiButton3"), QStringLiteral("?"));
    // The help button goes in front of OK and cancel.
    row.row->insertWidget(0, XiButton3);
    lay->addLayout(row.row);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    HistoryLink = PopupMenu1->addAction(QStringLiteral("Dodaj link do rejestru  Historii"));
    ScheduleLink = PopupMenu1->addAction(QStringLiteral("Dodaj link do Harmonogramu"));

    connect(MultiEdit1, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit1ButtonClick(); });
    connect(MultiEdit2, &TMultiEdit::OnButtonClick, this, [this] { MultiEdit2ButtonClick(); });
    connect(HistoryLink, &QAction::triggered, this, [this] { HistoryLinkClick(); });
    connect(ScheduleLink, &QAction::triggered, this, [this] { ScheduleLinkClick(); });
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { XiButton1Click(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { XiButton2Click(); });
    connect(XiButton3, &QAbstractButton::clicked, this,
            [] { LorkanPlus->D->FastHelp(15, QStringLiteral("Szybka Pomoc")); });
}

void TMMAIL_EDIT::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    FormActivate();
}

void TMMAIL_EDIT::FormActivate()
{
    if (first)
        return;
    first = true;
    // Runs on the first show only; the cursor goes to the start because a reply's answer line is
    // the text's first, empty line.
    LorkanPlus->VCL->ADVMemoSet(AdvMemo1);
    AdvMemo1->moveCursor(QTextCursor::Start);
    AdvMemo1->setFocus();
}

QString TMMAIL_EDIT::ReplyText(const QString& body)
{
    // The quote gets kBodyLength - kReplyRoom - 1 characters, 599 with the current constants; the
    // extra 1 is for the leading newline added on return.
    const int room = kBodyLength - kReplyRoom - 1;
    const QString cut = QStringLiteral("[…]");
    QString quote;
    // Any of the three line-break forms splits the body.
    for (const QString& line : body.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        // Each whole line costs its length plus 2, for the '>' and the newline.
        if (quote.size() + line.size() + 2 <= room) {
            quote += u'>' + line + u'\n';
            continue;
        }
        // What still fits of this line, ended at a word, then the mark.
        const int keep = room - int(quote.size()) - 3 - int(cut.size());
        QString part = keep > 0 ? line.left(keep) : QString();
        // A cut line is shortened back to its last space so no word is split. With no space after
        // the first character, the part is dropped when earlier lines exist, leaving only the
        // mark; for a first line it stays whole, so a long single word still shows something.
        if (part.size() < line.size()) {
            const int space = int(part.lastIndexOf(u' '));
            if (space > 0)
                part.truncate(space);
            else if (!quote.isEmpty())
                part.clear();
        }
        // Once the mark is written, nothing more of the body is quoted.
        quote += u'>' + (part.isEmpty() ? cut : part + u' ' + cut) + u'\n';
        break;
    }
    return u'\n' + quote;
}

void TMMAIL_EDIT::SetReply(int id_n, const QString& body)
{
    MultiEdit1->Tag = id_n;
    MultiEdit1->setVString(LorkanPlus->USR->GetUserNameOnID(id_n));
    // MultiEdit1ButtonClick checks this disabled button, so a reply's recipient cannot be changed.
    MultiEdit1->button()->setEnabled(false);
    AdvMemo1->setPlainText(ReplyText(body));
}

void TMMAIL_EDIT::SetLink(int kind, int id, const QString& name)
{
    // Any kind other than kLinkHistory is labelled as a schedule link.
    const QString prefix = kind == kLinkHistory ? QStringLiteral("HISTORIA: ") : QStringLiteral("HARMONOGRAM: ");
    MultiEdit2->idd = id;
    MultiEdit2->Tag = kind;
    MultiEdit2->setVString(prefix + name);
}

void TMMAIL_EDIT::MultiEdit1ButtonClick()
{
    // A reply's recipient is fixed.
    if (MultiEdit1->button()->isEnabled())
        TD_Tools->UserToMultiEdit(MultiEdit1, QStringLiteral("Adresat"));
}

void TMMAIL_EDIT::MultiEdit2ButtonClick() { Vsys->mySystem.GoPopup(PopupMenu1); }

void TMMAIL_EDIT::HistoryLinkClick()
{
    // HistoriaGet tells whether something was picked; the pick itself is read from TD_FO->RV.
    if (TD_FO->HistoriaGet(0))
        SetLink(kLinkHistory, TD_FO->RV.rID, TD_FO->RV.rName1);
}

void TMMAIL_EDIT::ScheduleLinkClick()
{
    if (TD_FO->HarmonogramGet(0))
        SetLink(kLinkSchedule, TD_FO->RV.rID, TD_FO->RV.rName1);
}

void TMMAIL_EDIT::XiButton1Click()
{
    // The raw text is tested, so whitespace alone counts as content.
    if (AdvMemo1->toPlainText().isEmpty()) {
        LorkanPlus->D->OK_Info(QStringLiteral("Wiadomość musi mieć tresć"));
        return;
    }
    if (MultiEdit1->Tag == 0) {
        LorkanPlus->D->OK_Info(QStringLiteral("Wiadomość musi mieć Adresata"));
        return;
    }
    // A false result keeps the dialog open without setting Tag 10.
    if (!StoredTextsFit({{QStringLiteral("Wiadomość"), AdvMemo1->toPlainText(), AdvMemo1}}))
        return;
    // Tag 10 is what TMMAIL::XiButton_newClick waits for before it sends.
    Tag = 10;
    accept();
}

void TMMAIL_EDIT::XiButton2Click()
{
    Tag = 0;
    reject();
}
