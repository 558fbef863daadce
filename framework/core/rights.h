#pragma once
// The application's rights 1..25 by name: every check (TLN_Usr::TU, TUNR, a
// register's EditRight, an action table's rule) names its right here, and
// the rights table the application registers at start-up is built from these
// names in this order. A restriction right (marked below) is on when it
// restricts: nobody logged in has it, the administrator profile never does.
namespace rights {

enum Right : int {
    EditDictionaries = 1,
    BlockPrintouts = 2,           // restriction; the order printout stays
    EditMoulds = 3,
    HideMouldBookkeeping = 4,     // restriction
    ChangeCounters = 5,
    EditMachines = 6,
    AddHistoryEvents = 7,
    EditHistoryEvents = 8,
    DeleteHistoryEvents = 9,
    AddScheduleTasks = 10,
    EditScheduleTasks = 11,
    DeleteScheduleTasks = 12,
    ConfirmActivities = 13,
    InstallMoulds = 14,
    EditParts = 15,
    HidePartPrices = 16,          // restriction
    OpenStandardParts = 17,
    EditStandardParts = 18,
    EditPartsIssues = 19,
    OpenResources = 20,
    EditResources = 21,
    UseResourceFiles = 22,
    EditCompanies = 23,
    OpenStatistics = 24,
    SendViveVeru = 25,
};

// How many rights the application registers (1..Count).
inline constexpr int Count = SendViveVeru;

} // namespace rights
