#pragma once
// Users as a plant's database holds them, beside the tidy ones of the tests.
#include <QString>

namespace testsupport {

// The insert of a user as the older user tool and imported data left it: a
// surname, IMIE NULL, profile 1, active.
QString userWithoutFirstName(int id, const QString& nazwisko);

} // namespace testsupport
