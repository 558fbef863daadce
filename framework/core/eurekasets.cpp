/*
 * Reads the error-report settings from the "EurekaSets" section of an INI file and builds results
 * from them. From the two mode fields it builds the log file path and the mail settings, a status
 * text in markup for display, and the extra data lines of a report. The functions share no state
 * beyond the section name and the log suffix.
 */
#include "framework/core/eurekasets.h"

#include "platform/ini/meminifile.h"

namespace eureka {
namespace {

const QString kSection = QStringLiteral("EurekaSets");
const QString kLogSuffix = QStringLiteral("_Log_Error.elf");

QString blue(const QString& text)
{
    return QStringLiteral("<font color=\"clblue\">") + text + QStringLiteral("</font>");
}

} // namespace

TEurekaSet loadSet(const TMemIniFile& ini)
{
    TEurekaSet s;
    // Missing keys give modes 0 (no log, no mail), port 25 and empty texts; the cast keeps the low
    // byte, so a stored 260 reads as mode 4.
    s.PathMode = quint8(ini.readInteger(kSection, QStringLiteral("lmode"), 0));
    s.UserPath = ini.readString(kSection, QStringLiteral("userpath"));
    s.Mail_Mode = quint8(ini.readInteger(kSection, QStringLiteral("mailmode"), 0));
    s.Mail_atarget = ini.readString(kSection, QStringLiteral("mail"));
    s.Mail_adress = ini.readString(kSection, QStringLiteral("smail"));
    s.Mail_port = ini.readInteger(kSection, QStringLiteral("port"), 25);
    s.Mail_host = ini.readString(kSection, QStringLiteral("host"));
    s.Mail_login = ini.readString(kSection, QStringLiteral("login"));
    s.Mail_pass = ini.readString(kSection, QStringLiteral("pass"));
    return s;
}

QString logPath(const TEurekaSet& set, const TEurekaPlaces& places)
{
    // The program's base name plus the suffix, e.g. "app" gives "app_Log_Error.elf".
    const QString name = places.fileNameNoExt + kLogSuffix;
    switch (set.PathMode) {
    case 1:
        // userFolder is used as a prefix with no separator added, unlike the other folders.
        return places.userFolder + name;
    case 2:
        // The program's folder, as the setting says, whatever the current folder is.
        return places.programFolder + QLatin1Char('/') + name;
    case 3:
        return places.documentsFolder + QLatin1Char('/') + name;
    case 4:
        // Mode 4 treats UserPath as the whole path without the suffix; the program's name is not
        // used.
        return set.UserPath + kLogSuffix;
    default:
        // Mode 0 or an unknown mode gives an empty path, meaning no log file.
        return QString();
    }
}

TEurekaMail mailSettings(const TEurekaSet& set, const TEurekaMail& makerMailbox)
{
    switch (set.Mail_Mode) {
    case 1:
        return makerMailbox;
    case 2:
        // Mode 2 builds the mailbox from the stored fields in the order the aggregate takes them;
        // other modes give an empty one.
        return { set.Mail_atarget, set.Mail_adress, set.Mail_host, set.Mail_port, set.Mail_login, set.Mail_pass };
    default:
        return {};
    }
}

QString summary(const TEurekaSet& set, bool installed, bool active, const QString& userFolder, const QString& logPath)
{
    QString place;
    switch (set.PathMode) {
    case 0: place = QStringLiteral("Nie zapisuj pliku logu"); break;
    // Texts from settings and folders are escaped before they go into the markup.
    case 1: place = QStringLiteral("W katalogu danych aplikacji: (") + userFolder.toHtmlEscaped() + QLatin1Char(')'); break;
    case 2: place = QStringLiteral("W katalogu aplikacji"); break;
    case 3: place = QStringLiteral("W katalogu Moje Dokumenty"); break;
    case 4: place = QStringLiteral("W katalogu użykownika: ") + set.UserPath.toHtmlEscaped(); break;
    // An unknown mode leaves the text empty, which shows as an empty blue span.
    default: break;
    }
    QString mail;
    switch (set.Mail_Mode) {
    case 0: mail = QStringLiteral("Nie wysyłaj"); break;
    case 1: mail = QStringLiteral("Wyślij do producenta"); break;
    case 2: mail = QStringLiteral("Wyślij na adres : ") + set.Mail_atarget.toHtmlEscaped(); break;
    default: break;
    }

    QString s;
    s += installed ? QStringLiteral("<b>System raportowania zainstalowany</b><br><br>")
                   : QStringLiteral("<b>System raportowania nie zainstalowany</b><br><br>");
    s += active ? QStringLiteral("<b>System raportowania załaczony</b><br><br>")
                : QStringLiteral("<b>System raportowania wyłaczony</b><br><br>");
    s += QStringLiteral("<b>Konfiguracja systemu raportowania błędów EUREKA</b><br>");
    s += QStringLiteral("Lokalizacja pliku logu:<IND x=\"200\">") + blue(place) + QStringLiteral("<br>");
    s += QStringLiteral("Wysyłanie raportu pocztą email:  <IND x=\"200\">") + blue(mail) + QStringLiteral("<br><br>");
    // The sending address is shown only for the user's own mailbox, mode 2.
    if (set.Mail_Mode == 2)
        s += QStringLiteral("<IND x=\"30\">wyślij z adresu: <IND x=\"200\">") + blue(set.Mail_adress.toHtmlEscaped())
            + QStringLiteral("<br><br>");
    // The log path comes last, escaped and not blue; it is empty when no log is written.
    s += logPath.toHtmlEscaped();
    return s;
}

QStringList customData(const QString& lastSqlText, const QString& lastComment, const QStringList& info)
{
    // Both lines are always present, even when their texts are empty.
    QStringList lines { QStringLiteral("ESQL=") + lastSqlText, QStringLiteral("ECMT=") + lastComment };
    if (!info.isEmpty()) {
        lines << QStringLiteral("[=-----------------------");
        for (qsizetype i = 0; i < info.size(); ++i)
            lines << QStringLiteral("[%1]=").arg(i, 2, 10, QLatin1Char('0')) + info.at(i);
    }
    return lines;
}

} // namespace eureka
