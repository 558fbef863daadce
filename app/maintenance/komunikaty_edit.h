#pragma once
// TKOMUNIKATY_EDIT: the editor of one note of the notes board: its name
// (Edit1, required, at most kNameLength characters), its text (Memo1, at
// most kTextLength) and its icon (ComboBox1, entries 0..7 of NoteIcons()).
// "OK" with an empty name tells "Nazwa jest wymagana" and stays open;
// otherwise Tag 10. "Anuluj" gives Tag 0. The caller sets the caption.
#include "framework/dataui/formbase.h"
#include "platform/richtext/richtext.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TXiButton;

// The eight 32 x 32 note icons of the board and its editor (red pixels transparent).
const richtext::IconList& NoteIcons();

// What the editor edits.
struct TNoteFields {
    QString nazwa;
    QString opis;
    int p = 0;
};

class TKOMUNIKATY_EDIT : public TFormBase {
    Q_OBJECT
public:
    static constexpr int kNameLength = 200;
    static constexpr int kTextLength = 4000;

    explicit TKOMUNIKATY_EDIT(QWidget* parent = nullptr);

    void setFields(const TNoteFields& f);
    TNoteFields fields() const;

    void XiButton1Click();   // OK
    void XiButton2Click();   // Anuluj

    QLineEdit* Edit1;
    QPlainTextEdit* Memo1;
    QComboBox* ComboBox1;
    TXiButton* XiButton1;
    TXiButton* XiButton2;
};
