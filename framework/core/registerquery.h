#pragma once
// TRegisterQuery: the SELECT of a register or pane slot as it is built before
// each open: lines of SQL text (the register's own fixed text only) and the
// values bound to its named parameters. Nothing a user typed or an INI file
// holds goes into the lines; such values are bound.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

class TDSARRAY;
namespace tdb { class DataSet; }

struct TRegisterQuery {
    QStringList lines;
    QList<std::pair<QString, QVariant>> params;

    void add(const QString& line) { lines << line; }
    void bind(const QString& name, const QVariant& value) { params.append({name, value}); }
    QString text() const { return lines.join(u'\n'); }
    // The text and the bound values into ds (closed first).
    void applyTo(tdb::DataSet& ds) const;
};

// What a register's or pane's editor road gives when the row to edit or
// clone could not be read (another user may have deleted it).
constexpr int kRegisterRowNotRead = -1;

// Runs f inside a window's handler: a database or other error is shown once
// through the dialog service (its text escaped) and gives false; nothing
// leaves the handler. With lost, tells whether the error was a lost connection.
bool RegisterHandlerGuard(const std::function<void()>& f, bool* lost = nullptr);

// After a delete of slot 1's row: requery (without scrolling), then the
// remembered neighbour with scroll events off, then one scroll event.
void RegisterRelocateAfterDelete(TDSARRAY& dsa, const std::function<void()>& requery);
