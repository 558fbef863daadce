#include "framework/util/rowguard.h"

#include "framework/util/myfibdatabase.h"
#include "platform/db/query.h"

namespace rowguard {

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a == b;
}

QString changedText()
{
    return QStringLiteral("Rekord został zmieniony przez innego użytkownika. Zamknij okno i otwórz rekord ponownie.");
}

QString deletedText() { return QStringLiteral("Rekord został usunięty przez innego użytkownika"); }

QString refusalText(Outcome outcome, const QStringList& fields)
{
    if (outcome == Outcome::Missing)
        return deletedText();
    if (fields.isEmpty())
        return changedText();
    QStringList shown;
    for (const QString& f : fields)
        shown << f.toHtmlEscaped();
    return changedText() + QStringLiteral("<br>") + shown.join(QStringLiteral(", "));
}

Result writeChanged(tdb::Query& q, const QString& table, int id, const std::vector<Change>& changes)
{
    const QString& name = TmyFibDataBase::checkedName(table);
    QStringList columns{QStringLiteral("id")};
    for (const Change& c : changes)
        columns << TmyFibDataBase::checkedName(c.column);

    Result result;
    q.setSql(QStringLiteral("select ") + columns.join(u',') + QStringLiteral(" from ") + name
             + QStringLiteral(" where id = :id with lock"));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    if (q.eof()) {
        q.close();
        result.outcome = Outcome::Missing;
        return result;
    }
    for (int i = 0; i < int(changes.size()); ++i)
        if (!sameValue(q.field(i + 1).asVariant(), changes[size_t(i)].read))
            result.collided << changes[size_t(i)].column;
    q.close();
    if (!result.collided.isEmpty()) {
        result.outcome = Outcome::Collided;
        return result;
    }
    if (changes.empty())
        return result;

    QStringList sets;
    for (int i = 0; i < int(changes.size()); ++i)
        sets << columns[i + 1] + QStringLiteral(" = :v") + QString::number(i);
    q.setSql(QStringLiteral("update ") + name + QStringLiteral(" set ") + sets.join(u',')
             + QStringLiteral(" where id = :id"));
    for (int i = 0; i < int(changes.size()); ++i)
        q.setParam(QStringLiteral("v") + QString::number(i), changes[size_t(i)].value);
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    // The row is locked: it cannot have gone since the select.
    if (q.rowsAffected() == 0)
        result.outcome = Outcome::Missing;
    return result;
}

} // namespace rowguard
