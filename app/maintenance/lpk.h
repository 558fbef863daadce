#pragma once
// TLPK: the contact memo ("Podręczna lista kontaktów "), one text shared by
// all users, kept in row 1 of table PLK (the first save inserts the row).
// A login of profile 1 or 2 may change it, checked again by "OK"; everyone
// else reads it. "OK" writes a changed text and closes; a failed write, or
// one refused because another workstation changed the text since it was
// read, is reported and keeps the window open with the text. Closing the
// window any other way keeps nothing.
#include "framework/dataui/formbase.h"

#include <QVariant>

class QPlainTextEdit;
class TXiButton;
namespace tdb { class Query; }

class TLPK : public TFormBase {
    Q_OBJECT
public:
    explicit TLPK(QWidget* parent = nullptr);
    ~TLPK() override;

    bool first = false;
    bool m_change = false;

    // A login of profile 1 or 2.
    static bool MayWrite();

    void FormActivate();
    void XiButton1Click();   // OK

    QPlainTextEdit* AdvMemo1;
    TXiButton* XiButton1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The guarded update of the text read at the start; closes when written.
    void saveOver(tdb::Query& q, const QString& text);

    bool hadRow_ = false;   // row 1 was there when the text was read
    QVariant stored_;       // its text then, invalid for NULL
};

// The contact memo while it is open, else null.
extern TLPK* LPK;
