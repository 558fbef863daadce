// TLNConfig::Start: formats, folders, INI files, the server INI, the title,
// the library start, the start facts and the debug window.
#include "framework/core/lnconfig.h"

#include "lrv_api/lrv_exports.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/ln_f_datam.h"
#include "framework/core/ln_qdebug_form.h"
#include "framework/core/ln_vcl.h"
#include "framework/util/vsys.h"
#include "framework/core/xlorkanplus.h"
#include "platform/ini/meminifile.h"
#include "platform/shell/specialfolders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolTip>

#include <clocale>

namespace {

QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

} // namespace

void TLNConfig::Start(QWidget* applicationWindow)
{
    const Tmyfile& files = Vsys->myFile;
    const QString programFolder = Vsys->mySystem.MojKatalog();
    const QFileInfo programFile(shell::programFilePath());

    // Number and date formats: "." decimals for the whole process; dates and
    // times are written by the time helpers as "yyyy-mm-dd" and "hh:nn:ss".
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
    std::setlocale(LC_NUMERIC, "C");

    config_info.clear();
    config_info << QStringLiteral("appname: ") + S.AppName;

    // The framework's data-module form.
    if (!LN_F_DataM)
        LN_F_DataM = new TLN_F_DataM;
    LN_F_DataM->setWindowTitle(S.dm_caption);

    // The user folder holds settings, layouts and the auto-login secret:
    // it is per account and closed to other accounts, unless it is the program's own folder.
    QString wanted = S.path_user_folder;
    wanted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString userFolder;
    if (wanted.startsWith(QLatin1Char('/')))
        userFolder = files.ForceBackslash(wanted);
    else if (!wanted.isEmpty())
        userFolder = files.ForceBackslash(files.f_DaneAplikacji() + wanted);
    else
        userFolder = programFolder;
    A.path_user_folder = userFolder;
    DB.Local_Database_path = userFolder + QStringLiteral("bazy/");
    const bool madeFolder = userFolder == programFolder ? QDir().mkpath(userFolder) : shell::makePrivateFolder(userFolder);
    if (!madeFolder)
        qWarning("Folder użytkownika niedostępny: %s", qPrintable(userFolder));
    config_info << QStringLiteral("path_user: ") + userFolder
                << QStringLiteral("local_database_path: ") + DB.Local_Database_path;

    // INI files: a program X has XSets.ini and XSetsLSets.ini.
    A.FileNameNoExt = programFile.completeBaseName();
    A.SetIniFile = userFolder + A.FileNameNoExt + QStringLiteral("Sets.ini");
    A.SetLIniFile = A.SetIniFile.left(A.SetIniFile.size() - 4) + QStringLiteral("LSets.ini");
    A.SetLIniFileEx = QFileInfo(A.SetLIniFile).fileName();
    A.AppIniFile = std::make_unique<TMemIniFile>(A.SetIniFile);
    A.AppLIniFile = std::make_unique<TMemIniFile>(A.SetLIniFile);
    config_info << QStringLiteral("setini: ") + A.SetIniFile;

    // A temporary folder of this account only.
    const QString tempBase = files.f_FolderTemp();
    A.path_temp_directory.clear();
    if (!tempBase.isEmpty() && shell::makePrivateFolder(tempBase + QStringLiteral("varlen_temporary")))
        A.path_temp_directory = tempBase + QStringLiteral("varlen_temporary/");
    else
        qWarning("Folder tymczasowy niedostępny");
    config_info << QStringLiteral("temp: ") + A.path_temp_directory;

    // The server INI beside the program, unless the application names the server itself.
    if (DB.serwer_ini_name.isEmpty())
        DB.serwer_ini_name = QStringLiteral("serwer.ini");
    const QString serwerIni = programFolder + DB.serwer_ini_name;
    if (!DB.set_serwer_path.isEmpty()) {
        A.path_SerwerDataBase = DB.set_serwer_path;
        A.SerwerIni.reset();
    } else {
        A.SerwerIni = std::make_unique<TMemIniFile>(serwerIni);
        A.path_SerwerDataBase = A.SerwerIni->readString(QStringLiteral("sql"), QStringLiteral("baza"));
        A.SerwerIniFileName = serwerIni;
        LorkanPlus->DBTools->change_login = A.SerwerIni->readBool(QStringLiteral("sql"), QStringLiteral("use_key"), false);
        LorkanPlus->DBTools->change_login_key = A.SerwerIni->readString(QStringLiteral("sql"), QStringLiteral("key"));
    }
    config_info << QStringLiteral("serwerini: ") + serwerIni
                << QStringLiteral("serwer: ") + A.path_SerwerDataBase;

    // The application title and the test-mode mark.
    if (!S.AppName.isEmpty())
        A.Title = S.AppName;
    A.TimeProgramStart = Tmytime::Now();
    A.TestMode = QFileInfo::exists(programFolder + QStringLiteral("testemode.txt"));
    if (A.TestMode)
        A.Title = QStringLiteral("[CM!]") + A.Title;

    // The first call into the dialogs library.
    DLL_Start(applicationWindow ? applicationWindow : mainWindow());

    // Hints on lime.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, QColor(0, 255, 0));
    QToolTip::setPalette(hints);

    // Start facts, only into a file that the deployment has put there.
    const QString projektInfo = programFolder + QStringLiteral("__projekt_info.ini");
    if (QFileInfo::exists(projektInfo)) {
        TMemIniFile info(projektInfo);
        info.writeString(QStringLiteral("dane"), QStringLiteral("start"), Tmytime::DateTimeText(Tmytime::Now()));
        info.writeString(QStringLiteral("dane"), QStringLiteral("appname"), S.AppName);
        info.writeString(QStringLiteral("dane"), QStringLiteral("exename"), programFile.fileName());
        info.writeBool(QStringLiteral("ver"), QStringLiteral("s"), S.w_sieciowa);
        info.writeString(QStringLiteral("path"), QStringLiteral("fu"), userFolder);
        info.writeString(QStringLiteral("path"), QStringLiteral("localdb"), DB.Local_Database_path);
        if (!info.updateFile())
            qWarning("Nie zapisano %s: %s", qPrintable(projektInfo), qPrintable(info.errorString()));
    }

    // The debug window, when "_debug.ini" switches it on.
    const QString debugIni = programFolder + QStringLiteral("_debug.ini");
    A.Use_Debug = QFileInfo::exists(debugIni)
        && TMemIniFile(debugIni).readBool(QStringLiteral("set"), QStringLiteral("use"), false);
    if (A.Use_Debug) {
        if (!LN_QDEBUG_FORM)
            LN_QDEBUG_FORM = new TLN_QDEBUG_FORM;
        TLN_QDEBUG_FORM* f = LN_QDEBUG_FORM;
        LorkanPlus->VCL->ADVMemoSetOnlyStyle(f->AdvMemo1);
        f->Panel1->setText(S.AppName);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->geometry().width() : 0;
        f->Memo1->setPlainText(config_info.join(QLatin1Char('\n')));
        f->show();
        // Placed once shown, when the frame's width is known: at the right edge of the screen.
        f->move(screenWidth - f->frameGeometry().width(), f->y());
    }
}
