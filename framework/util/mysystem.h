#pragma once
// System, screen and shell helpers (Vsys->mySystem).
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

class QMenu;
class QWidget;

class Tmysystem {
public:
    // The account's user name (at most 260 characters); empty when it cannot be read.
    QString GetNetUser() const;
    // The computer name, lower case with a capital first letter; empty when unknown.
    QString GetNetworkName() const;
    // Height of a panel at the top of the primary screen, else at its bottom, else 0.
    int GetTaskBarHeight() const;
    static int TaskBarHeight(const QRect& screen, const QRect& workArea);
    // czesc as a percentage of calosc; 0 when calosc is 0.
    double procentf(double calosc, double czesc) const;
    // Opens the menu at the mouse cursor, its entries given hot keys first
    // (AutoHotKeys). Every pop-up menu of the program opens through here.
    void GoPopup(QMenu* pp) const;
    // Automatic hot keys: each entry without an accelerator of its own gets
    // the first letter or digit of its caption that no entry of the menu uses
    // yet (case-blind), in menu order; an entry whose letters are all taken
    // gets none. Submenus get their own. Captions are in menu form ("&&" is
    // a literal "&"); MenuText makes one from a plain text.
    static void AutoHotKeys(QMenu* pp);
    static QString MenuText(const QString& plain);
    // Puts the form's top left corner at the mouse cursor, to the left of
    // and above it where the form would pass the work area's right or bottom edge.
    void PozycjaXY(QWidget* f) const;
    static QPoint PlaceAtCursor(const QPoint& cursor, const QSize& form, const QRect& workArea);
    // The program's folder with a trailing "/".
    QString MojKatalog() const;
    // Opens a local file or folder (as a file URL) or a URL with a scheme;
    // nothing is reported when it cannot be opened.
    void odpal(const QString& filename) const;
    // Opens a web address; "http://" is put in front for opening unless it
    // begins with "http://" or "https://". Nothing for an empty text.
    void odpalwww(const QString& adress) const;
    static QUrl WebAddressUrl(const QString& adress);
};
