#pragma once
// Copies of the program's databases into a chosen folder, or packed into a
// cabinet archive there. A live database is never copied as a file: each
// copy is the engine's backup of it restored into a new file, which replaces
// the target only once the restore has succeeded. A database reached through
// a server is left to the backup window (the service writes on the server's
// disk, not in the chosen folder).
//
// The databases are the entries of TLN_DBTools::bazy_do_kopiowania (file
// names in the main database's folder; one with a folder part or ".." is
// refused), or, with every entry empty, the linked main and photo databases.
#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTemporaryDir;
class QToolButton;

class TLN_DBTools_KopiaBaz : public QDialog {
    Q_OBJECT
public:
    explicit TLN_DBTools_KopiaBaz(QWidget* parent = nullptr);

    bool Nofirst = false;
    QString sourceFolder;   // the main database's folder, without a trailing "/"

    // "Skopiuj plik(i) …" and "Spakuj plik(i) …".
    void Kopiuj();
    void Spakuj();

    QLabel* Label1 = nullptr;
    QLineEdit* EditFolder = nullptr;
    QToolButton* ButtonFolder = nullptr;
    QPushButton* ButtonKopiuj = nullptr;
    QPushButton* ButtonSpakuj = nullptr;
    QPushButton* ButtonOK = nullptr;
    QCheckBox* CheckData = nullptr;
    QLabel* PanelStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Source {
        QString path;    // the database file on this computer
        QString entry;   // its file name in the copy
    };
    void chooseFolder();
    // The target folder checked (the copy's or the pack's message), the
    // databases and a private scratch folder; null when one is missing.
    std::unique_ptr<QTemporaryDir> prepare(bool pack, QList<Source>* list);
    // The databases to copy; false (with the message shown) when there are
    // none that can be copied here.
    bool sources(QList<Source>* out);
    // Backup and restore of one database into `target`; false with the message shown.
    bool copyDatabase(const Source& s, const QString& scratch, const QString& target);
    void status(const QString& text);
};
