#pragma once
// Check-list window of the dialog service: HTML items with check boxes, an
// optional HTML text above them.
#include <QDialog>
#include <QList>
#include <QString>

#include <array>

// Input and output of the check list (TLN_Dialog::CheckList).
struct Tcheck_list_set {
    static constexpr int MaxItems = 501;

    int count = -1;                // index of the last item; items 0..count (at most 500)
    QString windowname;
    QString htmltxt;               // shown above the list; no top panel when empty
    std::array<QString, MaxItems> names;
    std::array<bool, MaxItems> ch{};
    bool accept = false;

    // Number of items the list shows: count + 1, kept within the arrays.
    int itemCount() const;
};

class QCheckBox;
class QFrame;
class QListWidget;

class TLN_D_CheckListForm : public QDialog {
    Q_OBJECT
public:
    explicit TLN_D_CheckListForm(Tcheck_list_set& set, QWidget* parent = nullptr);

    int Tag = 0;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void fillItems();
    void okClicked();
    void fullHeight();

    Tcheck_list_set& set_;
    QFrame* top_;
    QListWidget* list_;
    QList<QCheckBox*> boxes_;
    bool filled_ = false;
};
