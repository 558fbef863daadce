#pragma once
// TDO_EDIT: the generated add/edit/clone dialog of a data object
// (TVarlenDataObject). Up to sixteen labelled rows, one per editable entry
// 1..99 in entry order, each a multi-mode edit panel with an optional unit
// label and reset button, an optional memo below them and the object's two
// header lines. The insert/update controller IU binds the rows (binding
// index = row index), reads the record and writes it.
//
// Row k (from 0) is edited in MultiEdit k+1 and owned by reset button
// XiButton k+3, whose Tag is k.
//
// Opened only through GoEditor. It does not open when the new id cannot be
// drawn from the generator, the record cannot be read or the configuration
// cannot be bound; each is reported. A failed write is reported and the
// dialog stays open, so nothing typed is lost and nothing looks saved.
#include "framework/core/iuc.h"
#include "framework/dataui/formbase.h"

#include <QString>

#include <array>
#include <cstdint>

class QFileDialog;
class QFrame;
class QLabel;
class QPlainTextEdit;
class TMultiEdit;
class TVarlenDataObject;
class TXiButton;
namespace tdb { class Database; }

// One row of the dialog.
struct TRT {
    int id = 0;            // entry number in the data object
    QString aField;        // its column
    int dict_nr = 0;       // its JoinFieldDict
    int txt_dict_nr = 0;   // its TextDict
};

class TDO_EDIT : public TFormBase {
    Q_OBJECT
public:
    static constexpr int kRows = 16;
    static constexpr int kRowHeight = 28;

    TDO_EDIT(QWidget* parent, tdb::Database& db);
    ~TDO_EDIT() override;

    // Creates the dialog with the active window as parent, sets idd, mode,
    // id_detail and DOE, builds it, shows it modally and frees it. The id it
    // saved; 0 when cancelled or when it did not open. *notRead (when given)
    // is true when it did not open because record idd could not be read.
    static int GoEditor(TVarlenDataObject& DOE, uint8_t mode, int idd, int idetail, bool* notRead = nullptr);

    // Builds the rows, binds them and reads the record (edit, clone). False,
    // after reporting why, when the dialog must not open.
    bool BuildForm();

    // Controls, by the names of the window's layout.
    QFrame* Panel_Header = nullptr;
    QLabel* Label33 = nullptr;
    QLabel* Label34 = nullptr;
    std::array<QFrame*, kRows> Panel{};       // Panel1 .. Panel16
    std::array<QLabel*, kRows> LabelA{};      // LabelA1 .. LabelA16
    std::array<QLabel*, kRows> LabelB{};      // LabelB1 .. LabelB16
    std::array<TXiButton*, kRows> XiReset{};  // XiButton3 .. XiButton18
    QFrame* Panel17 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* AdvMemo1 = nullptr;
    TXiButton* XiButton19 = nullptr;
    QFrame* Panel_ok = nullptr;
    TXiButton* XiButton1 = nullptr;           // "OK"
    TXiButton* XiButton2 = nullptr;           // "Anuluj"
    QFileDialog* OpenDialog1 = nullptr;

    TIUC IU;
    std::array<TMultiEdit*, kRows> tme{};     // MultiEdit1 .. MultiEdit16
    std::array<TRT, kRows> RT{};
    int idd = 0;            // the record in; the saved id out, 0 when cancelled
    int id_detail = 0;
    uint8_t mode = 0;       // 0 add, 1 edit, 2 clone
    TVarlenDataObject* DOE = nullptr;

    // Rows in use.
    int rowCount() const { return rows_; }

public slots:
    void reject() override;

private:
    void XiButton1Click();
    void XiButton2Click();
    void MultiEditButtonClick(TMultiEdit* sender);
    void ResetClick(int k);
    void XiButton19Click();

    void buildRow(int k);
    bool drawNewId();
    bool readRecord();
    bool readFailed_ = false;   // readRecord failed

    int rows_ = 0;
};
