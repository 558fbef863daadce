#pragma once
// TTD_Setup_Form: the "Ustawienia programu" dialog. It edits the shared
// settings text of row 3 (every workstation's), the local keys of this copy
// of the program and the resources folder of "serwer.ini".
//
// "OK" reads the shared text again, with its row locked until the write, and
// writes only the keys whose control changed since the dialog read them, so
// that a change another workstation saved meanwhile stays. When the dialog could not read
// the shared text it says so and saves none of it. A failed database save
// keeps the dialog open and writes nothing else. The auto-login box shows its
// stored value and is not offered: nothing is written from it.
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class TLNIniFile;
class TMemIniFile;
class TXiButton;

class TTD_Setup_Form : public QDialog {
    Q_OBJECT
public:
    explicit TTD_Setup_Form(QWidget* parent = nullptr);
    ~TTD_Setup_Form() override;

    std::unique_ptr<TLNIniFile> ln_ini;   // the shared settings text as read for editing
    bool no_set = false;                  // on while values are being loaded: no messages
    bool first = false;                   // the first activation has run

    // False when the shared settings text could not be read; the reason.
    bool settingsRead() const { return settingsRead_; }
    const QString& readError() const { return readError_; }

    TXiButton* XiButton_yes;   // OK
    TXiButton* XiButton_no;    // Anuluj
    TXiButton* XiButton1;      // page buttons, tags 0..4
    TXiButton* XiButton2;
    TXiButton* XiButton3;
    TXiButton* XiButton4;
    TXiButton* XiButton5;
    QLabel* HTMLabel1;         // the note on local settings
    QTabWidget* PageControl1;

    // "Nazwa firmy, stopka"
    QLineEdit* Edit_fn1;
    QLineEdit* Edit_fsn1;
    QLineEdit* Edit_fsn2;
    QLineEdit* Edit_fsn3;
    QLineEdit* Edit_stopka1;
    // "Personel, uprawnienia"
    TXiButton* XiButton_personel;
    QCheckBox* CheckBox_al;
    QLabel* Label_al;
    TXiButton* XiButton_haslo;
    QCheckBox* CheckBox_close_afl;
    QCheckBox* CheckBox6;      // ha_out
    // "Zasoby"
    QLineEdit* Edit_folder;
    TXiButton* XiButton_folder;
    QCheckBox* CheckBox_zasoby_off;
    // "Czesci, harmonogram"
    QLineEdit* Edit_c1p;
    QLineEdit* Edit_c2p;
    QLineEdit* Edit_c2n;
    QCheckBox* CheckBox_ukryj_c2;
    QCheckBox* CheckBox_usec;
    QDoubleSpinBox* Edit_przelicznik;
    QComboBox* ComboBox_przelicznik_op;
    QSpinBox* SpinEdit_dni;
    // "Różne"
    QListWidget* ListBox_serwer;   // "serwer.ini": activating it opens the INI editor
    QLabel* Label_setini;
    TXiButton* XiButton_viveveru;
    QCheckBox* CheckBox_testMM;
    QSpinBox* SpinEdit_testMMTime;

    void PageButtonClick(TXiButton* button);
    void CheckBox6Click();
    void FolderButtonClick();
    void SerwerIniDblClick();
    void XiButton_yesClick();
    void XiButton_noClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A control bound to one key of the shared text: its value as INI text,
    // and how it takes the key's value.
    struct Binding {
        QString section;
        QString key;
        QWidget* control;
        std::function<QString()> value;
        std::function<void(const TMemIniFile&)> load;
        QString loaded;   // value() right after loading
    };

    void build();
    void bind();
    void FormCreate();
    void FormActivate();
    bool saveShared();
    void writeLocal(QStringList& failures);
    void writeFolder(QStringList& failures);

    QList<Binding> bindings_;
    bool settingsRead_ = false;
    QString readError_;
    QString loadedFolder_;
};
