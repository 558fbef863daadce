/*
 * A dialog for running an update script: the constructor lays out a caption, the script editor, a
 * read-only log and two buttons, and Wykonaj compiles the editor's text with the object
 * FUpdateScript() returns and runs it on the caller's query. The outcome is left in ran and
 * succeeded, and the log text goes into the lower memo.
 */
#include "framework/core/ln_dbtools_updater.h"

#include "framework/core/ln_updatescript.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLN_DBTools_Updater::TLN_DBTools_Updater(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LN_DBTools_Updater"));
    setWindowTitle(QStringLiteral("Aktualizator bazy danych SQL"));
    resize(700, 560);
    auto* layout = new QVBoxLayout(this);
    LabelCaption = new QLabel(this);
    LabelCaption->setObjectName(QStringLiteral("LabelCaption"));
    layout->addWidget(LabelCaption);
    layout->addWidget(new QLabel(QStringLiteral("  Skrypt aktualizujący bazę danych SQL"), this));
    MemoScript = new QPlainTextEdit(this);
    MemoScript->setObjectName(QStringLiteral("MemoScript"));
    layout->addWidget(MemoScript, 1);
    layout->addWidget(new QLabel(QStringLiteral("  Log aktualizacji"), this));
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    layout->addWidget(MemoLog, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonWykonaj = new QPushButton(QStringLiteral("Wykonaj"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Anuluj / Zamknij"), this);
    buttons->addWidget(ButtonWykonaj);
    buttons->addWidget(ButtonZamknij);
    layout->addLayout(buttons);
    connect(ButtonWykonaj, &QPushButton::clicked, this, &TLN_DBTools_Updater::Wykonaj);
    // This button only rejects, so callers learn what happened from ran and succeeded, not from
    // the dialog's result.
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

void TLN_DBTools_Updater::Wykonaj()
{
    // The button is disabled before the query check, so without a query a click disables it and
    // leaves ran false.
    ButtonWykonaj->setEnabled(false);
    if (!query)
        return;
    TFUpdateScript& script = FUpdateScript();
    script.compile(MemoScript->toPlainText().split(QLatin1Char('\n')));
    QStringList log;
    // ran becomes true whether or not a command failed; succeeded holds executeupd's answer.
    succeeded = script.executeupd(*query, log);
    ran = true;
    MemoLog->setPlainText(log.join(QLatin1Char('\n')));
}
