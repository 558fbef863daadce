#pragma once
// Dialog service of the root object (LorkanPlus->D): every message, question
// and value the program asks of the user passes through here. Most
// operations fill a parameter record and call one export of LRV_Forms; the
// rest show the framework's own small forms (ln_dialog_forms.cpp) or use
// platform services.
#include "framework/dataui/checklistform.h"
#include "lrv_api/dll_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class TLN_Dialog {
public:
    TDLL_DTR DT_Return{};
    Tcheck_list_set check_list_set;

    // --- Library dialogs -------------------------------------------------
    void OK_Note(const QString& I);
    void OK_Info(const QString& I);
    void OK_Stop(const QString& I);
    bool YesNo(const QString& Q, bool Red = false);
    void InfoBox(const QString& aInfo, const QString& aCaption, int32_t aColor);
    QString GetPassword(const QString& aValue, const QString& aHTMLCaption);
    QString GetText(const QString& StartValue, const QString& wn, const QString& caption, int len, int styl,
                    bool symbol);
    QString GetBarCode(const QString& wn);
    QString LCDKey(const QString& wn, bool aPass);
    int64_t GetInteger(const QString& wn, const QString& wlabel, int64_t aValue, int64_t min, int64_t max);
    // As GetInteger; empty when the user cancelled (GetInteger then gives aValue).
    std::optional<int64_t> GetIntegerAnswer(const QString& wn, const QString& wlabel, int64_t aValue, int64_t min,
                                            int64_t max);
    double GetFloat(const QString& wn, const QString& wlabel, double aValue, int64_t min, int64_t max);
    int DGMToSec(const QString& wn, const QString& alabel, int StartSec);
    double MiniCalc(const QString& wn, double aStartValue);
    double LCDCalc(const QString& wn, double aStartValue, double aMin, double aMax);
    int LCDCalcInt(const QString& wn, int aStartValue, int aMin, int aMax);
    double GetDate(const QString& wn, double sdate);
    double GetDateTime(const QString& wn, double sdate);
    TDLL_DTR GetDateZ(const QString& wn, double sdate, double sdate2);
    TDLL_DTR GetDateTimeZ(const QString& wn, double sdate, double sdate2);
    bool GetFromYear(int aYear, bool aSelect);
    int GetMc(uint8_t aM);
    QString GetIEAdress(const QString& wNAme);
    QString GetNewPass();
    bool IniEdytor(const QString& WN, const QString& aCaption, const QString& FileName, bool ReadOnly);
    void DBError(const QString& WN, const QString& aBaseName, const QString& aError, const QString& aIniFile);
    // The error of a statement the statement helpers could not run, as a
    // stop message: the root object makes this their error hook. The text is
    // shown literally; a lost connection puts kConnectionLost above it (once).
    void SQLError(const QString& message, bool connectionLost = false);
    static const QString kConnectionLost;

    // --- Platform services -------------------------------------------------
    // Folder dialog; the chosen folder, or "" when cancelled.
    QString GetFolder(const QString& aDirectory, const QString& aCaption, const QString& aTitle);
    // Tray message on the configuration's tray icon; nothing without one.
    void Balon(const QString& aName, const QString& aBody, int zTime);
    // Pop-up menu of the texts (at most 32) at the mouse; the chosen text's
    // index, -1 when closed without a choice. Empty texts get no entry.
    int TapPopUp(const QStringList& items);
    // Quick-help topic nr of the configuration's quick-help file.
    void FastHelp(int nr, const QString& aCaption);
    // Opens the user manual beside the program.
    void OdpalPodrecznik();

    // --- Framework forms ----------------------------------------------------
    bool CheckList(int width, int height);
    void StringListView(const QString& nazwa, const QStringList& s);
    void TxtFileView(const QString& filename, const QString& wname);
    QString ADVMemoEdit(const QString& s);
    QString ADVMemoEditEx(const QString& s, const QString& aCaption, int aWidth, int aHeight, bool DisableSyntax);
    // "OK", "ANULUJ", a clicked link's anchor in upper case, or "".
    QString InfoBoxAnchor(const QString& aInfo, const QString& aCaption, bool use_anuluj);
    // Installs the calculator and date dialogs as the edit-panel hooks.
    void RegisterDialogForComponents();

    // The text of topic nr in quick-help lines (topics start with "###" and a
    // four-digit number; lines beginning "#" are skipped).
    static QString FastHelpTopic(const QStringList& lines, int nr);
    // Rounds to the nearest integer, halves to even (the integer calculator hook).
    static int RoundHalfEven(double v);
};
