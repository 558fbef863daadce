#pragma once
// Numbered dictionaries service of the root object (LorkanPlus->DIC): slots
// 1..50, each a kind of rows of table ln_dict, defined by the application at
// start-up.
#include <QString>

#include <array>

// One slot. An empty name means the slot is not defined.
struct TNL_DICT_SET_D {
    QString name;       // dictionary title
    QString c_name;     // caption of the phrase column
    QString c_k_name;   // caption of the code column
    QString c_u_name;   // caption of the remarks column
    QString old_c_name; // caption used by the older picker
};

struct TNL_DICT_SET {
    static constexpr int SlotCount = 50;

    std::array<TNL_DICT_SET_D, SlotCount + 1> D; // 1..50; entry 0 unused
    bool master_edit = false;                    // the pickers offer editing of the dictionary
    bool old_no_edit_button = false;             // the older picker hides its edit button
};

class TLN_DICTIONARY {
public:
    TNL_DICT_SET S;

    // Defines slot nr: the title, the phrase caption (the title when aFraza
    // is empty), the remarks and code captions. A number outside 1..50 is
    // refused: false, nothing changes.
    bool SetDict(int nr, const QString& aName, const QString& aFraza = QString(), const QString& aUwagi = QString(),
                 const QString& aKod = QString());
    static bool ValidSlot(int nr) { return nr >= 1 && nr <= TNL_DICT_SET::SlotCount; }
};
