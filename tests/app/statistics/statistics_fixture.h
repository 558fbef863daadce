#pragma once
// Rows the statistics tests share: moulds 1..3 ("F1 [F-1]" ...), moulds 1
// and 3 in mould index entry 301 "Kubki", and a parts issue row.
#include <QString>
#include <QStringList>

namespace statfixture {

inline QStringList threeMouldsInIndex301()
{
    return {
        QStringLiteral("insert into formy (id, nazwa, kod1) values (1, 'F1', 'F-1')"),
        QStringLiteral("insert into formy (id, nazwa, kod1) values (2, 'F2', 'F-2')"),
        QStringLiteral("insert into formy (id, nazwa, kod1) values (3, 'F3', 'F-3')"),
        QStringLiteral("insert into ln_dict (id, typ, fraza) values (301, 1, 'Kubki')"),
        QStringLiteral("insert into formy_l (idf, ids) values (1, 301)"),
        QStringLiteral("insert into formy_l (idf, ids) values (3, 301)"),
    };
}

// An issue of part 1 of kind typ for mould, dated date.
inline QString issue(int typ, int mould, double ile, double cena, const char* date)
{
    return QStringLiteral("insert into czesci_r (typ, id_c, id_m, ile, cena, data) values (%1, 1, %2, %3, %4, '%5')")
        .arg(typ)
        .arg(mould)
        .arg(ile)
        .arg(cena)
        .arg(QLatin1String(date));
}

} // namespace statfixture
