#pragma once
// Debug output into the debug window (LorkanPlus->QDebug). Every operation
// does nothing unless "_debug.ini" switched debugging on at start.
#include <QString>

class QPixmap;
namespace tdb { class DataSet; }

class TXLNDebug {
public:
    // Puts s in front of the message memo (cleared first with aClear).
    void SMessage(const QString& s, bool aClear) const;
    // As SMessage, with the current time and ">> " in front.
    void SMessageTime(const QString& s, bool aClear) const;
    // A data set as one block in front of the memo (cleared first with
    // aClear): the time and its name, "SQLs:" and its statement, "Params:"
    // and a "P:name  V:value" line per parameter (a name used twice once),
    // "Fields:" and its field names joined by commas.
    void LogFIBDataSet(tdb::DataSet& ds, bool aClear) const;
    // Adds 1 to counter nr (1 to 3) and shows it.
    void IncCount(int nr) const;
    // Shows the picture on the "bmp" tab.
    void SBMP(const QPixmap& bmp) const;
};
