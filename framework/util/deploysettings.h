#pragma once
// The deployment settings beside the program ("tandrel_deploy.ini"), which
// the set-up writes: the passwords and keys the code must not hold. A file is
// read once, when a setting is first asked for, and kept by its path, so a
// program folder elsewhere (a test sandbox) reads its own file.
#include <QString>

namespace deploy {

// The file beside the program.
QString fileName();
// A value of that file; defaultValue when the file or the key is missing.
QString setting(const QString& section, const QString& key, const QString& defaultValue = QString());
// Why the file gives no emergency or special password: it is missing, cannot
// be read, is empty, or holds neither password. Empty when it is usable.
QString problem();

} // namespace deploy
