#pragma once
// Working with the slots of the packed records. A slot is not aligned for its
// type, so it is read and written by value and by index (p.s[k] = "") only:
// never a reference or a pointer to it. That rules out a range-for over a
// slot array, and a slot given to a call that takes its argument by reference:
// std::min, std::clamp, a test's EXPECT_EQ, and Qt's text calls, whose pointer
// overload takes `const char* const&` (QString::fromUtf8). Such a call gets a
// copy: DLLValue(r.s0), int32_t(p.i[0]).
#include "lrv_api/dll_records.h"

#include <cstddef>

// The slot's value, copied.
template <class T>
constexpr T DLLValue(T slot)
{
    return slot;
}

// Every text slot of p "", the other slots as they are.
inline void DLLClearTexts(TDLL_Params& p)
{
    for (std::size_t k = 0; k < sizeof p.s / sizeof p.s[0]; ++k)
        p.s[k] = "";
}

inline void DLLClearTexts(TDLL_ParamsEx& p)
{
    for (std::size_t k = 0; k < sizeof p.s / sizeof p.s[0]; ++k)
        p.s[k] = "";
}
