#pragma once
// Backups of the main database and, when used, the photo database by the
// engine's backup service, each into "<name>_<date>.gbk" in the database's
// own folder on its server. The service's lines go into the output memo as
// they come; the summary memo tells which backups were made and which failed.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
namespace tdb { class Database; }

class TLN_DBTools_Backup : public QDialog {
    Q_OBJECT
public:
    explicit TLN_DBTools_Backup(QWidget* parent = nullptr);

    // The backup's path beside database path: its name without extension,
    // "_", the date and time of `now` (a day count) as in file names, ".gbk".
    static QString backupFileName(const QString& databasePath, double now);

    // "Wykonaj": both memos emptied, then the backups.
    void Wykonaj();

    QLabel* Label1 = nullptr;
    QPushButton* ButtonWykonaj = nullptr;
    QPushButton* ButtonZamknij = nullptr;
    QPlainTextEdit* MemoOutput = nullptr;
    QTextEdit* MemoSummary = nullptr;

private:
    void addSummary(const QString& html);
    void backupOne(tdb::Database* db);
};
