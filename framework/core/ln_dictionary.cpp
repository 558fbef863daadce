/*
 * Dictionary pickers over numbered slots S.D[1..SlotCount], which SetDict fills. Each pick turns a
 * slot into a parameter record, runs a library pick export on the main database's attachment, and
 * take() stores the answer in Return_id, Return_Field, Return_kod and, for two levels,
 * Return_Field2. Callers read these fields after the call. An id of 0, including the case of a
 * missing attachment, counts as a cancel: cancel() clears the fields that kind of pick sets, and
 * the pick returns 0 or "".
 */
#include "framework/core/ln_dictionary.h"

#include "framework/core/calltexts.h"
#include "framework/core/lnconfig.h"
#include "framework/core/ln_usr.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/mysystem.h"
#include "framework/util/vsys.h"
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/richtext/richtext.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QtGlobal>

namespace {

using PickExport = void (*)(TDLL_PickResult*, Firebird::IAttachment*, TDLL_Params);

QString copyText(const char* p) { return p ? QString::fromUtf8(p) : QString(); }

Firebird::IAttachment* attachmentOf(const tdb::Database* db) { return db ? db->attachment() : nullptr; }

Firebird::IAttachment* mainAttachment() { return attachmentOf(LorkanPlus->CFG->DB.BaseDataBase); }

// Runs a pick export on att; without an attachment nothing is shown and the
// result is a cancel.
TDLL_PickResult pick(PickExport fn, Firebird::IAttachment* att, const TDLL_Params& p)
{
    TDLL_PickResult r{};
    if (att)
        fn(&r, att, p);
    return r;
}

} // namespace

// An empty phrase caption falls back to the name. An out-of-range number is logged and leaves the
// slots unchanged.
bool TLN_DICTIONARY::SetDict(int nr, const QString& aName, const QString& aFraza, const QString& aUwagi,
                             const QString& aKod)
{
    if (!ValidSlot(nr)) {
        qWarning("Słownik nr %d poza zakresem 1..%d", nr, TNL_DICT_SET::SlotCount);
        return false;
    }
    TNL_DICT_SET_D& d = S.D[size_t(nr)];
    d.name = aName;
    d.c_name = aFraza.isEmpty() ? aName : aFraza;
    d.c_k_name = aKod;
    d.c_u_name = aUwagi;
    return true;
}

// Editing needs all four at once: the dictionary's master switch, a logged-in user, em_pass not
// set, and the EditDictionaries right.
bool TLN_DICTIONARY::EditAllowed() const
{
    const TLN_Usr& u = *LorkanPlus->USR;
    return S.master_edit && u.CU.zalogowany && !u.CU.em_pass && u.TUNR(rights::EditDictionaries);
}

// S.D is indexed without a check, so nr must already be validated; pickOne and CD_GetFraza both do
// this first.
TDLL_Params TLN_DICTIONARY::SlotParams(CallTexts& t, int nr) const
{
    const TNL_DICT_SET_D& d = S.D[size_t(nr)];
    TDLL_Params p{};
    DLLClearTexts(p);
    p.s[0] = t(d.name);
    p.s[1] = t(d.c_k_name);
    p.s[2] = t(d.c_name);
    p.s[3] = t(d.c_u_name);
    p.i[0] = nr;
    p.i[1] = 0;   // table ln_dict
    p.b[0] = EditAllowed();
    return p;
}

// Phrase keeps Return_kod, PhraseAndCode clears it too, and TwoLevel also clears Return_Field2.
// Return_Field_HTML is never cleared here.
void TLN_DICTIONARY::cancel(Cancel kind)
{
    Return_id = 0;
    Return_Field.clear();
    if (kind != Cancel::Phrase)
        Return_kod.clear();
    if (kind == Cancel::TwoLevel)
        Return_Field2.clear();
}

// Return_Field_HTML is rebuilt only for one-level picks, as the code in bold followed by the
// phrase, both escaped.
bool TLN_DICTIONARY::take(const TDLL_PickResult& r, Cancel kind)
{
    if (r.id == 0) {
        cancel(kind);
        return false;
    }
    Return_id = int(r.id);
    Return_Field = copyText(r.s0);
    Return_kod = copyText(r.s1);
    if (kind == Cancel::TwoLevel) {
        Return_Field2 = copyText(r.s2);
        return true;
    }
    Return_Field_HTML = QStringLiteral("<b>") + richtext::escape(Return_kod) + QStringLiteral("</b> ")
        + richtext::escape(Return_Field);
    return true;
}

QString TLN_DICTIONARY::GetFraza(int nr)
{
    return pickOne(nr, Cancel::PhraseAndCode) ? Return_Field : QString();
}

bool TLN_DICTIONARY::pickOne(int nr, Cancel kind)
{
    if (!ValidSlot(nr)) {
        cancel(kind);
        return false;
    }
    CallTexts t;
    return take(pick(QDLLDICF1, mainAttachment(), SlotParams(t, nr)), kind);
}

// Returns the picked id, or 0 on a cancel, which leaves the edit unchanged.
int TLN_DICTIONARY::ToMultiEdit(int nr, TMultiEdit* e)
{
    if (!pickOne(nr, Cancel::Phrase))
        return 0;
    if (e) {
        e->edit()->setText(Return_Field);
        e->Tag = Return_id;
    }
    return Return_id;
}

// For example, code "K1" and phrase "Wool" give "[K1]  Wool".
int TLN_DICTIONARY::K_ToMultiEdit(int nr, TMultiEdit* me)
{
    if (!pickOne(nr, Cancel::Phrase))
        return 0;
    if (me) {
        me->Tag = Return_id;
        me->edit()->setText(QStringLiteral("[") + Return_kod + QStringLiteral("]  ") + Return_Field);
    }
    return Return_id;
}

int TLN_DICTIONARY::ToMultiFiltr(int nr, TMultiFiltr* mf)
{
    if (!pickOne(nr, Cancel::Phrase))
        return 0;
    if (mf)
        mf->set_filtr(richtext::escape(Return_Field), Return_id);
    return Return_id;
}

int TLN_DICTIONARY::K_ToMultiFiltr(int nr, TMultiFiltr* mf)
{
    if (!pickOne(nr, Cancel::Phrase))
        return 0;
    if (mf)
        mf->set_filtr(Return_Field_HTML, Return_id);
    return Return_id;
}

// Starts from the first slot's record, then puts nr2 in i[1] (instead of 0), the second slot's
// phrase caption in s[3] and master_id in i[2].
QString TLN_DICTIONARY::CD_GetFraza(int nr1, int nr2, int master_id)
{
    if (!ValidSlot(nr1) || !ValidSlot(nr2)) {
        cancel(Cancel::TwoLevel);
        return {};
    }
    CallTexts t;
    TDLL_Params p = SlotParams(t, nr1);
    p.i[1] = nr2;
    p.s[3] = t(S.D[size_t(nr2)].c_name);
    p.i[2] = master_id;
    return take(pick(QDLLDICC1, mainAttachment(), p), Cancel::TwoLevel) ? Return_Field2 : QString();
}

// Uses no slot, so there is no range check. i[1] is 1 here instead of 0, editing is off, and the
// picked id (0 on a cancel) is returned.
int TLN_DICTIONARY::GetSql(const QString& aSQL, const QString& WName, const QString& fkFname, const QString& ffFname,
                           const QString& kname, const QString& fName, const QString& uname)
{
    CallTexts t;
    TDLL_Params p{};
    p.s[0] = t(WName);
    p.s[1] = t(kname);
    p.s[2] = t(fName);
    p.s[3] = t(uname);
    p.s[4] = t(aSQL);
    p.s[5] = t(fkFname);
    p.s[6] = t(ffFname);
    p.s[7] = "";
    p.i[0] = 1;
    p.i[1] = 1;   // the caller's statement
    p.b[0] = false;
    return take(pick(QDLLDICF1, mainAttachment(), p), Cancel::PhraseAndCode) ? Return_id : 0;
}

QString TLN_DICTIONARY::old_GetFraza(int nr)
{
    return old_GetFrazaEDB(LorkanPlus->CFG->DB.BaseDataBase, nr);
}

// nr is passed truncated to uint8_t, and editing needs both ed and EditAllowed. The chosen id is
// then used to read the text through myFib.
QString TLN_DICTIONARY::GetMemoSlStr(int nr, const QString& wname, bool ed, int sel, int stx)
{
    Return_id = 0;
    tdb::Database* db = LorkanPlus->CFG->DB.BaseDataBase;
    if (!db)
        return {};
    const QByteArray caption = wname.toUtf8();
    const int id = QDLLSlMEMO(db->attachment(), caption.constData(), uint8_t(nr), ed && EditAllowed(), sel, stx);
    if (id == 0)
        return {};
    Return_id = id;
    tdb::Query q(*db);
    return Vsys->myFib.GetString(q, id, QStringLiteral("sspec"), QStringLiteral("sx"));
}

// Runs on the given database; a null db gives no attachment and so a cancel.
QString TLN_DICTIONARY::old_GetFrazaEDB(tdb::Database* db, int nr)
{
    if (!ValidSlot(nr)) {
        cancel(Cancel::PhraseAndCode);
        return {};
    }
    CallTexts t;
    TDLL_Params p{};
    DLLClearTexts(p);
    p.s[0] = t(S.D[size_t(nr)].old_c_name);
    p.i[0] = nr;
    p.i[1] = 0;
    p.b[0] = EditAllowed();
    p.b[1] = S.old_no_edit_button;
    return take(pick(QDLLDICF1_OLD, attachmentOf(db), p), Cancel::PhraseAndCode) ? Return_Field : QString();
}

// The menu is created once and cleared on each call. Unnamed slots are skipped, and choosing an
// entry runs GetFraza, whose answer is left in the Return_ fields.
void TLN_DICTIONARY::Dict_Menu()
{
    if (!DpopMenu)
        DpopMenu = new QMenu;
    DpopMenu->clear();
    for (int nr = 1; nr <= TNL_DICT_SET::SlotCount; ++nr) {
        const QString& name = S.D[size_t(nr)].name;
        if (name.isEmpty())
            continue;
        QAction* a = DpopMenu->addAction(Tmysystem::MenuText(name));
        a->setData(nr);
        QObject::connect(a, &QAction::triggered, DpopMenu, [this, nr] { GetFraza(nr); });
    }
    Vsys->mySystem.GoPopup(DpopMenu);
}
