#pragma once
// TFormBase: the dialog every registered, register and edit window derives
// from. Tag carries a number between the form and its opener: the window
// registry puts the slot number there; directly opened forms report their
// result there (10 = confirmed).
//
// ILN_WF_Form_Interface: the commands a registered window takes. The registry
// finds it by dynamic_cast on the form; an interface pointer never owns or
// frees the form (its destructor is not public).
//
// TFormClass: a form class is a factory that creates a new form with the
// given parent.
#include <QDialog>

#include <functional>

class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);
    ~TFormBase() override;

    int Tag = 0;

    // As QDialog::exec, but a form closed while it shows (a first activation
    // that runs pending events or a message of its own) returns at once
    // instead of entering a loop that no close would end any more.
    int exec() override;

    // The parent of a form about to open: the active modal window, else the
    // active window (a modal window needs one on some desktops), else none.
    static QWidget* activeParent();
};

class ILN_WF_Form_Interface {
public:
    // Builds controls, data sets and the saved layout; called once, right
    // after creation, before anything else is sent.
    virtual void BuildForm() = 0;
    // A command pair from the opener or a sibling window; the form's answer.
    virtual int CommandGetSet(int n1, int n2) = 0;

protected:
    ~ILN_WF_Form_Interface() = default;
};

using TFormClass = std::function<TFormBase*(QWidget* parent)>;

// The factory of form class F (constructible from a parent widget).
template <class F>
TFormClass formClassOf()
{
    return [](QWidget* parent) -> TFormBase* { return new F(parent); };
}
