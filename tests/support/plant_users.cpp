/*
 * Builds one user INSERT, doubling single quotes in the surname and in its upper-cased copy, which
 * becomes the password.
 */
#include "support/plant_users.h"

namespace testsupport {

QString userWithoutFirstName(int id, const QString& nazwisko)
{
    return QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) values (%1, '%2', null, 1, '%3', 0)")
        .arg(id)
        .arg(QString(nazwisko).replace(QLatin1Char('\''), QStringLiteral("''")),
             nazwisko.toUpper().replace(QLatin1Char('\''), QStringLiteral("''")));
}

} // namespace testsupport
