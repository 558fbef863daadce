#pragma once
// TEV_SET_BASE: the modal editor of one row of the event table EV, base of
// the failure, exploitation and warning editors, on the editor road of
// TEV_EDIT_ROAD (preset, result, first activation, error box, write).
//
// The first activation fills the controls once (no_set on meanwhile): a new
// row gets the present moment and the logged-in user, an edited row is read
// with one statement; a row that cannot be read is reported and the editor
// closes as cancelled before it shows.
//
// "OK" collects every error line of the input first and shows them together
// ("Niepoprawne dane"), a number box in error among them; nothing is written
// while any exists. Otherwise the
// row is written through TEvWriter (an edited one through the road's row
// guard): Tag 10, idd_out the new id or idd. A failed or refused write is
// reported, leaves the editor open with what was typed and idd_out 0.
//
// Failures and exploitation events also carry the work part: the finished
// status, start and end times, cost, the hours of waiting, work and downtime
// and the knowledge-base flag. Warnings have none of it.
#include "app/maintenance/ev_edit_road.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;
class TMultiEdit;
class TXiButton;
namespace tdb { class Query; }

class TEV_SET_BASE : public TEV_EDIT_ROAD {
    Q_OBJECT
public:
    // The texts that differ between the editors.
    struct Texts {
        const char* caption;       // window caption
        const char* addHeading;
        const char* editHeading;
        const char* secondLine;
        const char* noMouldLine;   // the error line of a missing mould
    };

    ~TEV_SET_BASE() override;

    QLabel* Label22;          // heading
    QLabel* Label23;          // its second line
    TMultiEdit* MultiEdit1;   // mould, Tag = its id
    TMultiEdit* MultiEdit2;   // responsible person, Tag = the user's id
    TMultiEdit* MultiEdit3;   // description
    TMultiEdit* MultiEdit6;   // report time
    QPlainTextEdit* AdvMemo1; // detailed description
    TMultiEdit* MultiEdit10;  // remarks for superiors
    TXiButton* XiButton1;     // OK
    TXiButton* XiButton2;     // Anuluj

    // The work part; null in the warning editor.
    TMultiEdit* MultiEdit9 = nullptr;    // finished
    TMultiEdit* MultiEdit7 = nullptr;    // start time
    TMultiEdit* MultiEdit8 = nullptr;    // end time
    TMultiEdit* MultiEdit16 = nullptr;   // cost
    TMultiEdit* MultiEdit17 = nullptr;   // hours of waiting
    TMultiEdit* MultiEdit14 = nullptr;   // hours of work
    TMultiEdit* MultiEdit15 = nullptr;   // hours of downtime
    QCheckBox* CheckBox1 = nullptr;      // knowledge base
    QCheckBox* CheckBox2 = nullptr;      // recompute empty hours on saving
    TXiButton* StartDurationButton = nullptr;
    TXiButton* EndDurationButton = nullptr;
    TXiButton* RecomputeButton = nullptr;

    void FormActivate() override;
    void XiButton1Click();   // OK
    virtual void XiButton2Click();   // Anuluj
    void MultiEdit1ButtonClick();
    void MultiEdit2ButtonClick();
    void MultiEdit9ChangeV();
    // The hours from the times: every one whose two times are given, or,
    // with onlyEmpty, only those that hold exactly 0.
    void RecomputeHours(bool onlyEmpty);
    void StartDurationClick();
    void EndDurationClick();

    // The person's pick button may be used: never for profile 4 in a new row.
    static bool PersonPickAllowed(int mode, int profil);
    // The statement that reads an edited row; withExploitationId adds the
    // exploitation category's id to its second line.
    static QStringList ReadLines(bool withExploitationId);

protected:
    TEV_SET_BASE(QWidget* parent, const Texts& texts, bool work);

    // The mode column the editor writes.
    virtual int EventMode() const = 0;
    virtual QStringList InsertLines() const = 0;
    // The statement's parameters by name, exactly those the text names
    // (the writer adds id_pw, compname, username and acount); for an update
    // the columns the editor writes, by name.
    virtual QVariantMap Values(bool update) const = 0;
    // Error lines of the editor's own fields, after those of the mould and the description.
    virtual QStringList OwnErrors() const { return {}; }
    // The editor's own controls from the read row / for a new row.
    virtual void LoadOwn(const tdb::Query& q) {}
    virtual void PrepareOwn() {}

    // Caption above a control, in the left or right column.
    void addLeft(const QString& caption, QWidget* w);
    void addRight(const QString& caption, QWidget* w);
    // A control beside the last one added.
    void addBeside(QWidget* w);
    // Keeps the left column's rows together at its top.
    void leftColumnEnds();
    // A control at the left end of the row of OK and Anuluj.
    void addBottom(QWidget* w);
    // The work part: the status and the three times on the left; cost,
    // hours, memo, knowledge base, remarks and the recompute switch on the right.
    void layOutWork(const QString& statusCaption, const QString& onText, const QString& offText,
                    const QString& memoCaption);
    TXiButton* newButton(const char* name, const QString& caption);
    // The statement's values of the columns every editor writes: id_p, id_m,
    // id_po, timea, name, txt1, a_kod and uwagiw; with the work part also
    // ok, timeb, timee, the four numbers and bw.
    QVariantMap CommonValues() const;
    bool finished() const;
    double timea() const;
    double timeb() const;
    double timee() const;
    // All error lines in their order.
    QStringList Errors() const;

private:
    // A duration button: `to` := `from` + the chosen seconds.
    void durationClick(TMultiEdit* from, TMultiEdit* to, const QString& label, const QString& noBase);
    // Reads row idd into the controls; false, with the message, when it cannot.
    bool readRow(QString& message);
    void prepareNew();
    bool save();

    Texts texts_;
    QVBoxLayout* left_;
    QVBoxLayout* right_;
    QHBoxLayout* bottom_;
    int bottomCount_ = 0;
    QHBoxLayout* lastRow_ = nullptr;
};
