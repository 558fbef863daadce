#pragma once
// TMMAIL_EDIT: the compose dialog of one ViveVeru message ("Wiadomość").
// MultiEdit1 is the recipient (read-only; its Tag the recipient's user id),
// MultiEdit2 the link (read-only; idd the linked row, Tag the kind: 1 a
// history event, 7 a schedule order, 0 none), AdvMemo1 the text, at most
// kBodyLength characters. "OK" refuses an empty text or recipient 0 and
// stays open; otherwise Tag 10. "Anuluj" gives Tag 0.
#include "framework/dataui/formbase.h"

#include <QString>

class QAction;
class QMenu;
class QPlainTextEdit;
class TMultiEdit;
class TXiButton;

class TMMAIL_EDIT : public TFormBase {
    Q_OBJECT
public:
    static constexpr int kBodyLength = 1000;
    static constexpr int kLinkNameLength = 400;
    static constexpr int kLinkHistory = 1;
    static constexpr int kLinkSchedule = 7;

    explicit TMMAIL_EDIT(QWidget* parent = nullptr);

    bool first = false;

    // Characters of a reply's text kept free of the quote, for the answer.
    static constexpr int kReplyRoom = 400;

    // A reply: the recipient fixed to user id_n, the text ReplyText(body).
    void SetReply(int id_n, const QString& body);
    // The text of a reply to body: an empty line for the answer, then the
    // quoted lines of body (each prefixed with ">") in at most kBodyLength -
    // kReplyRoom - 1 characters; a quote cut there ends its last line at a
    // word and marks the cut with "[…]".
    static QString ReplyText(const QString& body);
    // The link to row id of kind (kLinkHistory or kLinkSchedule) with the
    // picked row's name.
    void SetLink(int kind, int id, const QString& name);

    void FormActivate();
    void MultiEdit1ButtonClick();   // recipient
    void MultiEdit2ButtonClick();   // link pop-up
    void HistoryLinkClick();
    void ScheduleLinkClick();
    void XiButton1Click();   // OK
    void XiButton2Click();   // Anuluj

    TMultiEdit* MultiEdit1;   // "Adresat"
    TMultiEdit* MultiEdit2;   // link
    QPlainTextEdit* AdvMemo1; // "Wiadomość"
    TXiButton* XiButton1;
    TXiButton* XiButton2;
    TXiButton* XiButton3;     // fast help
    QMenu* PopupMenu1;        // the link kinds
    QAction* HistoryLink;
    QAction* ScheduleLink;

protected:
    void showEvent(QShowEvent* e) override;
};
