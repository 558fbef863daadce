#pragma once
// Parameter and result records that cross between the program and LRV_Forms.
// Packed, in their fixed field order; text slots are UTF-8 pointers (null
// or "" both mean empty) owned by the side that filled them. Plain C++: no Qt,
// so that both deliverables include the very same layout.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Parameter record of most exports. The library reads only the slots an
// export documents; there is no initialiser.
struct TDLL_Params {
    const char* s[8];
    int64_t i[8];
    bool b[8];
    int32_t c[8];   // colours ($00BBGGRR) and counts
    double d[8];    // date-times as day counts since 1899-12-30
};

// Parameter record of exports that need many texts. The program fills it
// through InitDLLParamsEx (every slot neutral) before setting slots.
struct TDLL_ParamsEx {
    const char* s[65];
    int32_t i[65];
    bool b[65];
    int32_t c[65];
    int64_t l[17];
    double d[17];
};

// Date / date range / year result.
struct TDLL_DTR {
    double startdt;
    double stopdt;
    bool abort;     // the user cancelled
    bool d_zero;    // never written by the library
};

// Number entry result.
struct TDLL_NumResult {
    int64_t value;
    double fvalue;
    bool ok;
};

// Dictionary / address picker result.
struct TDLL_PickResult {
    int64_t id;
    int64_t reserved1;
    const char* s0;
    const char* s1;
    const char* s2;
    const char* s3;
    uint8_t reserved2;
};

// User / person picker result.
struct TDLL_UserResult {
    int32_t id;
    const char* s0;
    const char* s1;
    const char* s2;
};

#pragma pack(pop)

static_assert(sizeof(void*) == 8, "the record layout below is fixed for 64-bit pointers");

static_assert(sizeof(TDLL_Params) == 232);
static_assert(offsetof(TDLL_Params, s) == 0);
static_assert(offsetof(TDLL_Params, i) == 64);
static_assert(offsetof(TDLL_Params, b) == 128);
static_assert(offsetof(TDLL_Params, c) == 136);
static_assert(offsetof(TDLL_Params, d) == 168);

static_assert(sizeof(TDLL_ParamsEx) == 1377);
static_assert(offsetof(TDLL_ParamsEx, s) == 0);
static_assert(offsetof(TDLL_ParamsEx, i) == 520);
static_assert(offsetof(TDLL_ParamsEx, b) == 780);
static_assert(offsetof(TDLL_ParamsEx, c) == 845);
static_assert(offsetof(TDLL_ParamsEx, l) == 1105);
static_assert(offsetof(TDLL_ParamsEx, d) == 1241);

static_assert(sizeof(TDLL_DTR) == 18);
static_assert(offsetof(TDLL_DTR, stopdt) == 8);
static_assert(offsetof(TDLL_DTR, abort) == 16);
static_assert(offsetof(TDLL_DTR, d_zero) == 17);

static_assert(sizeof(TDLL_NumResult) == 17);
static_assert(offsetof(TDLL_NumResult, fvalue) == 8);
static_assert(offsetof(TDLL_NumResult, ok) == 16);

static_assert(sizeof(TDLL_PickResult) == 49);
static_assert(offsetof(TDLL_PickResult, reserved1) == 8);
static_assert(offsetof(TDLL_PickResult, s0) == 16);
static_assert(offsetof(TDLL_PickResult, s1) == 24);
static_assert(offsetof(TDLL_PickResult, s2) == 32);
static_assert(offsetof(TDLL_PickResult, s3) == 40);
static_assert(offsetof(TDLL_PickResult, reserved2) == 48);

static_assert(sizeof(TDLL_UserResult) == 28);
static_assert(offsetof(TDLL_UserResult, s0) == 4);
static_assert(offsetof(TDLL_UserResult, s1) == 12);
static_assert(offsetof(TDLL_UserResult, s2) == 20);
