/*
 * Reads the deployment ini file once per path and answers settings and a problem text from the
 * stored result. readDeployFile loads and decodes the file and records why it is unusable.
 * deployFile keeps each result in a static table keyed by the current fileName(), so later calls
 * reuse it, including a failed or missing read.
 */
#include "framework/util/deploysettings.h"

#include "platform/ini/meminifile.h"
#include "platform/ini/textencoding.h"
#include "platform/shell/specialfolders.h"
#include "platform/shell/wholefile.h"

#include <QHash>

#include <cerrno>
#include <memory>

namespace deploy {
namespace {

struct DeployFile {
    TMemIniFile ini;
    QString problem;
};

const QString kLogin = QStringLiteral("login");

std::unique_ptr<DeployFile> readDeployFile(const QString& path)
{
    auto f = std::make_unique<DeployFile>();
    QByteArray bytes;
    QString error;
    int errnum = 0;
    if (!shell::readWholeFile(path, &bytes, &error, &errnum)) {
        f->problem = errnum == ENOENT ? QStringLiteral("brak pliku") : error;
        return f;
    }
    if (bytes.trimmed().isEmpty()) {
        f->problem = QStringLiteral("plik jest pusty");
        return f;
    }
    // These three leading bytes are dropped before the encoding is chosen.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The text is decoded as UTF-8 when textenc::isUtf8 accepts the bytes, otherwise as CP1250.
    // The raw buffer is then overwritten with zeros once its text is in the ini.
    f->ini.setText(textenc::decode(bytes, textenc::isUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp1250));
    bytes.fill('\0');
    if (f->ini.readString(kLogin, QStringLiteral("emergency_password")).trimmed().isEmpty()
        && f->ini.readString(kLogin, QStringLiteral("special_password")).trimmed().isEmpty())
        f->problem = QStringLiteral("brak haseł w sekcji [login]");
    return f;
}

// Main thread only, as every user of the settings.
const DeployFile& deployFile()
{
    static QHash<QString, std::shared_ptr<DeployFile>> files;
    const QString path = fileName();
    auto it = files.find(path);
    if (it == files.end())
        it = files.insert(path, std::shared_ptr<DeployFile>(readDeployFile(path)));
    // Entries are never removed and each DeployFile lives on the heap, so the returned reference
    // stays valid for later calls.
    return **it;
}

} // namespace

QString fileName()
{
    return shell::programFolder() + QStringLiteral("/tandrel_deploy.ini");
}

QString setting(const QString& section, const QString& key, const QString& defaultValue)
{
    return deployFile().ini.readString(section, key, defaultValue);
}

QString problem()
{
    return deployFile().problem;
}

} // namespace deploy
