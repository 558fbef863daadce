#pragma once
// TLN_Filtry_Findbox1: the find box ("szukaj") of every register. It moves the
// data set's current row to the next or previous row whose chosen column
// matches the phrase (whole value, beginning, or anywhere inside; case
// ignored or not) and tells the result by its background. Column, way of
// matching and phrase are kept per calling window in the local INI file,
// section "fbx1_" + idx ("lf", "ow", "fraza"), written at every close.
//
// One instance for the whole run (TLN_Filtry::FindBox makes it on first use),
// without a parent: its register may be freed before it. The data set is
// held by a guarded pointer and forgotten at close.
#include "framework/dataui/formbase.h"
#include "platform/db/dataset.h"

#include <QPointer>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TXiButton;

class TLN_Filtry_Findbox1 : public TFormBase {
    Q_OBJECT
public:
    static constexpr int kMaxFields = 20;
    enum Look { Neutral, Found, NotFound };

    explicit TLN_Filtry_Findbox1(QWidget* parent = nullptr);

    // Set by the opener before buduj().
    QPointer<tdb::DataSet> FIBDS;
    int idx = 0;
    QString fields[kMaxFields + 1];
    QString fields_name[kMaxFields + 1];
    int max_fields = 0;
    int sl = 0;
    // The search under way.
    tdb::DataSet::LocateOptions pp = 0;
    QString ftxt;

    // Column list, the stored column, way and phrase, the dictionary button,
    // the neutral look, placed at the mouse cursor.
    void buduj();

    void NextClick();
    void PriorClick();
    void FirstClick();
    void LastClick();
    void DictionaryClick();

    Look look() const { return look_; }
    // The two colours of the background gradient ($00BBGGRR).
    QPair<quint32, quint32> lookColors() const;

    QLineEdit* Edit_fraza;
    QLabel* Label_kolumna;
    QComboBox* ComboBox_kolumna;
    QRadioButton* RadioButton_ow[3];
    QButtonGroup* RadioGroup_ow;
    QCheckBox* CheckBox_case;
    TXiButton* XiButton_first;
    TXiButton* XiButton_prior;
    TXiButton* XiButton_next;
    TXiButton* XiButton_last;
    TXiButton* XiButton_sl;
    TXiButton* XiButton_close;

protected:
    void done(int r) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // 1 found, 0 not, the look set; nothing with an empty phrase.
    void find(bool forward);
    void setLook(Look l);
    void saveState();
    Look look_ = Neutral;
    bool filling_ = false;
};
