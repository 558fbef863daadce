#pragma once
// Where the program's databases are and how large they are: one panel per
// database (the photo and files panels only when those databases are used),
// each with the database's full name, its size and a button that copies the
// name to the clipboard; the window is as high as its shown panels.
#include "framework/dataui/formbase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
namespace tdb { class Database; }

class TLN_DB_DBINFO : public TFormBase, public ILN_WF_Form_Interface {
    Q_OBJECT
public:
    explicit TLN_DB_DBINFO(QWidget* parent = nullptr);

    void BuildForm() override {}
    int CommandGetSet(int, int) override { return -2; }

    // Allocated pages x page size, grouped "#,###,##0"; "?" when the
    // database is not linked or its info cannot be read.
    static QString sizeText(tdb::Database* db);

    bool Nofirst = false;

    QFrame* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* XiButton2 = nullptr;
    QFrame* Panel2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* XiButton3 = nullptr;
    QFrame* Panel3 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* XiButton4 = nullptr;
    QFrame* Panel_OK = nullptr;
    QPushButton* ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QFrame* databasePanel(const QString& objectName, const QString& caption, tdb::Database* db, QLineEdit** edit,
                          QLabel** size, QPushButton** copy, const QString& editName, const QString& sizeName,
                          const QString& copyName);
};
