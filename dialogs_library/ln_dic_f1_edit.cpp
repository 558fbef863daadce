/*
 * Entry editor for dictionary rows. Edit creates the form and copies the three captions into it.
 * Build then lays out the rows from those captions and fills the boxes, and the form runs modally.
 * Captions must be set before Build, since an empty code or remarks caption hides that row and
 * shifts the layout. Only a confirmed close copies the boxes back to the caller's strings; a
 * cancel leaves them untouched.
 */
#include "dialogs_library/ln_dic_f1_edit.h"

#include "dialogs_library/dic_data.h"
#include "dialogs_library/dll_messages.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/xibutton.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kLabelLeft = 8, kLabelWidth = 88, kEditLeft = 100, kEditWidth = 290, kRowHeight = 21;

// The length limit keeps typed text within the dic_ size given for each box.
QLineEdit* box(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

QLabel* caption(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// Shows or hides one row at top.
void placeRow(QLabel* label, QLineEdit* edit, const QString& text, int top, bool visible)
{
    label->setText(text);
    label->setGeometry(kLabelLeft, top, kLabelWidth, kRowHeight);
    edit->setGeometry(kEditLeft, top, kEditWidth, kRowHeight);
    label->setVisible(visible);
    edit->setVisible(visible);
}

} // namespace

TLN_DIC_F1_EDIT::TLN_DIC_F1_EDIT()
{
    setObjectName(QStringLiteral("TLN_DIC_F1_EDIT"));
    msg_ToolWindow(this);
    gradient = new TDllGradient(this);
    Label1 = caption(this, "Label1");
    Label2 = caption(this, "Label2");
    Label3 = caption(this, "Label3");
    Edit1 = box(this, "Edit1", dic_KodSize);
    Edit2 = box(this, "Edit2", dic_FrazaSize);
    Edit3 = box(this, "Edit3", dic_UwagiSize);
    XiButton1 = msg_Button(QStringLiteral("Tak"), this);
    XiButton1->setObjectName(QStringLiteral("XiButton1"));
    XiButton2 = msg_Button(QStringLiteral("Nie"), this);
    XiButton2->setObjectName(QStringLiteral("XiButton2"));
    connect(XiButton1, &QAbstractButton::clicked, this, [this] { confirm(); });
    connect(XiButton2, &QAbstractButton::clicked, this, [this] { endWithTag(0); });
    msg_OnKey(this, MsgKey::Enter, [this] { confirm(); });
    msg_OnKey(this, MsgKey::Escape, [this] {
        Edit1->clear();
        endWithTag(0);
    });
}

void TLN_DIC_F1_EDIT::Build(const QString& kod, const QString& fraza, const QString& uwagi)
{
    dll_SetGradient(gradient, 0);
    const bool withKod = !n_kod.isEmpty();
    const bool withUwagi = !n_uwagi.isEmpty();
    placeRow(Label1, Edit1, n_kod, KodTop, withKod);
    // Without a code row the phrase row moves up to KodTop, so no gap is left at the top.
    placeRow(Label2, Edit2, n_fraza, withKod ? FrazaTop : KodTop, true);
    placeRow(Label3, Edit3, n_uwagi, UwagiTop, withUwagi);
    // With FormWidth 400, "Tak" sits at x 232 and "Nie" at x 315. Both sit at y 100 when remarks
    // are shown, in a form 140 high; otherwise at y 60 in a form 130 high.
    const int buttonsTop = withUwagi ? ButtonsTop : ButtonsTopShort;
    XiButton1->move(FormWidth - 2 * 75 - 18, buttonsTop);
    XiButton2->move(FormWidth - 75 - 10, buttonsTop);
    setFixedSize(FormWidth, withUwagi ? FormHeight : FormHeightShort);
    Edit1->setText(kod);
    Edit2->setText(fraza);
    Edit3->setText(uwagi);
    (withKod ? Edit1 : Edit2)->setFocus();
    dll_FormAtCursor(this);
}

QString TLN_DIC_F1_EDIT::kod() const { return Edit1->text(); }
QString TLN_DIC_F1_EDIT::fraza() const { return Edit2->text(); }
QString TLN_DIC_F1_EDIT::uwagi() const { return Edit3->text(); }

// The phrase is always required, and the code only when its row is shown; remarks may stay empty.
// A failed check shows a message and keeps the form open.
void TLN_DIC_F1_EDIT::confirm()
{
    if (!n_kod.isEmpty()) {
        if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
            dll_Message(3, QStringLiteral("Pola KOD i Nawza są wymagane"));
            return;
        }
    } else if (Edit2->text().isEmpty()) {
        dll_Message(3, QStringLiteral("Pole NAzwa jest wymagane"));
        return;
    }
    endWithTag(dll_TagConfirmed);
}

bool TLN_DIC_F1_EDIT::Edit(const QString& capKod, const QString& capFraza, const QString& capUwagi, QString& kod,
                           QString& fraza, QString& uwagi)
{
    auto f = dll_NewForm<TLN_DIC_F1_EDIT>();
    f->n_kod = capKod;
    f->n_fraza = capFraza;
    f->n_uwagi = capUwagi;
    f->Build(kod, fraza, uwagi);
    // Any tag other than confirmed, such as the 0 from "Nie" or Esc, returns false before the
    // strings are touched.
    if (!dll_Confirmed(dll_ShowModal(*f)))
        return false;
    kod = f->kod();
    fraza = f->fraza();
    uwagi = f->uwagi();
    return true;
}
