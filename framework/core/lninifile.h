#pragma once
// TLNIniFile: an INI held in memory that is kept in a text blob of a database
// row (or a stream) instead of a file. The stored form is the text that other
// installations share: CP1250 bytes, lines ended by CR LF, no byte-order
// mark. A text with a character CP1250 cannot hold is refused, never stored
// changed. Loading accepts CR LF and LF.
//
// Both blob operations say whether they worked, with the reason in
// lastError(). A failed load leaves the INI empty; never save an INI whose
// load failed, since that would replace the shared text by this one's keys.
#include "platform/ini/meminifile.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class QWidget;
namespace tdb { class Query; }

class TLNIniFile : public TMemIniFile {
public:
    TLNIniFile();

    tdb::Query* MIBQ = nullptr;   // not used by the class

    // Column `field` of row `id` of `table`: a missing row or an empty blob
    // gives an empty INI and true; a failed read gives an empty INI and false.
    bool LoadFromBlob(tdb::Query& ibq, int id, const QString& table, const QString& field);
    // Writes the INI into column `field` of row `id`, making the row first
    // when it is missing (a row another workstation made meanwhile is taken
    // as it is). True only when the row holds the text afterwards.
    bool SaveToBlob(tdb::Query& ibq, int id, const QString& table, const QString& field);

    // The whole stream from its start becomes the INI.
    bool LoadFromStream(QIODevice& stream);
    // The stored form written at the stream's current position.
    bool SaveToStream(QIODevice& stream);

    // The INI's lines in a plain modal window with one list.
    void view(QWidget* parent = nullptr) const;

    // The stored form; false (with the reason) when a character cannot be held.
    bool storedBytes(QByteArray* out, QString* error) const;
    // Replaces the INI by a stored form.
    void setStoredBytes(const QByteArray& bytes);

    // Why the last load or save failed; empty after one that worked.
    const QString& lastError() const { return lastError_; }

private:
    QString lastError_;
};
