#pragma once
// TTD_Tools: small application operations used across the program:
// installing a mould on a machine and removing it (each change recorded as
// one coded exploitation event), a mould's name and shot counter, and a
// user's unread ViveVeru messages. The lookups run on the configuration's
// tool query of the main database. The caller of FormaNaMaszynie checks
// right 14 first.
#include <QString>

#include <array>
#include <functional>

class TMultiEdit;
class TMultiFiltr;

class TTD_Tools {
public:
    // One date of the serial copying of orders; entries 1 to 20 are used.
    struct TTD_Thm {
        double date = 0;
        bool inUse = false;
    };
    std::array<TTD_Thm, 21> thm{};

    // Installs (command 0) mould idf on machine idm or removes it (command 1):
    // the machine's formaz and formazdt, the exploitation event and its bar
    // code in one transaction. Then ExploatacjaEdit opens the new event. A
    // failure is rolled back whole and shown; no editor opens. True when saved.
    // shown is the machine's formaz as the caller showed it: a machine whose
    // mould another workstation changed meanwhile, or a machine deleted
    // meanwhile, is refused and told.
    bool FormaNaMaszynie(int command, int idf, int idm, int shown);

    // Opens the exploitation editor on a new event's id; until the editors
    // are wired it stays empty and nothing opens.
    std::function<void(int id)> ExploatacjaEdit;

    // A mould picked in the mould register ("Wybierz formę"), positioned on
    // me's Tag: me's Tag := its id, me's text := the register's text of the
    // row. True when a mould was chosen; otherwise me stays as it was.
    bool FormaToMultiEdit(TMultiEdit* me);
    // The same without positioning, into the filter (set_filtr). True when a
    // mould was chosen; the caller then reads its register again.
    bool FormaToMultiFiltr(TMultiFiltr* mf);
    // A working user picked in the user picker captioned w_name: me's Tag :=
    // the user's id, me's text := surname and first name. True when one was
    // chosen; a cancelled pick leaves me as it was.
    bool UserToMultiEdit(TMultiEdit* me, const QString& w_name);
    // The same into the filter (set_filtr); the caller then reads its register again.
    bool UserToMultiFiltr(TMultiFiltr* mf, const QString& w_name);

    // nazwa + " [" + kod1 + "]"; empty when there is no such mould or on an error.
    QString GetFormaName(int id);
    // formy.counter; -1 when there is no such mould or on an error.
    int GetFormCounter(int fid);
    // Unread messages of user ido. An error gives 0, a warning and a line in
    // the debug window; the user is not bothered.
    int MMCount(int ido);
};

// Created at load right after TD_FO, never freed.
extern TTD_Tools* const TD_Tools;
