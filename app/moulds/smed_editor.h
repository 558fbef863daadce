#pragma once
// TSMED_Editor: the set-up (SMED) procedure of one mould (id_f) on one
// machine (id_m), kept as RTF in the blob smed of their maszyny_lf row and
// edited as formatted text. The caller sets id_m, id_f and the heading
// (mini-HTML, names escaped), calls BuildForm and exec()s the window; Tag is
// 10 after a save.
//
// The text is read when the window opens, in the configuration's tool query.
// A failed read is reported and the window does not open (exec() returns at
// once, Tag 0), so an empty box never overwrites the stored text. "OK"
// writes the text back through the row guard: a text another workstation
// stored meanwhile is not overwritten unless this one was edited too, which
// is refused (a second "OK" then writes it); a failed UPDATE, or a link row
// gone, is reported and the window stays open with the text.
//
// The toolbar applies to the selection; while it is brought in line with the
// caret (FUpdating) its changes write nothing back.
#include "framework/dataui/formbase.h"
#include "framework/util/rowguard.h"

#include <QByteArray>
#include <QList>

class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;
class QStatusBar;
class QTextEdit;
class QToolButton;
class THTMLabel;
class TXiButton;

class TSMED_Editor : public TFormBase, public ILN_WF_Form_Interface {
    Q_OBJECT
public:
    explicit TSMED_Editor(QWidget* parent);
    ~TSMED_Editor() override;

    bool Nofirst = false;
    int id_m = 0;
    int id_f = 0;
    bool FUpdating = false;

    THTMLabel* HTMLabel1;          // heading
    QTextEdit* Editor;
    QToolButton* BoldButton;
    QToolButton* ItalicButton;
    QToolButton* UnderlineButton;
    QFontComboBox* FontName;
    QSpinBox* FontSize;
    QComboBox* ColorBox;
    QToolButton* LeftAlign;        // Tag 0
    QToolButton* CenterAlign;      // Tag 2
    QToolButton* RightAlign;       // Tag 1
    QToolButton* BulletsButton;
    QToolButton* CutButton;
    QToolButton* CopyButton;
    QToolButton* PasteButton;
    QToolButton* UndoButton;
    QStatusBar* StatusBar;
    QLabel* StatusPanel0;          // "W:" column "  K:" line
    QLabel* StatusPanel1;          // length " znaków"
    TXiButton* XiButton1;          // "OK"
    TXiButton* XiButton2;          // "Anuluj"

    void BuildForm() override {}
    int CommandGetSet(int, int) override { return -2; }
    // Reads the text first; not shown when it cannot be read.
    int exec() override;
    bool loaded() const { return loaded_; }
    // The stored text of the pair, empty when there is no link row; throws
    // the database's error (the transaction rolled back).
    static QByteArray ReadSmed(int idm, int idf);

    void FormActivate();
    void XiButton1Click();
    void XiButton2Click();
    void EditorSelectionChange();
    void UpdateCurPos();

    // Toolbar to text.
    void FontNameChange();
    void FontSizeChange();
    void ColorBoxChange();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void AlignButtonClick(int tag);
    void BulletsButtonClick();
    void CutButtonClick();
    void CopyButtonClick();
    void PasteButtonClick();
    void UndoButtonClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Link {
        int id = 0;       // 0: no link row
        QVariant smed;
    };
    static Link ReadLink(int idm, int idf);
    bool Load();

    bool loaded_ = false;
    int linkId_ = 0;
    rowguard::Guard guard_;
};
