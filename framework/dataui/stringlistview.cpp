/*
 * Shows a list of lines as one read-only, unwrapped text with a single OK button that accepts the
 * dialog; the text is set once when the dialog is built.
 */
#include "framework/dataui/stringlistview.h"

#include "framework/dataui/xibutton.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TLN_D_StringListView::TLN_D_StringListView(const QString& caption, const QStringList& lines, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TLN_D_StringListView"));
    setWindowTitle(caption);
    resize(640, 480);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The lines are joined with newlines; an empty list shows an empty memo.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    auto* ok = new TXiButton(this);
    ok->setText(QStringLiteral("OK"));
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(memo, 1);
    lay->addLayout(bottom);
}
