#pragma once
// Translation of ":name" parameters into Firebird's positional "?".
// A name used twice gives two positions; names inside string literals,
// quoted identifiers and comments stay text, "::" is left as it is, and so
// are statement bodies of procedural DDL and of EXECUTE BLOCK.
#include <QString>
#include <QStringList>

namespace tdb {

struct PositionalSql {
    QString sql;          // with "?" in place of each parameter
    QStringList names;    // one per position, upper case; empty for a "?" of the text
};

PositionalSql toPositional(const QString& sql);

} // namespace tdb
