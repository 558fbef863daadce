#pragma once
// TCZESCI_RZOCHOD: the dialog "Rozchód części" that writes one issue of a
// spare part (table czesci_r). Opened through TTD_FO::RCzesci; the preset
// gives mode = emode (0 new, 1 edit), ids = {zmode, idr, idc, id_ev} and
// date = new_date. Kinds (zmode): 0 a general issue (reason text, the part
// passed in, no pick button), 1 for a history event, 2 for a schedule order
// (the event's name and mould are read from EV; the part is picked).
//
// Saving a new issue lowers the stock in the same transaction as the insert
// when "Zdejmij pobraną ilość ze stanu" is checked: the stored stock is
// lowered in the database, never overwritten with the one read at opening.
// The stock is stored to four decimals. A positive quantity that would take
// the stock below 0 is asked about first (no lock held while asking), and
// asked again when another workstation's issue took it lower meanwhile; a
// save that waited for another workstation's issue of the same part is run
// once more against the stock that issue left. The log line is written in
// the save's own transaction. Editing an issue never touches the stock; any quantity
// but 0 is accepted, a negative one raises the stock.
//
// Every failure is reported and leaves the dialog open with nothing
// written; Tag is 10 and idd_out the id only after a save.
#include "app/shell/utd_fo.h"
#include "framework/core/readroad_dialog.h"
#include "framework/util/rowguard.h"

#include <QString>

#include <functional>

#include <cstdint>

class QCheckBox;
class QLabel;
class THTMLabel;
class TMultiEdit;
class TXiButton;
namespace tdb { class Database; }

class TCZESCI_RZOCHOD : public TReadRoadDialog, public ITD_FO_Form {
    Q_OBJECT
public:
    // On the configuration's main database; tdb::Error when it has none.
    explicit TCZESCI_RZOCHOD(QWidget* parent);
    TCZESCI_RZOCHOD(QWidget* parent, tdb::Database& db);
    ~TCZESCI_RZOCHOD() override;

    void FO_Preset(const TFoPreset& p) override;
    TFoResult FO_Result() const override;
    // On the road of TReadRoadDialog: the first activation runs before the
    // dialog shows; an issue that cannot be read is reported and the dialog
    // ends cancelled.

    // The question before a save that takes the stock below 0.
    static QString NegativeStockQuestion(double stock, const QString& jm);

    // Hook of a save, inside its transaction just before the commit (tests
    // look from another attachment here).
    std::function<void()> OnBeforeCommit;

    bool first = false;
    bool no_set = false;
    int id_formy = 0;
    QString ev_name;
    QString s_log;
    QString s_log_old;
    double czesc_cena = 0;
    double czesc_stan = 0;
    QString czesc_jm;
    int idc = 0;
    int idr = 0;
    int id_ev = 0;
    int idd_out = 0;
    uint8_t emode = 0;
    uint8_t zmode = 0;
    double new_date = 0;

    void FormActivate() override;
    // The part idc into MultiEdit2 and Label6; a failed read changes nothing.
    void GetCP();
    // The issue idr; false (ReadFailed, exec reports it) when it cannot be read.
    bool GetRC();
    void MultiEdit2ButtonClick();
    void MultiEdit3ChangeV();
    void XiButton1Click();
    void XiButton2Click();

    QLabel* Label1;           // title
    THTMLabel* HTMLabel1;     // description
    TMultiEdit* MultiEdit1;   // "Powód rozchodu"
    QWidget* Panel_powod;     // MultiEdit1 with its caption
    TMultiEdit* MultiEdit2;   // "Część", Tag = the part's id
    TMultiEdit* MultiEdit4;   // "Data"
    TMultiEdit* MultiEdit3;   // "Pobrana ilość"
    TMultiEdit* MultiEdit5;   // "koszt"
    QLabel* Label6;           // stock and price of the part
    QCheckBox* CheckBox1;     // "Zdejmij pobraną ilość ze stanu"
    TXiButton* XiButton1;     // "OK"
    TXiButton* XiButton2;     // "Anuluj"

private:
    void build();
    QString checks() const;
    // One try of the new issue's transaction; see the .cpp.
    enum class SaveResult { Saved, Retry, AskNegative, Failed };
    SaveResult insertOnce(double lowest, double& stockAfter);
    // The part's text and the quantity, as the log lines give them.
    QString logPartText() const;
    bool saveNew();
    bool saveEdit();
    // The columns as the dialog would write them.
    QVariantMap editValues() const;

    // The edited issue as read and shown: a save writes only what was changed.
    rowguard::Guard guard_{QStringLiteral("czesci_r")};
    QVariantMap readRow_;

    tdb::Database& db_;

protected:
    // A cancel: idd_out 0.
    void ClearResult() override;
};
