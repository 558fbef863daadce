#pragma once
// Debug output into the debug window (LorkanPlus->QDebug). Every operation
// does nothing unless "_debug.ini" switched debugging on at start.
#include <QString>

class QPixmap;

class TXLNDebug {
public:
    // Puts s in front of the message memo (cleared first with aClear).
    void SMessage(const QString& s, bool aClear) const;
    // As SMessage, with the current time and ">> " in front.
    void SMessageTime(const QString& s, bool aClear) const;
    // Adds 1 to counter nr (1 to 3) and shows it.
    void IncCount(int nr) const;
    // Shows the picture on the "bmp" tab.
    void SBMP(const QPixmap& bmp) const;
};
