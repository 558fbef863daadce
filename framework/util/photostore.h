#pragma once
// Writes of table FOTOGRAFIE of the photo database, shared by the program's
// photo store and the library's photo form. Each write runs on the given
// query in a transaction of its own (an active one is rolled back first),
// commits, and on an error rolls back and reports the database's text.
// A replacement that changes no row (the photo is not there) fails too.
#include <QByteArray>
#include <QString>

namespace tdb { class Query; }

namespace photostore {

// "Is a JPEG" is told by the bytes, never by a file name.
bool isJpeg(const QByteArray& bytes);
// The size limit in megabytes: 0 counts as 3.
int limitMb(int maxsize);
// A picture of limitMb(maxsize) x 1,000,000 bytes or more is refused.
bool tooLarge(qsizetype size, int maxsize);
// "Rozmiar zdjęcia przekracza " + limit + "Mb ! "
QString tooLargeText(int maxsize);
extern const QString kNotJpeg;   // "Plik nie jest zdjęciem w formacie jpg !"
// The file name kept with a photo: characters the connection cannot hold become "?".
QString storedName(const QString& filen);

struct Written {
    int id = 0;         // the photo id written; 0 when nothing was
    QString error;      // the database's text when a statement failed
};

// id != 0 replaces that photo, else inserts a new one and returns its id.
Written storeById(tdb::Query& q, const QByteArray& jpeg, int id, const QString& orgfilename);
// The photo of owner idp, picture id1: replaced when it exists, else
// inserted. id of the result is 1 when stored.
Written storeByOwner(tdb::Query& q, const QByteArray& jpeg, int idp, int id1, const QString& orgfilename);

} // namespace photostore
