#pragma once
// TNORMALIA_EDIT: adds, edits and clones one standard part of table normalia.
// The caller sets mode (0 add, 1 edit, 2 clone) and idd, exec()s it and reads
// idd: the saved id (the database draws a new one), 0 after "Anuluj". Tag is
// 10 after a save. The producer is a company from the register (its id kept
// in producent_id, "BF" shown) or a typed name (id 0). A save the database
// refuses is reported with the dialog left open.
#include "framework/core/iuc.h"
#include "framework/dataui/formbase.h"

#include <QString>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TMultiEdit;
class TXiButton;
namespace tdb { class Database; }

class TNORMALIA_EDIT : public TFormBase {
    Q_OBJECT
public:
    explicit TNORMALIA_EDIT(QWidget* parent);
    TNORMALIA_EDIT(QWidget* parent, tdb::Database& db);
    ~TNORMALIA_EDIT() override;

    static QStringList SelectLines();

    TIUC IU;
    bool first = false;
    bool no_set = false;
    uint8_t mode = 0;
    int idd = 0;
    int firma_id = 0;

    QLabel* Label1;             // heading
    QLabel* Label2;             // "Normalia - standardowe części do budowy form"
    QLabel* Label_BF;           // "BF": a company is linked
    QTabWidget* AdvPageControl1;
    TMultiEdit* MultiEdit1;     // nazwa
    TMultiEdit* MultiEdit2;     // symbol
    TMultiEdit* MultiEdit3;     // nrreferencyjny
    TMultiEdit* MultiEdit4;     // nrzamowieniowy
    TMultiEdit* MultiEdit5;     // opis
    TMultiEdit* MultiEdit6;     // producent, Tag = its company
    TMultiEdit* MultiEdit7;     // www
    TMultiEdit* MultiEdit8;     // cena
    TMultiEdit* MultiEdit9;     // lplik, Tag = file_id
    QPlainTextEdit* AdvMemo1;   // uwagi
    TXiButton* XiButton1;       // "OK"
    TXiButton* XiButton2;       // "Anuluj"
    TXiButton* XiButton_help;

    int exec() override;
    bool ReadFailed() const { return readFailed_; }
    void FormActivate();
    void MultiEdit6ButtonClick();
    void MultiEdit7ButtonClick();
    // The disk-resources register on the current link; a chosen file becomes the link.
    void MultiEdit9ButtonClick();
    void XiButton1Click();
    void XiButton2Click();

private:
    tdb::Database& db_;
    bool readFailed_ = false;
    QString readMessage_;
};
