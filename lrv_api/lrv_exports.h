#pragma once
// The whole outside face of LRV_Forms: its exported functions, in ordinal
// order. The program includes this header and binds the exports at load.
//
// Argument order: a record result's caller-owned buffer first, then the
// database handle, then the records (by value), then the scalars. Texts are
// UTF-8 (null or "" = empty); the few wide texts are UTF-16. A returned text
// belongs to the library and stays valid until its next export call; a
// cancelled text dialog returns "", never a null pointer. No exception leaves
// an export.
#include "lrv_api/dll_records.h"

#include <cstdint>

class QWidget;
namespace Firebird { class IAttachment; }

#define LRV_EXPORT __attribute__((visibility("default")))

extern "C" {

// 1: mail accounts editor (s1 = mail INI path); true after "OK".
LRV_EXPORT bool QDLLMAILSETINI(TDLL_Params p);
// 2: simple record editor; id of the row written, 0 when cancelled.
LRV_EXPORT int32_t SimpleSQLEditor(Firebird::IAttachment* db, TDLL_ParamsEx p);
// 3: personnel list / person picker (s35 is a UTF-16 text).
LRV_EXPORT void QDLLUSER_F1(TDLL_UserResult* result, Firebird::IAttachment* db, TDLL_ParamsEx p);
// 4: plain person picker; the last word is not read.
LRV_EXPORT void QDLLUSER_LIST(TDLL_UserResult* result, Firebird::IAttachment* db, const char* caption,
                              int32_t unused);
// 5: user card.
LRV_EXPORT void QDLLUSR_UINFO(Firebird::IAttachment* db, int32_t userId);
// 6: auto-login password form; the password typed (wiped by the caller) and
// *confirmed true after "OK", "" and false when cancelled.
LRV_EXPORT const char* QDLLUSER_AUTOLSET(bool autoLogin, const char* iniPath, bool* confirmed);
// 7: user picker.
LRV_EXPORT void QDLLUSR_GET(TDLL_UserResult* result, Firebird::IAttachment* db, TDLL_Params p);
// 8: user administration; its integer result goes into the buffer.
LRV_EXPORT void QDLLUSR_FL(int32_t* result, Firebird::IAttachment* db, TDLL_ParamsEx p1, TDLL_ParamsEx p2);
// 9: photo loader by photo id (photo database); id stored, 0 when nothing was stored.
LRV_EXPORT int32_t QDLLFOTOID_LI(Firebird::IAttachment* photoDb, int32_t photoId, int32_t maxSizeMB,
                                 const char16_t* caption);
// 10: photo loader by owner keys; true when stored.
LRV_EXPORT bool QDLLFOTO_LI(Firebird::IAttachment* photoDb, int32_t idp, int32_t id1, int32_t maxSizeMB,
                            const char16_t* caption);
// 11: SQL console.
LRV_EXPORT void QDLLEdytorSQL(Firebird::IAttachment* db);
// 12: crash-report settings; true when saved.
LRV_EXPORT bool QDLLLOG_EUREKASET(const char* iniPath);
// 13: event-log viewer; allowDelete lets the user delete the rows shown.
LRV_EXPORT void QDLLLog1View(Firebird::IAttachment* db, TDLL_ParamsEx p, bool allowDelete);
// 14: memo snippet dictionary; chosen id, 0 when cancelled. sel and stx are not read.
LRV_EXPORT int32_t QDLLSlMEMO(Firebird::IAttachment* db, const char* caption, uint8_t nr, bool edit,
                              int32_t sel, int32_t stx);
// 15-17: dictionary pickers and editors.
LRV_EXPORT void QDLLDICC1(TDLL_PickResult* result, Firebird::IAttachment* db, TDLL_Params p);
LRV_EXPORT void QDLLDICF1_OLD(TDLL_PickResult* result, Firebird::IAttachment* db, TDLL_Params p);
LRV_EXPORT void QDLLDICF1(TDLL_PickResult* result, Firebird::IAttachment* db, TDLL_Params p);
// 18: browser-address picker.
LRV_EXPORT void QDLLDGETIE(TDLL_PickResult* result, const char* caption);
// 19: connection-error dialog.
LRV_EXPORT int32_t QDLLDBError1(TDLL_Params p);
// 20: INI editor (1 after "OK").
LRV_EXPORT int32_t QDLLinieditor(TDLL_Params p);
// 21-22: date-time and date pickers.
LRV_EXPORT void QDLLdialog_get_dtz(TDLL_DTR* result, TDLL_Params p);
LRV_EXPORT void QDLLdialog_get_dt(TDLL_DTR* result, TDLL_Params p);
// 23: password entry.
LRV_EXPORT const char* QDLLdialogGetPass(TDLL_Params p);
// 24: new password entered twice.
LRV_EXPORT const char* DLLpassset();
// 25: number entry.
LRV_EXPORT void QDLLdialogGetNum(TDLL_NumResult* result, TDLL_Params p);
// 26: duration in seconds.
LRV_EXPORT int32_t QDLLdialogTC(TDLL_Params p);
// 27-28: text and bar-code entry.
LRV_EXPORT const char* QDLLdialogGetText(TDLL_Params p);
LRV_EXPORT const char* QDLLdialogGetBarCode(TDLL_Params p);
// 29-32: calculators.
LRV_EXPORT int32_t QDLLLCDCalcInt(TDLL_Params p);
LRV_EXPORT double QDLLLCDCalc(TDLL_Params p);
LRV_EXPORT int32_t QDLLMiniCalcInt(TDLL_Params p);
LRV_EXPORT double QDLLMiniCalc(TDLL_Params p);
// 33: on-screen keyboard.
LRV_EXPORT const char* QDLLtouchkey(TDLL_Params p);
// 34: year picker.
LRV_EXPORT void QDLLdialog_get_year(TDLL_DTR* result, TDLL_Params p);
// 35: month picker; month 1-12 (m + 1 when closed without a click).
LRV_EXPORT int32_t QDLLdialog_get_mc(uint8_t m);
// 36: HTML information box; the form's Tag.
LRV_EXPORT int32_t QDLLd_infobox2(TDLL_Params p);
// 37: message / question dialog; 1 yes or OK, 0 no.
LRV_EXPORT int32_t QDLLdialog1(TDLL_Params p);
// 38: library start: the host's application window owns every library form.
// Called once, before any other export.
LRV_EXPORT void DLL_Start(QWidget* host);

} // extern "C"
