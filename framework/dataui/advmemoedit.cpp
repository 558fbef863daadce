/*
 * Builds the memo editor dialog: a plain-text box holding the given text with the cursor at its
 * start, above a right-aligned OK/Anuluj row. After the dialog ends, the caller reads text() and
 * Tag.
 */
#include "framework/dataui/advmemoedit.h"

#include "framework/dataui/xibutton.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TLN_D_ADVMemoEdit::TLN_D_ADVMemoEdit(const QString& text, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TLN_D_ADVMemoEdit"));
    setWindowTitle(caption);
    resize(600, 400);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("AdvMemo1"));
    memo_->setPlainText(text);
    memo_->moveCursor(QTextCursor::Start);

    auto* ok = new TXiButton(this);
    ok->setText(QStringLiteral("OK"));
    auto* cancel = new TXiButton(this);
    cancel->setText(QStringLiteral("Anuluj"));
    // Tag is set before accept() or reject(), so it is already final when exec() returns.
    connect(ok, &QAbstractButton::clicked, this, [this] {
        Tag = 10;
        accept();
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        Tag = 0;
        reject();
    });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    // Stretch factor 1 gives the memo all the extra height when the dialog is resized.
    lay->addWidget(memo_, 1);
    lay->addLayout(bottom);
}

QString TLN_D_ADVMemoEdit::text() const
{
    return memo_->toPlainText();
}
