#include "framework/core/dll_params.h"

#include "platform/db/daycount.h"

#include <cstddef>
#include <cstring>

namespace {

// The slots of a packed record are not aligned for their types: they are
// written byte-wise, never through a reference.
template <class T>
void fillSlots(TDLL_ParamsEx& r, std::size_t offset, std::size_t count, const T& value)
{
    unsigned char* slot = reinterpret_cast<unsigned char*>(&r) + offset;
    for (std::size_t k = 0; k < count; ++k, slot += sizeof(T))
        std::memcpy(slot, &value, sizeof(T));
}

#define SLOTS(member) offsetof(TDLL_ParamsEx, member), sizeof(TDLL_ParamsEx::member) / sizeof(TDLL_ParamsEx::member[0])

} // namespace

void InitDLLParamsEx(TDLL_ParamsEx& r)
{
    const double now = tdb::daysFromDateTime(QDateTime::currentDateTime());
    fillSlots<const char*>(r, SLOTS(s), "");
    fillSlots<int32_t>(r, SLOTS(i), 0);
    fillSlots<bool>(r, SLOTS(b), false);
    fillSlots<int32_t>(r, SLOTS(c), 0xFFFFFF);
    fillSlots<int64_t>(r, SLOTS(l), 0);
    fillSlots<double>(r, SLOTS(d), now);
}

#undef SLOTS

QString DLLText(const char* slot)
{
    return slot ? QString::fromUtf8(slot) : QString();
}
