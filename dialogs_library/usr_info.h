#pragma once
// User card (export QDLLUSR_UINFO): tool window "Info" with the user's name,
// profile, function, department and contacts as mini-HTML (the values
// escaped) and the photo.
#include "dialogs_library/dll_common.h"
#include "platform/db/database.h"

class QLabel;
class THTMLabel;
class TXiButton;
namespace Firebird { class IAttachment; }

class TQ_DLL_USR_UINFO : public TDllForm {
    Q_OBJECT
public:
    TQ_DLL_USR_UINFO();

    // Reads row id; a missing row or a failed read leaves the card text unset.
    void Build(Firebird::IAttachment* att, int id);
    // The card text of one row's values.
    static QString CardHtml(const QString& nazwisko, const QString& imie, const QString& profiln,
                            const QString& funkcja, const QString& wydzial, const QString& k1, const QString& k2);

    THTMLabel* HTMLabel1;
    QLabel* Image1;
    TXiButton* XiButton_ok;

private:
    tdb::Database db_;
};
