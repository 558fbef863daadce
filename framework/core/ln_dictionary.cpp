#include "framework/core/ln_dictionary.h"

#include <QtGlobal>

bool TLN_DICTIONARY::SetDict(int nr, const QString& aName, const QString& aFraza, const QString& aUwagi,
                             const QString& aKod)
{
    if (!ValidSlot(nr)) {
        qWarning("Słownik nr %d poza zakresem 1..%d", nr, TNL_DICT_SET::SlotCount);
        return false;
    }
    TNL_DICT_SET_D& d = S.D[nr];
    d.name = aName;
    d.c_name = aFraza.isEmpty() ? aName : aFraza;
    d.c_k_name = aKod;
    d.c_u_name = aUwagi;
    return true;
}
