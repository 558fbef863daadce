/*
 * Decides and enforces which main-window controls the current user may use: holds judges a rule
 * against TLN_Usr, wire routes each control's click or trigger through run, apply enables
 * controls, and allowed and run find a control's row by linear search and check its rule against
 * LorkanPlus->USR at the moment of the call.
 */
#include "app/shell/actiontable.h"

#include "framework/core/ln_usr.h"
#include "framework/core/xlorkanplus.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

TActionRule TActionRule::always() { return {Kind::Always, 0}; }
TActionRule TActionRule::anyLogin() { return {Kind::AnyLogin, 0}; }
TActionRule TActionRule::realLogin() { return {Kind::RealLogin, 0}; }
TActionRule TActionRule::right(int nr) { return {Kind::Right, nr}; }
TActionRule TActionRule::profile(int nr) { return {Kind::Profile, nr}; }
TActionRule TActionRule::administerUsers() { return {Kind::AdministerUsers, 0}; }

bool TActionRule::holds(const TLN_Usr& usr) const
{
    // The emergency password never makes a real login, so Right and Profile are false for an
    // emergency login while AnyLogin is true for it.
    const bool real = usr.CU.zalogowany && !usr.CU.em_pass;
    switch (kind_) {
    case Kind::Always: return true;
    case Kind::AnyLogin: return usr.CU.zalogowany;
    case Kind::RealLogin: return real;
    case Kind::Right: return real && usr.TUNR(nr_);
    case Kind::Profile: return real && usr.CU.profil == nr_;
    case Kind::AdministerUsers: return usr.MayAdministerUsers();
    }
    return false;
}

std::function<void()> TActionTable::opensItsMenu()
{
    // An empty callable, not an empty std::function: the row counts as having an action, so its
    // control is enabled and run returns true while the button opens its menu itself.
    return [] {};
}

void TActionTable::wire(QList<TMainAction> rows)
{
    rows_ = std::move(rows);
    for (const TMainAction& r : rows_) {
        if (!r.action)
            continue;
        QObject* control = r.control;
        // The lambda captures the control, not the row, so each click finds its row afresh in
        // rows_.
        const auto checked = [this, control] { run(control); };
        if (auto* b = qobject_cast<QAbstractButton*>(control))
            QObject::connect(b, &QAbstractButton::clicked, b, checked);
        else if (auto* a = qobject_cast<QAction*>(control))
            QObject::connect(a, &QAction::triggered, a, checked);
    }
    apply();
}

void TActionTable::apply() const
{
    const TLN_Usr& usr = *LorkanPlus->USR;
    for (const TMainAction& r : rows_) {
        const bool on = r.action && r.rule.holds(usr);
        if (auto* w = qobject_cast<QWidget*>(r.control))
            w->setEnabled(on);
        else if (auto* a = qobject_cast<QAction*>(r.control))
            a->setEnabled(on);
    }
}

const TMainAction* TActionTable::row(const QObject* control) const
{
    for (const TMainAction& r : rows_)
        if (r.control == control)
            return &r;
    return nullptr;
}

bool TActionTable::allowed(const QObject* control) const
{
    const TMainAction* r = row(control);
    return r && r->rule.holds(*LorkanPlus->USR);
}

bool TActionTable::run(const QObject* control) const
{
    const TMainAction* r = row(control);
    if (!r || !r->action || !r->rule.holds(*LorkanPlus->USR))
        return false;
    r->action();
    return true;
}
