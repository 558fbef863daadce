#pragma once
// Entry editor of the dictionary forms: code, phrase and remarks boxes with
// their captions; an empty code or remarks caption hides that row. "Tak"
// confirms (Tag 10) once the required boxes are filled; "Nie" cancels.
// Enter acts as "Tak"; Esc clears the code box and cancels.
#include "dialogs_library/dll_common.h"

class QLabel;
class QLineEdit;
class TXiButton;

class TLN_DIC_F1_EDIT : public TDllForm {
    Q_OBJECT
public:
    TLN_DIC_F1_EDIT();

    QString n_kod;     // caption of the code box
    QString n_fraza;   // caption of the phrase box
    QString n_uwagi;   // caption of the remarks box

    // Lays the rows out for the captions above, fills the boxes and puts the
    // form at the mouse cursor.
    void Build(const QString& kod, const QString& fraza, const QString& uwagi);

    QString kod() const;
    QString fraza() const;
    QString uwagi() const;

    // Opens an editor with the captions and texts given; true when confirmed,
    // the texts then hold the boxes.
    static bool Edit(const QString& capKod, const QString& capFraza, const QString& capUwagi, QString& kod,
                     QString& fraza, QString& uwagi);

    // Row tops, button tops and form sizes.
    static constexpr int KodTop = 10, FrazaTop = 36, UwagiTop = 62, ButtonsTop = 100, ButtonsTopShort = 60;
    static constexpr int FormHeight = 140, FormHeightShort = 130, FormWidth = 400;

private:
    void confirm();

    TDllGradient* gradient;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;   // code
    QLineEdit* Edit2;   // phrase
    QLineEdit* Edit3;   // remarks
    TXiButton* XiButton1;
    TXiButton* XiButton2;
};
