#pragma once
// Numbered dictionaries service of the root object (LorkanPlus->DIC): slots
// 1..50, each a kind of rows of table ln_dict, defined by the application at
// start-up, and the picks through the dictionary forms of LRV_Forms.
//
// Every pick runs on the main database's attachment (old_GetFrazaEDB on the
// given database's) and copies the returned texts at once. A returned id of
// 0 is a cancel; each operation then sets its cancel values and leaves the
// rest of the Return_ fields as they were. A slot number outside 1..50, or a
// database that is not linked, reads as a cancelled pick and shows nothing.
#include "lrv_api/dll_records.h"

#include <QString>

#include <array>

class CallTexts;
class QMenu;
class TMultiEdit;
class TMultiFiltr;
namespace tdb { class Database; }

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

    int Return_id = 0;           // id of the last chosen row; 0 after a cancelled pick
    QString Return_Field;        // its phrase
    QString Return_Field2;       // second-level phrase of the last two-level pick
    QString Return_kod;          // its code
    QString Return_Field_HTML;   // "<b>" + code + "</b> " + phrase, both escaped
    QString Return_FieldsCD;     // not used
    // The menu of Dict_Menu; made at its first use (a menu needs the
    // application object) and kept as long as the service.
    QMenu* DpopMenu = nullptr;

    // Defines slot nr: the title, the phrase caption (the title when aFraza
    // is empty), the remarks and code captions. A number outside 1..50 is
    // refused: false, nothing changes.
    bool SetDict(int nr, const QString& aName, const QString& aFraza = QString(), const QString& aUwagi = QString(),
                 const QString& aKod = QString());
    static bool ValidSlot(int nr) { return nr >= 1 && nr <= TNL_DICT_SET::SlotCount; }

    // The pickers offer editing: S.master_edit, a user logged in with his own
    // password (not the emergency one) and right 1, checked at each pick.
    bool EditAllowed() const;

    // One-level pick of slot nr; the phrase, or "".
    QString GetFraza(int nr);
    // As GetFraza; on a choice e's box shows the phrase and e->Tag holds the
    // id (e->idd is left alone). The id, or 0.
    int ToMultiEdit(int nr, TMultiEdit* e);
    // As ToMultiEdit with the text "[" + code + "]  " + phrase.
    int K_ToMultiEdit(int nr, TMultiEdit* me);
    // As GetFraza; on a choice mf's filter is the phrase (escaped) and the id.
    int ToMultiFiltr(int nr, TMultiFiltr* mf);
    // As ToMultiFiltr with Return_Field_HTML as the filter's text.
    int K_ToMultiFiltr(int nr, TMultiFiltr* mf);
    // Two-level pick: entries of slot nr1 and under them those of slot nr2,
    // starting on first-level row master_id (0: none). The second-level phrase, or "".
    QString CD_GetFraza(int nr1, int nr2, int master_id);
    // Pick from the rows of the caller's statement aSQL (a "#" in it marks
    // where the filter conditions go; fkFname and ffFname name the columns
    // the code and phrase filters search). Never offers editing. The id, or 0.
    int GetSql(const QString& aSQL, const QString& WName, const QString& fkFname, const QString& ffFname,
               const QString& kname, const QString& fName, const QString& uname);
    // The older picker over table slownik; the phrase, or "".
    QString old_GetFraza(int nr);
    QString old_GetFrazaEDB(tdb::Database* db, int nr);
    // The memo snippet dictionary nr of table sspec, titled wname; editing
    // when ed and EditAllowed(). The chosen snippet's text (Return_id its
    // id), or "" (Return_id 0). sel and stx go to the library unread.
    QString GetMemoSlStr(int nr, const QString& wname, bool ed, int sel, int stx);
    // The defined slots in slot order at the mouse; an entry opens its
    // dictionary (GetFraza) for browsing and editing.
    void Dict_Menu();

private:
    // The slot parameters of a one-level pick of slot nr (texts kept by t).
    TDLL_Params SlotParams(CallTexts& t, int nr) const;
    enum class Cancel { PhraseAndCode, Phrase, TwoLevel };
    // A returned id of 0 sets the cancel values of kind and gives false;
    // otherwise Return_id, Return_Field, Return_kod, Return_Field_HTML (and,
    // for a two-level pick, Return_Field2) take the result.
    bool take(const TDLL_PickResult& r, Cancel kind);
    // A one-level pick of slot nr, taken as above.
    bool pickOne(int nr, Cancel kind);
    void cancel(Cancel kind);
};
