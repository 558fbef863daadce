/*
 * Checks each stored text, in order, against the WIN1250 code page. At the first text that does
 * not fit, a stop message shows its escaped caption and the refused character, its box takes the
 * focus if it has one, and the check returns false.
 */
#include "framework/core/storedtext.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/cp1250.h"
#include "platform/richtext/richtext.h"

bool StoredTextsFit(std::initializer_list<TStoredText> texts)
{
    for (const TStoredText& t : texts) {
        QByteArray bytes;
        char32_t bad = 0;
        if (tdb::toCp1250Checked(t.text, &bytes, &bad))
            continue;
        LorkanPlus->D->OK_Stop(QStringLiteral("Tekstu „%1” nie można zapisać w bazie danych:<br>").arg(richtext::escape(t.caption))
                               + richtext::escape(tdb::cp1250Refusal(bad)));
        if (t.box)
            t.box->setFocus();
        // Stops at the first failure, so only one message is shown even when several texts do not
        // fit.
        return false;
    }
    return true;
}
