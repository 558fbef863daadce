/*
 * The static Edit creates a form, fills its name and text boxes, centres it and shows it modally.
 * Only on confirmation does it copy the boxes back into the caller's strings. confirm keeps the
 * form open while the name is empty.
 */
#include "dialogs_library/slownikmemo_edit.h"

#include "dialogs_library/dll_messages.h"
#include "dialogs_library/formkit.h"
#include "dialogs_library/msg_kit.h"
#include "framework/dataui/memolimit.h"
#include "framework/dataui/xibutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TLN_DLL_SlownikMemo_Edit::TLN_DLL_SlownikMemo_Edit()
{
    setObjectName(QStringLiteral("TLN_DLL_SlownikMemo_Edit"));
    resize(520, 400);
    Edit_name = new QLineEdit(this);
    Edit_name->setObjectName(QStringLiteral("Edit_name"));
    Edit_name->setMaxLength(NameSize);
    Memo_sx = new QPlainTextEdit(this);
    Memo_sx->setObjectName(QStringLiteral("Memo_sx"));
    limitMemoLength(Memo_sx, TextSize);

    auto* ok = msg_Button(QStringLiteral("OK"), this);
    auto* cancel = msg_Button(QStringLiteral("Anuluj"), this);
    // OK goes through confirm; Anuluj ends with tag 0, so Edit returns false and leaves name and
    // text as they were.
    connect(ok, &QAbstractButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { endWithTag(0); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Nazwa"), this));
    lay->addWidget(Edit_name);
    lay->addWidget(Memo_sx, 1);
    lay->addLayout(buttons);
}

void TLN_DLL_SlownikMemo_Edit::confirm()
{
    // Only a truly empty name is refused, so a name of spaces passes; message kind 4 and the focus
    // keep the form open.
    if (Edit_name->text().isEmpty()) {
        dll_Message(4, QStringLiteral("Pole nazwa jest wymagane "));
        Edit_name->setFocus();
        return;
    }
    endWithTag(dll_TagConfirmed);
}

bool TLN_DLL_SlownikMemo_Edit::Edit(const QString& title, QString& name, QString& text)
{
    auto f = dll_NewForm<TLN_DLL_SlownikMemo_Edit>();
    f->setWindowTitle(title);
    f->Edit_name->setText(name);
    f->Memo_sx->setPlainText(text);
    dll_CenterOnScreen(f.get());
    if (!dll_Confirmed(dll_ShowModal(*f)))
        return false;
    name = f->Edit_name->text();
    text = f->Memo_sx->toPlainText();
    return true;
}
