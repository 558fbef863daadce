#pragma once
// On-screen keyboard entry of QDLLtouchkey.
#include "dialogs_library/dll_common.h"

#include <QList>

class QTimer;
class TXiButton;
class TxiEdit;

class TLN_DLL_D_TOUCHAN : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_TOUCHAN();

    // In password mode the edit shows one "#" per character.
    void setPasswordMode(bool on);

    TDllGradient* gradient;
    TxiEdit* Edit1;
    TXiButton* XiButton1;   // "OK"
    TXiButton* XiButton2;   // "Anuluj"

private:
    struct Key {
        TXiButton* button;
        QString lower, upper;   // letters change with Shift; other keys keep lower
        QString accent;         // accented sub-key, empty when none
    };
    TXiButton* addKey(const QString& lower, const QString& upper, int x, int y, int w);
    void addAccent(Key& key, const QString& accent);
    void press(const QString& lower, const QString& upper);
    void type(const QString& text);
    void setShift(bool on);

    QList<Key> keys_;
    TXiButton* shift_ = nullptr;
    bool shifted_ = false;
    QTimer* hold_;
    bool heldOpen_ = false;   // the sub-key menu opened: the press types nothing
};
