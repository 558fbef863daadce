#pragma once
// TMMAIL: the ViveVeru window, internal messages between users (table mmail).
// The opener presets the mode (TFoPreset.mode 1 administrator, 0 user) and,
// in user mode, the logged-in user's id (TFoPreset.ids[0]): user mode lists
// the messages addressed to that user and sends as that user; administrator
// mode lists every message and sends with sender 0.
//
// Slot 1 of DSA reads the list; its query sends. A double click on "mode"
// toggles the read flag and keeps the row; "Tylko nie przeczytane" re-reads.
// New messages and replies need right 25, checked again when they run; a
// reply exists only in user mode. A failed send is rolled back and reported.
#include "app/shell/utd_fo.h"
#include "framework/dataui/formbase.h"

#include <QString>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TDSARRAY;
class TMMAIL_EDIT;
class TMultiEdit;
class TVXDBGrid;
class TXiButton;
namespace tdb { class DataSet; }

// What a sent message carries besides its sender.
struct TMmailMessage {
    int id_o = 0;
    QString body;
    int link = 0;
    int link_mode = 0;
    QString link_name;
};

class TMMAIL : public TFormBase, public ITD_FO_Form {
    Q_OBJECT
public:
    explicit TMMAIL(QWidget* parent = nullptr);
    ~TMMAIL() override;

    void FO_Preset(const TFoPreset& p) override;
    TFoResult FO_Result() const override;

    bool first = false;
    TDSARRAY* DSA;
    QString click_field;
    int idx = 0;          // the sender id of this window: the user's, 0 in administrator mode
    bool admin = false;   // administrator mode

    void FormActivate();
    void GetData();
    void ds1_scroll(tdb::DataSet* ds);
    void XDBGrid1DblClick();
    void XiButton_deleteClick();
    // "Utwórz nową wiadomość" (tag 0) or "ODPOWIEDZ" (tag 1).
    void XiButton_newClick(int tag);
    void MultiEdit1ButtonClick();
    // Writes the message from this window's sender; re-reads the list either
    // way. False (reported) when the insert failed.
    bool Send(const TMmailMessage& m);
    // The compose dialog's contents as the message it sends.
    static TMmailMessage MessageOf(const TMMAIL_EDIT& e);

    QLabel* Panel1;             // header
    TXiButton* XiButton_close;  // "Zamknij"
    TXiButton* XiButton_reply;  // "ODPOWIEDZ", Tag 1
    QCheckBox* CheckBox1;       // "Tylko nie przeczytane"
    TXiButton* XiButton_delete; // "Usuń wiadomość"
    TXiButton* XiButton_new;    // "Utwórz nową wiadomość", Tag 0
    TVXDBGrid* XDBGrid1;
    QPlainTextEdit* DBAdvMemo1; // body of the current message
    TMultiEdit* MultiEdit1;     // "Link": idd the row, Tag the kind

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool maySend() const;
    bool changed_ = false;
};

// The ViveVeru window while it is open, else null.
extern TMMAIL* MMAIL;
