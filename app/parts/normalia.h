#pragma once
// TNORMALIA: the standard-parts register (window 8 "Normalia", key 800) over
// table normalia with the index phrases of dictionary 12, the remarks and
// photo tab and the docked web pane of window 9, which gets the row's www
// before each row change. The card links the producer's company ("FIRMA")
// and the linked disk resource ("ZASOB"). Right 18 edits. In selection mode "OK" fills
// TTD_FO::NI from the current row; on an empty list it cancels.
#include "framework/core/registerform.h"

class QPlainTextEdit;

class TNORMALIA : public TRegisterForm {
    Q_OBJECT
public:
    explicit TNORMALIA(QWidget* parent);

    TVarlenDataObject* DO_N;

    void DeclareColumns(TVarlenDataObject& d) override;
    int RunEditor(int mode, int id) override;
    void CardFill() override;
    void sgvgAnchorClick(const QString& anchor) override;
    void AfterBuild() override;
    void XiButton_yesClick() override;
    int CommandGetSet(int n1, int n2) override;
    // The "Zdjęcie, Opis / Uwagi" tab of the current row.
    void GetData_Uwagi();
    // The row's www into window 9's OutText.
    void SetWebAddress();

    QWidget* AdvTabSheet_uwagi;
    QPlainTextEdit* AdvMemo_uwagi;
    TPhotoSlot* Photo;   // column foto

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
