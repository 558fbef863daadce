#pragma once
// Qt's own texts in Polish: the file dialogs, their buttons and Qt's own
// questions. Loads Qt's Polish translation (qt_pl, Debian's package
// qt6-translations-l10n) into the running application; false when it is not
// installed, and Qt's texts then stay English.
namespace shell {

bool installQtPolish();

} // namespace shell
