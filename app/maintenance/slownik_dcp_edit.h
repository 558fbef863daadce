#pragma once
// TSLOWNIK_DCP_EDIT: the small dialog of one activity definition or one
// checklist row: name, category (numbered dictionary 16, its id in
// MultiEdit2->Tag) and remarks, each box as long as its column. "OK" refuses
// an empty name or a category without an id with a stop message and stays
// open; otherwise Tag 10. The caller sets the caption and the heading and
// fills the boxes.
#include "framework/dataui/formbase.h"
#include "framework/util/rowguard.h"

#include <QString>

#include <functional>

class QLabel;
class TMultiEdit;
class TXiButton;
namespace tdb { class DataSet; }

// What the dialog edits.
struct TDcpFields {
    QString nazwa;
    int id_w = 0;
    QString kategoria;   // the category's text shown
    QString uwagi;
};

class TSLOWNIK_DCP_EDIT : public TFormBase {
    Q_OBJECT
public:
    static constexpr int kNameLength = 200;
    static constexpr int kRemarksLength = 500;

    explicit TSLOWNIK_DCP_EDIT(QWidget* parent = nullptr);

    void setFields(const TDcpFields& f);
    TDcpFields fields() const;

    void MultiEdit2ButtonClick();
    void XiButton1Click();   // OK
    void XiButton2Click();   // Anuluj

    // Shows the dialog with caption, heading and f until the user cancels or
    // write(fields) succeeds. write gives "" on success, otherwise the
    // error, which is reported before the dialog shows again with the
    // user's text. True when written.
    static bool EditAndWrite(QWidget* parent, const QString& caption, const QString& heading, const TDcpFields& f,
                             const std::function<QString(const TDcpFields&)>& write);

    // The guard of an edit of f, a row of table (nazwa, id_w, uwagi) as the
    // current row of ds holds it.
    static rowguard::Guard EditGuard(const QString& table, const tdb::DataSet& ds, const TDcpFields& f);
    // The guarded update of row id to v in a transaction of its own: "" when
    // written, else the refusal or the database's error; *missing when the
    // row was deleted meanwhile.
    static QString WriteGuarded(rowguard::Guard& guard, int id, const TDcpFields& v, bool* missing = nullptr);

    QLabel* Label4;
    TMultiEdit* MultiEdit1;   // name
    TMultiEdit* MultiEdit2;   // category, Tag = its id
    TMultiEdit* MultiEdit3;   // remarks
    TXiButton* XiButton1;
    TXiButton* XiButton2;
};
