/*
 * Backs up the main database and, when used, the photo database through the engine's backup
 * service on each database's own server. Each backup is written as a dated .gbk beside the
 * database file. Wykonaj runs backupOne per database. backupOne streams the service's lines into
 * the plain output memo and records start, success or failure lines in the HTML summary memo
 * through addSummary.
 */
#include "framework/core/ln_dbtools_backup.h"

#include "framework/core/ln_dbtools.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/service.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The file name part of a path with "/" or "\" folders.
int fileNameStart(const QString& path)
{
    // The larger of the last "/" and last "\" positions, plus one; with neither, both are -1 and
    // the result is 0, the whole string.
    return int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')))) + 1;
}

} // namespace

void TLN_DBTools_Backup::addSummary(const QString& html)
{
    // Inserted as HTML always: append() would guess, and show escaped names
    // of a line without tags as their entities.
    QTextCursor c(MemoSummary->document());
    c.movePosition(QTextCursor::End);
    // A new block is added only after existing text, so the first summary line has no empty line
    // above it.
    if (!MemoSummary->document()->isEmpty())
        c.insertBlock();
    c.insertHtml(html);
}

QString TLN_DBTools_Backup::backupFileName(const QString& databasePath, double now)
{
    const int start = fileNameStart(databasePath);
    QString base = databasePath.mid(start);
    const int dot = int(base.lastIndexOf(QLatin1Char('.')));
    // dot > 0 keeps a name whose only dot comes first, such as ".baza", whole; for
    // "/data/baza.fdb" the result is "/data/baza_<date and time>.gbk".
    if (dot > 0)
        base.truncate(dot);
    return databasePath.left(start) + base + QLatin1Char('_') + Tmytime().DateFileName(now, false)
           + QStringLiteral(".gbk");
}

TLN_DBTools_Backup::TLN_DBTools_Backup(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LN_DBTools_Backup"));
    setWindowTitle(QStringLiteral("Kopia baz danych"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(
        QStringLiteral("Narzędzie utworzy kopie baz danych (*.gbk) w katalogu baz danych na serwerze"), this);
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    MemoOutput = new QPlainTextEdit(this);
    MemoOutput->setObjectName(QStringLiteral("MemoOutput"));
    MemoOutput->setReadOnly(true);
    // The output memo takes three parts of the spare height to the summary's one.
    layout->addWidget(MemoOutput, 3);
    MemoSummary = new QTextEdit(this);
    MemoSummary->setObjectName(QStringLiteral("MemoSummary"));
    MemoSummary->setReadOnly(true);
    layout->addWidget(MemoSummary, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonWykonaj = new QPushButton(QStringLiteral("Wykonaj"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    buttons->addWidget(ButtonWykonaj);
    buttons->addWidget(ButtonZamknij);
    layout->addLayout(buttons);
    connect(ButtonWykonaj, &QPushButton::clicked, this, &TLN_DBTools_Backup::Wykonaj);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

void TLN_DBTools_Backup::Wykonaj()
{
    MemoOutput->clear();
    MemoSummary->clear();
    const TLNConfig& cfg = *LorkanPlus->CFG;
    backupOne(cfg.DB.BaseDataBase);
    if (cfg.DB.Use_DataBase_Foto) {
        // The output memo is emptied again, so after both backups it holds only the photo
        // database's service lines; the summary keeps the lines for both.
        MemoOutput->clear();
        backupOne(cfg.DB.FOTODataBase);
    }
}

void TLN_DBTools_Backup::backupOne(tdb::Database* db)
{
    const QString name = db ? db->params().database : QString();
    const tdb::ServerPath where = tdb::splitServerPath(name);
    const QString file = where.path.mid(fileNameStart(where.path));
    // The start line is written before any check, so a missing database still shows a start line
    // followed by its failure.
    addSummary(QStringLiteral("Start generowania kopii bazy ") + file.toHtmlEscaped());
    const QString target = backupFileName(where.path, Tmytime::Now());
    try {
        if (!db || name.isEmpty())
            throw tdb::Error(QStringLiteral("Baza danych nie jest podłączona."));
        tdb::Service service;
        service.attach(LorkanPlus->DBTools->serviceParams(where.server));
        // Each service line is shown as it arrives; events are processed without user input, so
        // the memo repaints but buttons are not acted on during the backup.
        service.backup(where.path, target, [this](const QString& line) {
            MemoOutput->appendPlainText(line);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        // Names go through toHtmlEscaped because addSummary inserts HTML.
        addSummary(QStringLiteral("Plik kopii :") + target.toHtmlEscaped()
                            + QStringLiteral(" wygeneraowano w katalogu bazy"));
    } catch (const tdb::Error& e) {
        addSummary(QStringLiteral("Nie udało się wykonać kopii bazy ") + file.toHtmlEscaped()
                            + QStringLiteral("<br>") + e.message().toHtmlEscaped());
    }
}
