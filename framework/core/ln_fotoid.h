#pragma once
// TLN_FOTOID: the photo store of the root object (LorkanPlus->FOTOId). Photos
// are JPEG pictures in table FOTOGRAFIE of the photo database; a record keeps
// the photo id. Every statement runs on the configuration's photo tool query
// (CFG->DB.Foto_TOOL_IBQ, read at each call) in a fresh transaction. Without
// a photo database every operation returns 0 and shows nothing.
//
// Image controls are QLabels; FotoCursor keeps the photo id in the label's
// "Tag" property and the caption in its tool tip.
#include <QByteArray>
#include <QString>

class QLabel;
namespace tdb { class Query; }

class TLN_FOTOID {
public:
    int maxsize = 0;      // the largest picture in megabytes; 0 means 3
    int time_load = 0;    // milliseconds the last picture read took; -1 when none was found

    // Hand cursor when id is not 0, else the default; "Tag" := id; hint := caption.
    void FotoCursor(QLabel* im, int id, const QString& caption);
    // The library's photo form for photo id (0 = new); the id it stored, 0 when none.
    int LoadPicture(int id);
    // The file as a JPEG picture (read whole), stored through InsUpdFromMS.
    int InsUpdFromFile(const QString& fn, int id);
    // Stores the picture: id != 0 replaces that photo, 0 inserts a new one.
    // The photo id written; 0 when the picture is refused or the write failed
    // (the database's error is shown).
    int InsUpdFromMS(const QByteArray& ms, int id, const QString& filen);
    // Shows photo id in img (mini: as a thumbnail on maroon); the picture's
    // size in bytes, 0 when there is none (img cleared, time_load -1).
    int IMGView(QLabel* img, bool mini, int id);
    int IMGViewOLD(QLabel* img, bool mini, int idm, int id1);
    // The photo viewer for photo id, captioned nazwa; its buttons only with bar.
    void BigView(int id, const QString& nazwa, bool bar);
    void BigViewOLD(int idm, int id1, const QString& nazwa, bool bar);

private:
    tdb::Query* query() const;
    int view(QLabel* img, bool mini, const QString& where, int p1, int p2);
    void bigView(const QString& where, int p1, int p2, const QString& nazwa, bool bar);
};
