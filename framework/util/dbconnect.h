#pragma once
// How the program and its tools reach their databases: one set of connection
// parameters, the embedded engine's lock folder, and the text of a failed
// attach as a user is shown it.
#include "platform/db/database.h"

#include <QString>

namespace tdb { class Error; }

namespace dbconnect {

// User and character set of every connection of the program.
inline constexpr char kProgramUser[] = "SYSDBA";
inline constexpr char kProgramCharset[] = "WIN1250";

// The deployment's database password ([db] password of the deployment settings).
QString programPassword();
// The program's connection to database: kProgramUser, programPassword(),
// kProgramCharset. The program's stored server login (serwer.ini) replaces
// user and password there.
tdb::ConnectParams programParams(const QString& database);

// The embedded engine keeps its lock files in engineFolder, which Debian's
// packages make 0770 firebird:firebird. When FIREBIRD_LOCK is not set and this
// account cannot use that folder, sets FIREBIRD_LOCK to one fixed private
// folder (0700) of the account that the program and its tools share:
// $XDG_RUNTIME_DIR/tandrel-firebird, or ~/.cache/tandrel-firebird without a
// runtime folder. Call before the first attach of the process. Returns the
// folder it set; empty when nothing was changed.
QString usePrivateLockFolderWhenNeeded(const QString& engineFolder = QStringLiteral("/tmp/firebird"));

// The embedded database is held open by another process.
bool isOpenedElsewhere(const tdb::Error& e);
// The reason of a failed attach to database: the engine's message, or, for a
// database another program holds open, a Polish explanation naming the route
// through a server, followed by the engine's message.
QString connectErrorText(const tdb::Error& e, const QString& database);

} // namespace dbconnect
