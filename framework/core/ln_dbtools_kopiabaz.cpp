/*
 * Copies the program's local database files into a chosen folder, or packs copies of them into a
 * .cab archive there. Each file goes through the embedded engine's backup and restore rather than
 * a direct file copy. The first showEvent derives sourceFolder from the main database's name and
 * prefills the target folder from the application INI file; chooseFolder saves a new choice back
 * to that file. Kopiuj and Spakuj both call prepare, which checks the folder, collects the sources
 * and makes a temporary scratch folder. They then call copyDatabase per source, while status and
 * the progress bar report the work.
 */
#include "framework/core/ln_dbtools_kopiabaz.h"

#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_dialog.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/mytime.h"
#include "platform/archive/cabinet.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/service.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/specialfolders.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

// INI section and key under which the chosen target folder is remembered.
const QString kSection = QStringLiteral("kopia_bazy");
const QString kKey = QStringLiteral("pth");

QString folderOf(const QString& path)
{
    // For example "C:\db\baza.fdb" gives "C:\db"; a path with no separator gives an empty folder.
    const int slash = int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))));
    return slash < 0 ? QString() : path.left(slash);
}

QString fileOf(const QString& path)
{
    // The text after the last separator, or the whole path when it has none.
    return path.mid(int(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')))) + 1);
}

bool plainFileName(const QString& entry)
{
    // Rejects separators, ".." and ":", so a configured name joined to a folder stays a single
    // file inside that folder.
    return !entry.contains(QLatin1Char('/')) && !entry.contains(QLatin1Char('\\'))
           && !entry.contains(QLatin1String("..")) && !entry.contains(QLatin1Char(':'));
}

} // namespace

TLN_DBTools_KopiaBaz::TLN_DBTools_KopiaBaz(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LN_DBTools_KopiaBaz"));
    setWindowTitle(QStringLiteral("Kopiowani plików baz danych"));
    resize(560, 240);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Katalog do którego zostaną skopiowane bazy"), this);
    layout->addWidget(Label1);
    auto* folderRow = new QHBoxLayout;
    EditFolder = new QLineEdit(this);
    EditFolder->setObjectName(QStringLiteral("EditFolder"));
    EditFolder->setReadOnly(true);
    ButtonFolder = new QToolButton(this);
    ButtonFolder->setObjectName(QStringLiteral("ButtonFolder"));
    ButtonFolder->setText(QStringLiteral("..."));
    folderRow->addWidget(EditFolder, 1);
    folderRow->addWidget(ButtonFolder);
    layout->addLayout(folderRow);
    ButtonKopiuj = new QPushButton(QStringLiteral("Skopiuj plik(i) do wybranej lokalizacji"), this);
    ButtonSpakuj = new QPushButton(QStringLiteral("Spakuj plik(i) i zapisz archiwum w wybranej lokalizacji"), this);
    CheckData = new QCheckBox(QStringLiteral("Nazwę archiwum uzupełnij datą i godziną"), this);
    CheckData->setObjectName(QStringLiteral("CheckData"));
    layout->addWidget(ButtonKopiuj);
    layout->addWidget(ButtonSpakuj);
    layout->addWidget(CheckData);
    PanelStatus = new QLabel(this);
    PanelStatus->setObjectName(QStringLiteral("PanelStatus"));
    PanelStatus->setFrameShape(QFrame::Panel);
    PanelStatus->setWordWrap(true);
    layout->addWidget(PanelStatus);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    bottom->addWidget(ButtonOK);
    layout->addLayout(bottom);

    connect(ButtonFolder, &QToolButton::clicked, this, &TLN_DBTools_KopiaBaz::chooseFolder);
    connect(ButtonKopiuj, &QPushButton::clicked, this, &TLN_DBTools_KopiaBaz::Kopiuj);
    connect(ButtonSpakuj, &QPushButton::clicked, this, &TLN_DBTools_KopiaBaz::Spakuj);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TLN_DBTools_KopiaBaz::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs only on the first show, so a later reshow does not overwrite a folder the user has
    // picked.
    if (Nofirst)
        return;
    Nofirst = true;
    const TLNConfig& cfg = *LorkanPlus->CFG;
    const QString mainName = cfg.DB.BaseDataBase ? cfg.DB.BaseDataBase->params().database : QString();
    QString local = mainName;
    // A case-insensitive "localhost:" prefix of 10 characters is stripped, so
    // "localhost:C:/db/baza.fdb" gives the source folder "C:/db".
    if (local.startsWith(QLatin1String("localhost:"), Qt::CaseInsensitive))
        local = local.mid(10);
    sourceFolder = folderOf(local);
    if (cfg.A.AppIniFile)
        EditFolder->setText(cfg.A.AppIniFile->readString(kSection, kKey));
}

void TLN_DBTools_KopiaBaz::chooseFolder()
{
    const QString folder = LorkanPlus->D->GetFolder(EditFolder->text(), Label1->text(), windowTitle());
    // An empty result means nothing was chosen; the field and the INI file are left unchanged.
    if (folder.isEmpty())
        return;
    EditFolder->setText(folder);
    if (TMemIniFile* ini = LorkanPlus->CFG->A.AppIniFile.get()) {
        // The choice is written to disk at once; a failed write is reported, but the new folder
        // stays in the field.
        ini->writeString(kSection, kKey, folder);
        if (!ini->updateFile())
            LorkanPlus->D->OK_Stop(QStringLiteral("Nie zapisano ustawień: ") + ini->errorString());
    }
}

void TLN_DBTools_KopiaBaz::status(const QString& text)
{
    PanelStatus->setText(text);
    // Processing events without user input lets the label repaint during the long copy without
    // acting on clicks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TLN_DBTools_KopiaBaz::sources(QList<Source>* out)
{
    out->clear();
    const TLNConfig& cfg = *LorkanPlus->CFG;
    const TLN_DBTools& tools = *LorkanPlus->DBTools;
    const QString mainName = cfg.DB.BaseDataBase ? cfg.DB.BaseDataBase->params().database : QString();
    // A main database on a server is refused before anything else; only local files are copied
    // here.
    if (!tdb::splitServerPath(mainName).server.isEmpty()) {
        status(QStringLiteral("Kopię baz na serwerze wykonuje okno „Kopia baz danych” (pliki *.gbk)"));
        return false;
    }
    for (const QString& entry : tools.bazy_do_kopiowania) {
        if (entry.isEmpty())
            continue;
        // One disallowed name aborts the whole list with a message, even if earlier names were
        // accepted.
        if (!plainFileName(entry)) {
            LorkanPlus->D->OK_Stop(QStringLiteral("Niedozwolona nazwa pliku bazy: ") + entry);
            return false;
        }
        out->append({sourceFolder + QLatin1Char('/') + entry, entry});
    }
    // The linked databases are used only when no name is configured.
    if (!out->isEmpty())
        return true;
    // The photo database is included only when used, and each database must be connected to be
    // taken.
    const tdb::Database* linked[] = {cfg.DB.BaseDataBase, cfg.DB.Use_DataBase_Foto ? cfg.DB.FOTODataBase : nullptr};
    for (const tdb::Database* db : linked) {
        if (!db || !db->isConnected())
            continue;
        const QString path = db->params().database;
        if (!tdb::splitServerPath(path).server.isEmpty()) {
            status(QStringLiteral("Kopię baz na serwerze wykonuje okno „Kopia baz danych” (pliki *.gbk)"));
            return false;
        }
        out->append({path, fileOf(path)});
    }
    if (out->isEmpty()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Brak połączenia z bazą danych"));
        return false;
    }
    return true;
}

bool TLN_DBTools_KopiaBaz::copyDatabase(const Source& s, const QString& scratch, const QString& target)
{
    // For example, entry "baza.fdb" with target "D:/kopie/baza.fdb" is backed up to
    // "<scratch>/baza.fdb.gbk" and restored to "D:/kopie/.baza.fdb.part" before the rename.
    const QString backup = scratch + QLatin1Char('/') + s.entry + QStringLiteral(".gbk");
    const QString restored = folderOf(target) + QStringLiteral("/.") + s.entry + QStringLiteral(".part");
    // A leftover part file from an earlier run is removed before restoring into it.
    QFile::remove(restored);
    try {
        tdb::Service service;
        // An empty server attaches the service to the embedded engine with the program's login.
        service.attach(LorkanPlus->DBTools->serviceParams(QString()));
        service.backup(s.path, backup);
        service.restore(backup, restored, false);
        service.detach();
    } catch (const tdb::Error& e) {
        // On failure both intermediate files are removed, so neither the scratch folder nor the
        // target folder keeps a partial copy.
        QFile::remove(backup);
        QFile::remove(restored);
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się skopiować bazy ") + s.entry + QStringLiteral("\n")
                               + e.message());
        return false;
    }
    QFile::remove(backup);
    // Restoring under a hidden temporary name and renaming afterwards means the target name
    // appears only once the restore has finished.
    if (std::rename(QFile::encodeName(restored).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(restored);
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać pliku ") + target);
        return false;
    }
    return true;
}

std::unique_ptr<QTemporaryDir> TLN_DBTools_KopiaBaz::prepare(bool pack, QList<Source>* list)
{
    const QString folder = EditFolder->text();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // The same missing-folder message is an information box when packing and a stop box when
        // copying.
        if (pack)
            LorkanPlus->D->OK_Info(QStringLiteral("Nie znalazłem wskazanego katalogu   "));
        else
            LorkanPlus->D->OK_Stop(QStringLiteral("Nie znalazłem wskazanego katalogu"));
        return nullptr;
    }
    if (!sources(list))
        return nullptr;
    // The returned pointer owns the scratch folder, so QTemporaryDir removes it with its contents
    // when the caller returns.
    auto scratch = std::make_unique<QTemporaryDir>(shell::privateTempFolder() + QStringLiteral("/kopia_XXXXXX"));
    if (!scratch->isValid()) {
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie można utworzyć katalogu tymczasowego"));
        return nullptr;
    }
    return scratch;
}

void TLN_DBTools_KopiaBaz::Kopiuj()
{
    QList<Source> list;
    const std::unique_ptr<QTemporaryDir> scratch = prepare(false, &list);
    if (!scratch)
        return;
    const QString folder = EditFolder->text();
    status(QStringLiteral("Rozpoczynam kopiowanie plików"));
    ProgressBar1->setRange(0, int(list.size()));
    ProgressBar1->setValue(0);
    // Stops at the first failed database with a blank status; files already copied stay in the
    // folder.
    for (int i = 0; i < list.size(); ++i) {
        if (!copyDatabase(list[i], scratch->path(), folder + QLatin1Char('/') + list[i].entry)) {
            status(QString());
            return;
        }
        ProgressBar1->setValue(i + 1);
    }
    status(QStringLiteral("Pliki skopiowane"));
}

void TLN_DBTools_KopiaBaz::Spakuj()
{
    QList<Source> list;
    const std::unique_ptr<QTemporaryDir> scratch = prepare(true, &list);
    if (!scratch)
        return;
    const QString folder = EditFolder->text();
    status(QStringLiteral("Kompresuje archiwum"));
    QString name = LorkanPlus->DBTools->bazy_do_kopiowania_aFileName;
    if (name.isEmpty())
        name = QStringLiteral("bazy");
    // The date is appended directly to the name, with no separator.
    if (CheckData->isChecked())
        name += Tmytime().DateFileName(Tmytime::Now(), false);
    // Restoring and packing each file are the two halves of the bar.
    const int n = int(list.size());
    // For example, with two databases the bar runs from 0 to 4: it reads 1 and 2 after each
    // restore, then 2 + done while writeCabinet reports.
    ProgressBar1->setRange(0, 2 * n);
    ProgressBar1->setValue(0);
    QList<archive::CabEntry> entries;
    for (int i = 0; i < n; ++i) {
        const QString copy = scratch->path() + QLatin1Char('/') + list[i].entry;
        // The restored copy goes into the scratch folder, so its part file is made there as well.
        if (!copyDatabase(list[i], scratch->path(), copy)) {
            status(QString());
            return;
        }
        // Each file is stored in the archive under "baza\" with its entry name.
        entries.append({copy, QStringLiteral("baza\\") + list[i].entry});
        ProgressBar1->setValue(i + 1);
    }
    QString error;
    const QString target = folder + QLatin1Char('/') + name + QStringLiteral(".cab");
    if (!archive::writeCabinet(target, entries, [this, n](int done) { ProgressBar1->setValue(n + done); }, &error)) {
        status(QString());
        LorkanPlus->D->OK_Stop(QStringLiteral("Nie udało się zapisać archiwum ") + name + QStringLiteral(".cab\n")
                               + error);
        return;
    }
    // The bar is set full after writing, whatever value the callback last reported.
    ProgressBar1->setValue(2 * n);
    status(QStringLiteral("Archiwum zapisane do pliku ") + name + QStringLiteral(".cab"));
}
