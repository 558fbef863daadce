/*
 * Turns a rights string into the rights form's state and back, and cuts a list's comma text to the
 * entries it offers. dekoduj and koduj clamp list choices so each list's choice fits one digit.
 */
#include "dialogs_library/personel_logic.h"

#include "framework/util/rightsstring.h"

#include <algorithm>

QStringList personel_ListEntries(const QString& commaText)
{
    // Checked first because splitting an empty text gives one empty entry, not none.
    if (commaText.isEmpty())
        return {};
    return commaText.split(QLatin1Char(',')).mid(0, 10);
}

TPersonelRights dekoduj(const QString& dkey, int max, const std::array<int, 4>& entryCounts)
{
    TPersonelRights out;
    const std::array<bool, 31> granted = rightsstring::rights(dkey);
    for (int n = 1; n <= std::min(max, rightsstring::RightCount); ++n)
        out.checked[size_t(n)] = granted[size_t(n)];
    const std::array<uint8_t, 4> levels = rightsstring::levels(dkey);
    for (size_t k = 0; k < 4; ++k) {
        if (entryCounts[k] <= 0)
            continue;
        // A digit of 5 for a list of 3 entries falls back to entry 0, while a digit of 2 is kept;
        // lists without entries keep -1.
        out.chosen[k] = levels[k] < entryCounts[k] ? levels[k] : 0;
    }
    return out;
}

QString koduj(const TPersonelRights& state)
{
    std::array<uint8_t, 4> lists{};
    for (size_t k = 0; k < 4; ++k)
        lists[k] = uint8_t(state.chosen[k] >= 0 && state.chosen[k] <= 9 ? state.chosen[k] : 0);
    return rightsstring::encode(state.checked, lists);
}
