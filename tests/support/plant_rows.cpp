/*
 * Builds INSERT statements as text for untidy plant rows; nothing is executed here. Each
 * caller-given string goes through quoted, which doubles single quotes and wraps the result in
 * quotes. Numbers are filled in with arg.
 */
#include "support/plant_rows.h"

namespace plantrows {

namespace {

QString quoted(const QString& text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    // E.g. O'Brien becomes 'O''Brien', an SQL string literal.
    return u'\'' + t + u'\'';
}

} // namespace

QString userWithoutFirstName(int id, const QString& surname, int profile, const QString& password)
{
    return QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) values (%1, %2, null, %3, %4, 0)")
        .arg(id)
        .arg(quoted(surname))
        .arg(profile)
        .arg(quoted(password));
}

QString mouldWithNulls(int id, const QString& name, const QString& code)
{
    // The two-string arg fills %2 and %3 in one pass, so a percent sign inside name is not taken
    // for a placeholder.
    return QStringLiteral("insert into formy (id, nazwa, kod1, fp, counter, countmode) values (%1, %2, %3, 1, null, 0)")
        .arg(id)
        .arg(quoted(name), quoted(code));
}

QString failureWithoutOutcome(int id, int mould, const QString& time)
{
    // %1 appears twice, so the id also names the row: id 7 gives 'Import 7'.
    return QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, p_status, timea, name) "
                          "values (%1, %2, 0, null, null, 0, %3, 'Import %1')")
        .arg(id)
        .arg(mould)
        .arg(quoted(time));
}

QStringList fractionalIssues(int mould)
{
    const auto issue = [mould](const char* ile, const char* date) {
        // Quantity and date are fixed literals placed unquoted; the date's quotes come from the
        // template.
        return QStringLiteral("insert into czesci_r (typ, id_c, id_m, ile, cena, data) values (1, 1, %1, %2, 1, '%3')")
            .arg(mould)
            .arg(QLatin1String(ile), QLatin1String(date));
    };
    // The March issues sum to 54.59 + 0.75 = 55.34, and all three to 176.22, matching the header's
    // constants.
    return {issue("54.59", "2024-03-05 10:00:00"), issue("0.75", "2024-03-12 10:00:00"),
            issue("120.88", "2024-07-01 10:00:00")};
}

} // namespace plantrows
