#pragma once
// The main window's one table of controls: each row a control, the rule that
// allows it and its action. A control is enabled when its rule holds for the
// current user and it has an action; the action checks its rule again when
// it runs, so a control triggered while its rule does not hold does nothing.
#include <QList>

#include <functional>

class QObject;
class TLN_Usr;

// Who may use a control.
class TActionRule {
public:
    static TActionRule always();
    // Logged in, the emergency login included.
    static TActionRule anyLogin();
    // Logged in with a user's own password (not the emergency one).
    static TActionRule realLogin();
    // A real login holding right nr.
    static TActionRule right(int nr);
    // A real login with profile nr.
    static TActionRule profile(int nr);
    // The user administration: profile 1 or an emergency login (TLN_Usr::MayAdministerUsers).
    static TActionRule administerUsers();

    bool holds(const TLN_Usr& usr) const;

private:
    enum class Kind { Always, AnyLogin, RealLogin, Right, Profile, AdministerUsers };
    TActionRule(Kind kind, int nr) : kind_(kind), nr_(nr) {}

    Kind kind_;
    int nr_;
};

struct TMainAction {
    QObject* control;             // a button (clicked) or a menu item (triggered)
    TActionRule rule;
    std::function<void()> action; // empty until the action is built: the control stays disabled
};

class TActionTable {
public:
    // The action of a drop-down button: the button opens its own menu.
    static std::function<void()> opensItsMenu();

    // Takes the rows, connects each control with an action to the checked
    // run of it, and enables the controls for the current user.
    void wire(QList<TMainAction> rows);
    // Enables exactly the controls whose rule holds for the current user and
    // that have an action; run after every login, change of user and logout.
    void apply() const;
    // The control's rule holds for the current user (whether or not its action exists).
    bool allowed(const QObject* control) const;
    // Runs the control's action when its rule holds now; false when it does
    // not, or when the control has no action or no row.
    bool run(const QObject* control) const;

private:
    const TMainAction* row(const QObject* control) const;

    QList<TMainAction> rows_;
};
