#pragma once
// Check-list window of the dialog service: HTML items with check boxes, an
// optional HTML text above them.
#include <QDialog>
#include <QList>

struct Tcheck_list_set;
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
